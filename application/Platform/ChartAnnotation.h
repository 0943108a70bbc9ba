#pragma once

#include "Platform/ChartOverlayItem.h"

#include <QPointF>
#include <QRectF>

#include <memory>
#include <optional>

class ChartLayer;
class ChartPlotSpace;

// A point on the edge of a rectangle.
enum class ChartRectAnchor { BottomLeft, Bottom, BottomRight, Left, Center, Right, TopLeft, Top, TopRight };

// Shows one content layer on a graph's overlay, placed by an anchor:
// - a point of a plot space (data units): the content's anchor point (centre by default)
//   stands on that point plus the displacement;
// - a plot space without a point: the content keeps its own frame, taken from the plot
//   area's bottom-left corner;
// - a point on the plot-area frame: as a plot point, on that point of the frame.
// Displacements are in points, y up. Add it to a graph with ChartGraph::addAnnotation.
class ChartAnnotation : public ChartOverlayItem
{
public:
    explicit ChartAnnotation(ChartPlotSpace* plotSpace, const std::optional<QPointF>& anchorPlotPoint = std::nullopt);
    explicit ChartAnnotation(ChartRectAnchor frameAnchor);
    ~ChartAnnotation() override;

    const std::shared_ptr<ChartLayer>& contentLayer() const { return m_contentLayer; }
    void setContentLayer(std::shared_ptr<ChartLayer> layer);

    ChartPlotSpace* plotSpace() const;
    std::optional<QPointF> anchorPlotPoint() const { return m_anchorPlotPoint; }
    void setAnchorPlotPoint(const std::optional<QPointF>& point);
    std::optional<ChartRectAnchor> frameAnchor() const { return m_frameAnchor; }

    QPointF displacement() const { return m_displacement; }
    void setDisplacement(const QPointF& displacement);
    // The point of the content (fractions of its size from its bottom-left corner) that
    // stands on the anchor; (0.5, 0.5) by default.
    QPointF contentAnchorPoint() const { return m_contentAnchorPoint; }
    void setContentAnchorPoint(const QPointF& point);

    // Where the content stands in the graph's coordinates (y up); the content's own
    // frame while the annotation is on no graph.
    QRectF contentFrameInGraph() const;

private:
    QPointF anchorInGraph(const ChartGraph& graph) const;

    std::shared_ptr<ChartLayer> m_contentLayer;
    QPointer<ChartPlotSpace> m_plotSpace;
    std::optional<QPointF> m_anchorPlotPoint;
    std::optional<ChartRectAnchor> m_frameAnchor;
    QPointF m_displacement;
    QPointF m_contentAnchorPoint{0.5, 0.5};
};
