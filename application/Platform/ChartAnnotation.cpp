/*
 * Places one content layer on a graph, in graph coordinates with y up. The anchor comes either
 * from a point on the plot-area frame or from a point of a plot space. contentFrameInGraph() asks
 * anchorInGraph() for that anchor, adds the displacement and then sets the content's anchor point
 * on it. Each setter stores its value and asks for a redraw. While a content layer is set, its
 * changed signal asks for a redraw as well.
 */
#include "Platform/ChartAnnotation.h"

#include "Platform/ChartGraph.h"
#include "Platform/ChartLayer.h"
#include "Platform/ChartPlotSpace.h"

namespace {

// The table is indexed by the enum's value, so its entries follow the order in which
// ChartRectAnchor is declared, from BottomLeft to TopRight. For example, Right on the rect (10,
// 20, 100×50) gives (10 + 1·100, 20 + 0.5·50) = (110, 45).
QPointF pointOn(const QRectF& rect, ChartRectAnchor anchor)
{
    // Fractions of the width and height from the bottom-left corner, y up.
    static const QPointF fractions[] = {{0, 0}, {0.5, 0}, {1, 0}, {0, 0.5}, {0.5, 0.5},
                                        {1, 0.5}, {0, 1}, {0.5, 1}, {1, 1}};
    const QPointF fraction = fractions[static_cast<int>(anchor)];
    return {rect.x() + fraction.x() * rect.width(), rect.y() + fraction.y() * rect.height()};
}

} // namespace

ChartAnnotation::ChartAnnotation(ChartPlotSpace* plotSpace, const std::optional<QPointF>& anchorPlotPoint)
    : m_plotSpace(plotSpace)
    , m_anchorPlotPoint(anchorPlotPoint)
{
}

ChartAnnotation::ChartAnnotation(ChartRectAnchor frameAnchor)
    : m_frameAnchor(frameAnchor)
{
}

ChartAnnotation::~ChartAnnotation() = default;

ChartPlotSpace* ChartAnnotation::plotSpace() const
{
    return m_plotSpace;
}

void ChartAnnotation::setContentLayer(std::shared_ptr<ChartLayer> layer)
{
    // The old layer is disconnected first, so that changes to a layer no longer shown stop asking
    // this annotation for a redraw.
    if (m_contentLayer)
        disconnect(m_contentLayer.get(), nullptr, this, nullptr);
    m_contentLayer = std::move(layer);
    if (m_contentLayer)
        connect(m_contentLayer.get(), &ChartLayer::changed, this, [this] { setNeedsDisplay(); });
    setNeedsDisplay();
}

void ChartAnnotation::setAnchorPlotPoint(const std::optional<QPointF>& point)
{
    m_anchorPlotPoint = point;
    setNeedsDisplay();
}

void ChartAnnotation::setDisplacement(const QPointF& displacement)
{
    m_displacement = displacement;
    setNeedsDisplay();
}

void ChartAnnotation::setContentAnchorPoint(const QPointF& point)
{
    m_contentAnchorPoint = point;
    setNeedsDisplay();
}

QRectF ChartAnnotation::contentFrameInGraph() const
{
    const QRectF own = m_contentLayer ? m_contentLayer->frame() : QRectF();
    const ChartGraph* shownIn = graph();
    if (!shownIn)
        return own;
    // Neither a frame anchor nor a plot point is set, which is the plot-space-only case. The
    // content frame is then moved by the plot area's origin and is otherwise unchanged.
    if (!m_frameAnchor && !m_anchorPlotPoint) {
        const QRectF plotArea = shownIn->plotAreaRect();
        return own.translated(plotArea.x(), plotArea.y());
    }
    const QPointF anchor = anchorInGraph(*shownIn) + m_displacement;
    const QSizeF size = own.size();
    // The content anchor point is a fraction of the content's size. For example, with the anchor
    // at (100, 50), a size of 40×20 and the default (0.5, 0.5), the origin is (100 − 20, 50 − 10)
    // = (80, 40).
    const QPointF origin(anchor.x() - m_contentAnchorPoint.x() * size.width(),
                         anchor.y() - m_contentAnchorPoint.y() * size.height());
    return QRectF(origin, size);
}

QPointF ChartAnnotation::anchorInGraph(const ChartGraph& graph) const
{
    if (m_frameAnchor)
        return pointOn(graph.plotAreaFrameRect(), *m_frameAnchor);
    // m_plotSpace is a QPointer, so this branch covers both a plot space that was never given and
    // one that has since been destroyed. The line below dereferences the plot point without
    // checking it; it is reached from contentFrameInGraph() only after the check there has found a
    // point.
    if (!m_plotSpace)
        return graph.plotAreaRect().topLeft();
    return m_plotSpace->graphPointForPlotPoint(*m_anchorPlotPoint);
}
