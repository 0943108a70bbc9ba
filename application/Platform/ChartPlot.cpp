#include "Platform/ChartPlot.h"

#include "Platform/ChartCanvas.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartPlottable.h"

#include <QTransform>

ChartPlot::ChartPlot(ChartGraph* graph, const QString& identifier)
    : m_graph(graph)
    , m_identifier(identifier)
    , m_plottable(new ChartPlottable(graph->canvas(), this))
{
}

ChartPlot::~ChartPlot()
{
    m_plottable->parentPlot()->removePlottable(m_plottable);
}

void ChartPlot::setHidden(bool hidden)
{
    if (m_hidden == hidden)
        return;
    m_hidden = hidden;
    m_plottable->setVisible(!hidden);
    setNeedsDisplay();
}

void ChartPlot::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    setNeedsDisplay();
}

void ChartPlot::drawLegendSwatch(QPainter*, const QRectF&) const
{
}

QPointF ChartPlot::widgetPointForPlotPoint(const QPointF& plotPoint) const
{
    return m_graph->widgetPointFromGraphPoint(m_graph->defaultPlotSpace()->graphPointForPlotPoint(plotPoint));
}

// Plot spaces scale each axis linearly, so three points fix the mapping.
QTransform ChartPlot::widgetTransform() const
{
    const QPointF origin = widgetPointForPlotPoint(QPointF(0, 0));
    const QPointF unitX = widgetPointForPlotPoint(QPointF(1, 0)) - origin;
    const QPointF unitY = widgetPointForPlotPoint(QPointF(0, 1)) - origin;
    return QTransform(unitX.x(), unitX.y(), unitY.x(), unitY.y(), origin.x(), origin.y());
}

void ChartPlot::setNeedsDisplay() const
{
    m_graph->setNeedsDisplay();
}
