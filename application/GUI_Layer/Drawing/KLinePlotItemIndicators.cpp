// The candlestick drawing item's indicator panel, the visibility of its plots and the data
// of its three title rows.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Public/QVTools.h"

namespace {

// Sign mode that leaves the sign as it is.
constexpr int SignAsIs = 2;

// One indicator: the plots shown for it, its title-row heading and the value keys its title row
// reads.
struct Indicator
{
    KLinePlotItem::IndexType type;
    QStringList curves;
    QString title;
    // Value key and its line.
    std::vector<std::pair<QString, KLinePlotItem::Line>> values;
};

const std::vector<Indicator>& indicators()
{
    using Item = KLinePlotItem;
    // Built once on first use; BOLL lists a fourth plot that has no title value.
    static const std::vector<Indicator> table = {
        {Item::MACD,
         {"MACD_MACD_data_plot", "MACD_DIFF_data_plot", "MACD_DEA_data_plot"},
         "MACD(12,26,9)",
         {{"MACD", Item::MACD_MACD}, {"DIFF", Item::MACD_DIFF}, {"DEA", Item::MACD_DEA}}},
        {Item::KDJ,
         {"KDJ_K_data_plot", "KDJ_D_data_plot", "KDJ_J_data_plot"},
         "KDJ(9,3,3)",
         {{"K", Item::KDJ_K}, {"D", Item::KDJ_D}, {"J", Item::KDJ_J}}},
        {Item::RSI,
         {"RSI_RSI6_data_plot", "RSI_RSI12_data_plot", "RSI_RSI24_data_plot"},
         "RSI(6,12,24)",
         {{"RSI6", Item::RSI_RSI6}, {"RSI12", Item::RSI_RSI12}, {"RSI24", Item::RSI_RSI24}}},
        {Item::BOLL,
         {"BOLL_MID_data_plot", "BOLL_UPPER_data_plot", "BOLL_LOWER_data_plot", "BOLL_OHLC_data_plot"},
         "BOLL(20,2)",
         {{"MID", Item::BOLL_MID}, {"UPPER", Item::BOLL_UPPER}, {"LOWER", Item::BOLL_LOWER}}},
        {Item::CCI, {"CCI_CCI_data_plot"}, "CCI(14)", {{"CCI", Item::CCI_CCI}}},
    };
    return table;
}

// Linear search; a type not in the table gives null.
const Indicator* indicatorOf(KLinePlotItem::IndexType type)
{
    for (const Indicator& indicator : indicators())
        if (indicator.type == type)
            return &indicator;
    return nullptr;
}

} // namespace

// ---- Indicator panel -------------------------------------------------------------------

void KLinePlotItem::showIndex_MACD()
{
    showIndex(MACD);
}

void KLinePlotItem::showIndex_KDJ()
{
    showIndex(KDJ);
}

void KLinePlotItem::showIndex_RSI()
{
    showIndex(RSI);
}

void KLinePlotItem::showIndex_BOLL()
{
    showIndex(BOLL);
}

void KLinePlotItem::showIndex_CCI()
{
    showIndex(CCI);
}

// The order matters: the type picks the data to generate, the graph's axes are reset on that data,
// then the type's plots are shown. The type must be in the table, since its entry is used
// unchecked.
void KLinePlotItem::showIndex(IndexType type)
{
    m_indexType = type;
    generateData();
    resetAllObjectsForGraph(graphWithIdentifier(IndexGraph));
    showIndexPlotsWithIdentifiers(indicatorOf(type)->curves);
}

// Axes, then crosshair range, then labels and title, so each step sees the ranges set before it;
// the reload comes last.
void KLinePlotItem::resetAllObjectsForGraph(ChartGraph* graph)
{
    if (!graph)
        return;
    resetXaxis(graph);
    resetYaxis(graph);
    resetYRightaxis(graph);
    resetIndexYaxis(graph);
    resetCrossRange(graph);
    relabelAxes(graph);
    initIndexTitle(graph);
    graph->reloadData();
}

// ---- Title data ----------------------------------------------------------------------

std::optional<QVariantMap> KLinePlotItem::getOHLCIndicatorDataWithXPoint(std::int32_t x) const
{
    QVariantMap data;
    // The heading is the first title entry, or empty when there are none.
    data.insert(QStringLiteral("Title"), m_titleDataArray.isEmpty() ? QString("") : m_titleDataArray.first().toString());
    // Averages MA1 to MA8 are looked up by number at the record.
    for (int k = 1; k <= 8; ++k) {
        const QString average = MAWithXPoint(k, x);
        // An average without a value at the record shows none rather than a false 0.
        data.insert(QStringLiteral("MA%1").arg(k),
                    average.isEmpty() ? QStringLiteral("--")
                                      : QVTools::number(average.toDouble(), int(m_currentPrecisionType), SignAsIs, false));
    }
    return data;
}

std::optional<QVariantMap> KLinePlotItem::getVolumeIndicatorDataWithXPoint(std::int32_t x) const
{
    QVariantMap data;
    data.insert(QStringLiteral("Title"), QStringLiteral("成交量"));
    data.insert(QStringLiteral("Volume"), volumeWithXPoint(x));
    // A negative x wraps to a huge unsigned index, so the colour lookup returns the rise colour.
    data.insert(QStringLiteral("Color"), getVolumeBarColorsAccordingToOHLCState(std::uint64_t(std::int64_t(x))));
    // Volume averages VOLMA1 to VOLMA5 pass through unformatted, empty or not.
    for (int k = 1; k <= 5; ++k)
        data.insert(QStringLiteral("VOLMA%1").arg(k), VOLMAWithXPoint(k, x));
    return data;
}

std::optional<QVariantMap> KLinePlotItem::getIndexIndicatorDataWithXPoint(std::int32_t x) const
{
    const Indicator* indicator = indicatorOf(m_indexType);
    // No title data for a type outside the table.
    if (!indicator)
        return std::nullopt;
    QVariantMap data;
    data.insert(QStringLiteral("Title"), indicator->title);
    // Each value key gets its line's value at the record.
    for (const auto& [key, line] : indicator->values)
        data.insert(key, lineWithXPoint(line, x));
    return data;
}
