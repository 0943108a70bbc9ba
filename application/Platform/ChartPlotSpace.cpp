#include "Platform/ChartPlotSpace.h"

#include "Platform/ChartGraph.h"

namespace {

double toArea(double value, const ChartRange& range, double extent)
{
    return range.length == 0 ? 0 : (value - range.location) / range.length * extent;
}

double fromArea(double offset, const ChartRange& range, double extent)
{
    return extent == 0 ? range.location : range.location + offset / extent * range.length;
}

} // namespace

ChartPlotSpace::ChartPlotSpace(ChartGraph* graph, const QString& identifier)
    : m_graph(graph)
    , m_identifier(identifier)
{
}

void ChartPlotSpace::setXRange(const ChartRange& range)
{
    if (m_xRange == range)
        return;
    m_xRange = range;
    m_graph->setNeedsDisplay();
}

void ChartPlotSpace::setYRange(const ChartRange& range)
{
    if (m_yRange == range)
        return;
    m_yRange = range;
    m_graph->setNeedsDisplay();
}

QPointF ChartPlotSpace::plotAreaPointForPlotPoint(const QPointF& plotPoint) const
{
    const QSizeF area = m_graph->plotAreaRect().size();
    return {toArea(plotPoint.x(), m_xRange, area.width()), toArea(plotPoint.y(), m_yRange, area.height())};
}

QPointF ChartPlotSpace::plotPointForPlotAreaPoint(const QPointF& plotAreaPoint) const
{
    const QSizeF area = m_graph->plotAreaRect().size();
    return {fromArea(plotAreaPoint.x(), m_xRange, area.width()), fromArea(plotAreaPoint.y(), m_yRange, area.height())};
}

QPointF ChartPlotSpace::graphPointForPlotPoint(const QPointF& plotPoint) const
{
    return m_graph->graphPointFromPlotAreaPoint(plotAreaPointForPlotPoint(plotPoint));
}

QPointF ChartPlotSpace::plotPointForGraphPoint(const QPointF& graphPoint) const
{
    return plotPointForPlotAreaPoint(m_graph->plotAreaPointFromGraphPoint(graphPoint));
}
