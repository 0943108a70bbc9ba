#pragma once

#include "Platform/ChartAxisLabel.h"

// The chart items' own axis label: offset_x replaces the usual distance from the axis
// line, and offset_y moves the label's anchor up (points, y up).
class QVPlotAxisLabel : public ChartAxisLabel
{
public:
    using ChartAxisLabel::ChartAxisLabel;

    double offset_x() const { return m_offsetX; }
    void setOffset_x(double offset) { m_offsetX = offset; }
    double offset_y() const { return m_offsetY; }
    void setOffset_y(double offset) { m_offsetY = offset; }

    void positionRelativeToViewPoint(const QPointF& point, ChartCoordinate coordinate, ChartSign direction) override;

private:
    double m_offsetX = 0;
    double m_offsetY = 0;
};
