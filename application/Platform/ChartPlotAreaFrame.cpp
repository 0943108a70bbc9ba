#include "Platform/ChartPlotAreaFrame.h"

#include "Platform/ChartGraph.h"

ChartPlotAreaFrame::ChartPlotAreaFrame(ChartGraph* graph)
    : m_graph(graph)
{
}

template <typename T>
void ChartPlotAreaFrame::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    m_graph->setNeedsDisplay();
}

void ChartPlotAreaFrame::setPaddings(const QMarginsF& paddings)
{
    change(m_paddings, paddings);
}

void ChartPlotAreaFrame::setFill(const std::optional<QColor>& fill)
{
    change(m_fill, fill);
}

void ChartPlotAreaFrame::setBorderLineStyle(const std::optional<ChartLineStyle>& style)
{
    change(m_borderLineStyle, style);
}

void ChartPlotAreaFrame::setCornerRadius(double radius)
{
    change(m_cornerRadius, radius);
}

void ChartPlotAreaFrame::setPlotAreaFill(const std::optional<QColor>& fill)
{
    change(m_plotAreaFill, fill);
}
