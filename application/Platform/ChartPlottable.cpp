#include "Platform/ChartPlottable.h"

#include "Platform/ChartGraph.h"
#include "Platform/ChartPlot.h"

ChartPlottable::ChartPlottable(QCustomPlot* canvas, const ChartPlot* plot)
    : QCPAbstractPlottable(canvas->xAxis, canvas->yAxis)
    , m_plot(plot)
{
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

void ChartPlottable::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    // Without QCPPainter's half-pixel shift, as the rest of the graph.
    painter->setRenderHint(QPainter::Antialiasing, true);
}

QRect ChartPlottable::clipRect() const
{
    // QCPLayer moves every clip rectangle up one pixel before drawing; moved down here,
    // plots are clipped to exactly the plot area.
    const ChartGraph* graph = m_plot->graph();
    return graph->widgetRectFromGraphRect(graph->plotAreaRect()).toAlignedRect().translated(0, 1);
}

void ChartPlottable::draw(QCPPainter* painter)
{
    m_plot->draw(painter);
}

void ChartPlottable::drawLegendIcon(QCPPainter*, const QRectF&) const
{
}
