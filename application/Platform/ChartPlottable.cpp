#include "Platform/ChartPlottable.h"

#include "Platform/ChartGraph.h"
#include "Platform/ChartPlot.h"

ChartPlottable::ChartPlottable(QCustomPlot* canvas, const ChartPlot* plot)
    : QCPAbstractPlottable(canvas->xAxis, canvas->yAxis)
    , m_plot(plot)
{
    setAntialiased(true);
    setAntialiasedFill(true);
}

double ChartPlottable::selectTest(const QPointF&, bool, QVariant*) const
{
    return -1;
}

QCPRange ChartPlottable::getKeyRange(bool& foundRange, QCP::SignDomain) const
{
    foundRange = false;
    return QCPRange();
}

QCPRange ChartPlottable::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const
{
    foundRange = false;
    return QCPRange();
}

QRect ChartPlottable::clipRect() const
{
    const ChartGraph* graph = m_plot->graph();
    return graph->widgetRectFromGraphRect(graph->plotAreaRect()).toAlignedRect();
}

void ChartPlottable::draw(QCPPainter* painter)
{
    m_plot->draw(painter);
}

void ChartPlottable::drawLegendIcon(QCPPainter*, const QRectF&) const
{
}
