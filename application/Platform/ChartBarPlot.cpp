#include "Platform/ChartBarPlot.h"

#include "Platform/ChartPlotDataSource.h"

#include <QPainter>

ChartBarPlot::ChartBarPlot(ChartGraph* graph, const QString& identifier)
    : ChartPlot(graph, identifier)
{
}

void ChartBarPlot::setBarWidth(double width)
{
    m_barWidth = width;
    setNeedsDisplay();
}

void ChartBarPlot::setBaseValue(double value)
{
    m_baseValue = value;
    setNeedsDisplay();
}

void ChartBarPlot::setFill(const QColor& fill)
{
    m_fill = fill;
    setNeedsDisplay();
}

void ChartBarPlot::setLineStyle(const std::optional<ChartLineStyle>& style)
{
    m_lineStyle = style;
    setNeedsDisplay();
}

void ChartBarPlot::reloadData()
{
    m_bars.clear();
    if (ChartPlotDataSource* source = dataSource()) {
        const qsizetype count = source->numberOfRecords(*this);
        for (qsizetype i = 0; i < count; ++i) {
            const std::optional<double> location = source->numberForPlot(*this, FieldX, i);
            const std::optional<double> tip = source->numberForPlot(*this, FieldY, i);
            const QColor fill = source->barFillForBarPlot(*this, i).value_or(m_fill);
            if (location && tip)
                m_bars.append({*location, *tip, fill});
        }
    }
    setNeedsDisplay();
}

void ChartBarPlot::draw(QPainter* painter) const
{
    painter->setPen(m_lineStyle ? m_lineStyle->pen() : QPen(Qt::NoPen));
    for (const Bar& bar : m_bars) {
        const QPointF corner = widgetPointForPlotPoint(QPointF(bar.location - m_barWidth / 2, m_baseValue));
        const QPointF opposite = widgetPointForPlotPoint(QPointF(bar.location + m_barWidth / 2, bar.tip));
        painter->setBrush(bar.fill);
        painter->drawRect(QRectF(corner, opposite).normalized());
    }
}
