#include "Platform/ChartBarPlot.h"

#include "Platform/ChartPlotDataSource.h"

#include <QHash>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <utility>
#include <vector>

namespace {
// A narrow bar on whole pixel columns, so that aliased filling never drops it.
QRectF onPixelColumns(const QRectF& bar)
{
    const double left = std::floor(bar.left());
    const double right = std::max(left + 1, std::round(bar.right()));
    return QRectF(QPointF(left, bar.top()), QPointF(right, bar.bottom()));
}
// Narrow bars of one fill on the same column, all from the same base, make one span.
void appendNarrow(QList<QRectF>& rects, const QRectF& bar)
{
    if (!rects.isEmpty() && rects.back().left() == bar.left() && rects.back().right() == bar.right())
        rects.back() = rects.back().united(bar);
    else
        rects.append(bar);
}
} // namespace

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
    if (m_bars.isEmpty())
        return;
    const QTransform toWidget = widgetTransform();
    const bool narrow = std::abs(toWidget.m11() * m_barWidth) < NarrowWidth;
    // One batch per fill, in the order the fills first occur.
    std::vector<std::pair<QColor, QList<QRectF>>> batches;
    QHash<quint64, std::size_t> batchOfFill;
    for (const Bar& bar : m_bars) {
        const QPointF corner = toWidget.map(QPointF(bar.location - m_barWidth / 2, m_baseValue));
        const QPointF opposite = toWidget.map(QPointF(bar.location + m_barWidth / 2, bar.tip));
        const QRectF rect = QRectF(corner, opposite).normalized();
        auto batch = batchOfFill.constFind(quint64(bar.fill.rgba64()));
        if (batch == batchOfFill.constEnd()) {
            batch = batchOfFill.insert(quint64(bar.fill.rgba64()), batches.size());
            batches.push_back({bar.fill, {}});
        }
        QList<QRectF>& rects = batches[*batch].second;
        if (!narrow)
            rects.append(rect);
        else
            appendNarrow(rects, onPixelColumns(rect));
    }
    painter->save();
    if (narrow)
        painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(m_lineStyle ? m_lineStyle->pen() : QPen(Qt::NoPen));
    for (const auto& [fill, rects] : batches) {
        painter->setBrush(fill);
        painter->drawRects(rects.constData(), int(rects.size()));
    }
    painter->restore();
}
