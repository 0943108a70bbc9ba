#pragma once

#include "Platform/ChartCoordinate.h"

#include <memory>

class ChartLayer;
class QPointF;

// A label of an axis: a content layer shown next to the axis line at a tick location.
class ChartAxisLabel
{
public:
    explicit ChartAxisLabel(std::shared_ptr<ChartLayer> contentLayer);
    virtual ~ChartAxisLabel();

    const std::shared_ptr<ChartLayer>& contentLayer() const { return m_contentLayer; }
    // In data units along the axis.
    double tickLocation() const { return m_tickLocation; }
    void setTickLocation(double location) { m_tickLocation = location; }
    // Distance in points between the axis line and the near edge of the content.
    double offset() const { return m_offset; }
    void setOffset(double offset) { m_offset = offset; }

    // Sets the content layer's frame (graph coordinates, y up). point is the tick's
    // point on the axis line; coordinate the one the axis runs along; direction the side
    // of the line the label stands on (None counts as Negative). Along the axis the
    // content is centred on the point; across it, its near edge stands offset points
    // from the line.
    virtual void positionRelativeToViewPoint(const QPointF& point, ChartCoordinate coordinate, ChartSign direction);

private:
    std::shared_ptr<ChartLayer> m_contentLayer;
    double m_tickLocation = 0;
    double m_offset = 0;
};
