/*
 * Draws vertical bars read from the data source by reloadData(). draw() measures the bar width in
 * pixels and, from that and the outline setting, chooses one of two paths. drawRects() draws one
 * rectangle batch per fill. drawNarrowFills() fills whole pixel columns from the base through
 * ChartColumnFill. Both paths group bars with FillBatches, so each fill is set once, in the order
 * its first bar appears.
 */
#include "Platform/ChartBarPlot.h"

#include "Platform/ChartColumnFill.h"
#include "Platform/ChartPixelColumns.h"
#include "Platform/ChartPlotDataSource.h"
#include "Platform/ChartPointMapping.h"

#include <QHash>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <utility>
#include <vector>

namespace {
using ChartPixelColumns::onPixelColumns;

// Bars grouped by fill, in the order the fills first occur.
template <typename Batch>
struct FillBatches
{
    // The returned reference points into inOrder. Adding a new fill may reallocate the vector, so
    // a caller must finish with the reference before its next call to of().
    template <typename Make>
    Batch& of(const QColor& fill, const Make& make)
    {
        // Fills are keyed by their 64-bit RGBA value, so colours with equal components share a
        // batch whatever colour spec they were made with.
        auto batch = indexOfFill.constFind(quint64(fill.rgba64()));
        if (batch == indexOfFill.constEnd()) {
            batch = indexOfFill.insert(quint64(fill.rgba64()), inOrder.size());
            inOrder.push_back({fill, make()});
        }
        return inOrder[*batch].second;
    }

    std::vector<std::pair<QColor, Batch>> inOrder;
    QHash<quint64, std::size_t> indexOfFill;
};

// Narrow bars of one fill on the same column, all from the same base, make one span.
void appendNarrow(QList<QRectF>& rects, const QRectF& bar)
{
    // Only the previous rectangle in the same fill's list is compared. Bars merge only when
    // consecutive bars of one fill cover exactly the same columns, such as two bars at one
    // location.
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
            // A fill the source does not give falls back to the plot's fill. A record missing
            // either its location or its tip is dropped.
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
    const QTransform transform = widgetTransform();
    const ChartPointMapping toWidget(transform);
    // m11 is the horizontal scale of the transform, so this is the bar width in pixels. For
    // example, a width of 0.5 at 4 pixels per unit is 2 pixels. The abs covers a mirrored x axis.
    const bool narrow = std::abs(transform.m11() * m_barWidth) < ChartPixelColumns::NarrowWidth;
    // Outlined narrow bars still go through drawRects, because column fills draw no outline.
    if (narrow && !m_lineStyle)
        drawNarrowFills(painter, toWidget);
    else
        drawRects(painter, toWidget, narrow);
}

QRectF ChartBarPlot::widgetRectOf(const Bar& bar, const ChartPointMapping& toWidget) const
{
    const QPointF corner = toWidget(QPointF(bar.location - m_barWidth / 2, m_baseValue));
    const QPointF opposite = toWidget(QPointF(bar.location + m_barWidth / 2, bar.tip));
    // The rectangle is normalized because a tip below the base, or a transform that flips y, gives
    // a negative height.
    return QRectF(corner, opposite).normalized();
}

void ChartBarPlot::drawRects(QPainter* painter, const ChartPointMapping& toWidget, bool narrow) const
{
    FillBatches<QList<QRectF>> batches;
    for (const Bar& bar : m_bars) {
        const QRectF rect = widgetRectOf(bar, toWidget);
        QList<QRectF>& rects = batches.of(bar.fill, [] { return QList<QRectF>(); });
        if (!narrow)
            rects.append(rect);
        else
            appendNarrow(rects, onPixelColumns(rect));
    }
    painter->save();
    // Narrow bars are snapped to whole pixel columns, and anti-aliasing is turned off so those
    // columns are not blurred.
    if (narrow)
        painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(m_lineStyle ? m_lineStyle->pen() : QPen(Qt::NoPen));
    // Each fill needs only one brush change and one drawRects call.
    for (const auto& [fill, rects] : batches.inOrder) {
        painter->setBrush(fill);
        painter->drawRects(rects.constData(), int(rects.size()));
    }
    painter->restore();
}

void ChartBarPlot::drawNarrowFills(QPainter* painter, const ChartPointMapping& toWidget) const
{
    // Every column shares one base, so it is mapped to widget coordinates once.
    const double baseY = toWidget(QPointF(0, m_baseValue)).y();
    const QRect visible = ChartColumnFill::visibleRect(*painter);
    FillBatches<ChartColumnFill> batches;
    for (const Bar& bar : m_bars) {
        const QRectF columns = onPixelColumns(widgetRectOf(bar, toWidget));
        // The tip is taken at the bar's centre. The column span comes from the snapped rectangle
        // above.
        const double tip = toWidget(QPointF(bar.location, bar.tip)).y();
        batches.of(bar.fill, [&] { return ChartColumnFill(baseY, visible); })
            .extend(columns.left(), columns.right(), tip);
    }
    for (const auto& [fill, columns] : batches.inOrder)
        columns.fill(painter, fill);
}
