// The candlestick drawing item's crosshair lines, value and time labels, floating box and
// title rows, drawn by the crosshair overlay it shares with the intraday item.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "GUI_Layer/Drawing/IndexIndicatorTitleModel.h"
#include "GUI_Layer/Drawing/IndicatorTitleModel.h"
#include "GUI_Layer/Drawing/KLineFloatBoxModel.h"
#include "GUI_Layer/Drawing/VolumeIndicatorTitleModel.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Public/QVTools.h"

#include <cmath>

namespace {

// Shown for any value that is empty or already this placeholder.
const QString NoValueText = QStringLiteral("--");

// Values travel as "%f" texts, as the lookups give theirs.
QString valueText(double value)
{
    return QString::asprintf("%f", value);
}

bool isMissing(const QString& text)
{
    return text.isEmpty() || text == NoValueText;
}

} // namespace

void KLinePlotItem::drawCrossLine(double x, double y, ChartGraph* graph)
{
    m_cross.drawLines(x, y, graph);
}

void KLinePlotItem::cancelCrossLine()
{
    m_cross.cancelLines();
}

void KLinePlotItem::cancelDisplayPriceAndData()
{
    m_cross.cancelReadOut();
}

// ---- Value and time labels ---------------------------------------------------------

std::optional<QString> KLinePlotItem::barValueText(const QString& graph, std::int32_t bar) const
{
    // The price graph reads the close (field 4), the volume graph the volume, and any other graph
    // the main line of the current indicator.
    if (graph == PriceGraph)
        return ohlcWithXPoint(bar, 4);
    if (graph == VolumeGraph)
        return volumeWithXPoint(bar);
    switch (m_indexType) {
    case MACD:
        return MACD_MACD_WithXPoint(bar);
    case KDJ:
        return KDJ_K_WithXPoint(bar);
    case RSI:
        return RSI_RSI6_WithXPoint(bar);
    case BOLL:
        return BOLL_MID_WithXPoint(bar);
    case CCI:
        return CCI_CCI_WithXPoint(bar);
    }
    // Reached only for an indicator type outside the cases above.
    return std::nullopt;
}

QString KLinePlotItem::valueLabelText(const QString& graph, double value) const
{
    // Prices above 1000 drop their decimals (1234.56 shows as "1235"); others use the current
    // precision.
    if (graph == PriceGraph)
        return value > 1000 ? QString::asprintf("%.0f", value)
                            : QVTools::stringNumber(value, static_cast<int>(m_currentPrecisionType));
    if (graph == VolumeGraph)
        return withUnit(value);
    return QString::asprintf("%.2f", value);
}

void KLinePlotItem::displayPriceAndDataAtPoint(const QPointF& dataPoint, ChartGraph* graph, ChartPlotSpace* space)
{
    // The point is clamped into the graph first, and its x is truncated to the bar index.
    const QPointF at = m_cross.clamped(dataPoint.x(), dataPoint.y(), graph);
    const auto bar = std::int32_t(at.x());
    if (graph && space && m_cross.crossSpaceOf(graph)) {
        const QString& id = graph->identifier();
        std::optional<QString> value;
        // Only keyboard-driven crosshair moves read the bar's value; otherwise, or when the bar
        // gives none, the pointer's y is shown.
        if (m_isCrossMovedByKBLeftRight)
            value = barValueText(id, bar);
        if (!value)
            value = valueText(at.y());
        // A bar without a value shows none rather than a false 0.
        const QString text = isMissing(*value) ? NoValueText : valueLabelText(id, value->toDouble());
        // The same text goes to both value labels, placed using the plot view's width, or 0
        // without a view.
        m_cross.showValueLabels(*graph, *space, at, text, text, m_plotView ? m_plotView->bounds().width() : 0);
    }
    // The time label is anchored at the indicator axis minimum and always updated, even when no
    // value label is shown.
    m_cross.showTimeLabel(QPointF(at.x(), m_index_yxias_min), timeWithXPoint(bar), m_indexView && m_indexView->isHidden());
}

// ---- Floating box and title rows -----------------------------------------------------

QVariantMap KLinePlotItem::floatBoxDataWithXPoint(std::int32_t x, double y) const
{
    // The previous-close entry reads bar x - 1, or bar 0 itself when x is 0; the value entry is
    // the pointer's y.
    return {{QStringLiteral("时间"), timeWithXPoint(x)},
            {QStringLiteral("数值"), valueText(y)},
            {QStringLiteral("开盘"), ohlcWithXPoint(x, 1)},
            {QStringLiteral("收盘"), ohlcWithXPoint(x, 4)},
            {QStringLiteral("最高"), ohlcWithXPoint(x, 2)},
            {QStringLiteral("最低"), ohlcWithXPoint(x, 3)},
            {QStringLiteral("成交量"), volumeWithXPoint(x)},
            {QStringLiteral("成交额"), jinEWithXPoint(x)},
            {QStringLiteral("昨收"), ohlcWithXPoint(x >= 1 ? x - 1 : x, 4)},
            {QStringLiteral("换手率"), huanShouLVWithXPoint(x)}};
}

void KLinePlotItem::displayDetailDataAtPoint(const QPointF& pointerPoint, const QPointF& dataPoint, ChartGraph*,
                                            ChartPlotSpace*)
{
    // Clamping uses the price graph even when the pointer is over another graph; the passed graph
    // and space are not used.
    ChartGraph* price = graphWithIdentifier(PriceGraph);
    const QPointF at = m_cross.clamped(dataPoint.x(), dataPoint.y(), price);
    const auto bar = std::int32_t(at.x());
    // The three title rows are refreshed before the price graph check, so they update even without
    // a price graph.
    resetOHLCIndicatorAnnotationInGraph(price, std::nullopt, getOHLCIndicatorDataWithXPoint(bar));
    resetVolumeIndicatorAnnotationInGraph(graphWithIdentifier(VolumeGraph), std::nullopt,
                                          getVolumeIndicatorDataWithXPoint(bar));
    resetIndexIndicatorAnnotationInGraph(graphWithIdentifier(IndexGraph), std::nullopt,
                                         getIndexIndicatorDataWithXPoint(bar));
    if (!price)
        return;
    showFloatAnnotationInGraph(price, std::nullopt, floatBoxDataWithXPoint(bar, at.y()));
    m_cross.placeFloatBox(*price, pointerPoint.x(), m_plotView ? m_plotView->bounds().width() : 0);
}

void KLinePlotItem::showFloatAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>& anchor,
                                               const QVariantMap& data)
{
    if (!graph)
        return;
    // The box model turns the data into text rows and styles using the floating layer's text
    // colour and the market.
    const KLineFloatBoxModel model(data, floatLayerTextColor(), m_market);
    m_cross.showFloatBox(*graph, anchor, model.texts(), model.textStyles());
}

void KLinePlotItem::resetOHLCIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>&,
                                                        const std::optional<QVariantMap>& data)
{
    // Every title row is skipped while all indicator titles are disabled.
    if (!graph || m_disableAllIndexTitle)
        return;
    // Missing data builds the row from an empty map.
    const IndicatorTitleModel model(data.value_or(QVariantMap()));
    m_cross.showTitleRow(CrosshairOverlay::PriceTitle, *graph, model.texts(), model.textStyles(), m_indicatorTitleColor);
}

void KLinePlotItem::resetVolumeIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>&,
                                                          const std::optional<QVariantMap>& data)
{
    if (!graph || m_disableAllIndexTitle)
        return;
    const VolumeIndicatorTitleModel model(data.value_or(QVariantMap()));
    m_cross.showTitleRow(CrosshairOverlay::VolumeTitle, *graph, model.texts(), model.textStyles(),
                         m_indicatorTitleColor);
}

void KLinePlotItem::resetIndexIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>&,
                                                         const std::optional<QVariantMap>& data)
{
    if (!graph || m_disableAllIndexTitle)
        return;
    const IndexIndicatorTitleModel model(data.value_or(QVariantMap()), m_indexType);
    m_cross.showTitleRow(CrosshairOverlay::IndexTitle, *graph, model.texts(), model.textStyles(), m_indicatorTitleColor);
}
