// The curve descriptions the candlestick chart hands its plot item, and its indicator panel.
#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"
#include "Public/KLineMASettings.h"
#include "Public/KLineSettingEntity.h"
#include "Public/KLineSettingManager.h"

#include <QVariant>


namespace {

using Type = CurveObject::CurveType;

// Colours for the indicator lines that have no user setting; groups reuse them, so orange draws
// MACD DIFF, KDJ K and RSI6 alike.
const QColor Orange(255, 179, 0);
const QColor Blue(0, 150, 255);
const QColor Magenta(255, 0, 186);
const QColor Cyan(0, 206, 230);
const QColor Red(233, 51, 51);
const QColor Green(68, 169, 80);

// Fixed width 1.0 and the given colour; the third field stays empty, where settingStyle fills it
// from the line's indexLine entry.
CurveProperty fixedStyle(const QColor& colour)
{
    return CurveProperty{1.0f, colour, std::nullopt};
}

// Readers index every list by line, so a group whose lists are short is not drawn at all.
bool coversLines(const KLineMASettings* settings, int lines)
{
    // A null settings object fails too; for example, lines = 5 with only four colorWell entries
    // returns false, so the caller draws neither the averages nor, for the price group, the
    // candles.
    return settings && settings->indexLine.size() >= lines && settings->borderSize.size() >= lines
        && settings->colorWell.size() >= lines;
}

CurveProperty settingStyle(const KLineMASettings& settings, int line)
{
    // The stored colour goes through plotColourOf; when that yields nothing, the line gets a
    // default-constructed QColor rather than being skipped.
    const std::optional<QColor> colour = KLineMASettings::plotColourOf(QVariant::fromValue(settings.colorWell.at(line)));
    return CurveProperty{float(settings.borderSize.at(line)), colour.value_or(QColor()),
                         settings.indexLine.at(line) != 0};
}

} // namespace

// Every group is rebuilt into m_curvesMArray even when no plot item exists; the chart metadata
// below is only pushed once there is one.
void KlineGraphView::makeCurves()
{
    makeOHLCAndMACurves();
    makeVolumeAndMACurves();
    makeMACDCurves();
    makeKDJCurves();
    makeRSICurves();
    makeBOLLCurves();
    makeCCICurves();
    if (!m_plotItem)
        return;
    m_plotItem->setKLineCycleType(currentKLineCycleType());
    m_plotItem->setMarket(market());
    m_plotItem->setStockCode(stockCode());
    m_plotItem->setXxias_length(viewModel()->x_length_KL());
    // A missing series is handed on as an empty Series, so the plot item always receives a value.
    m_plotItem->setJinEData(viewModel()->jinEData_KL().value_or(KLineViewModel::Series()));
    m_plotItem->setHuanShouLvData(viewModel()->huanShouLvData_KL().value_or(KLineViewModel::Series()));
    m_plotItem->setQuotaSapLineCount(4);
    m_plotItem->setIndexSapLineCount(3);
    // KDJ and RSI use a fixed axis from 0 to 100.1 instead of one scaled from their data.
    m_plotItem->setIndex_kdj_yxias_min(0);
    m_plotItem->setIndex_kdj_yxias_max(100.1);
    m_plotItem->setIndex_rsi_yxias_min(0);
    m_plotItem->setIndex_rsi_yxias_max(100.1);
}

// Missing data becomes an empty vector, so the curve is still registered under its identifier,
// position and style; style itself may be nullopt.
void KlineGraphView::addLine(const QString& identifier, std::int64_t position,
                             const std::optional<std::vector<CurvePoint>>& data, const std::optional<CurveProperty>& style)
{
    CurveObject curve;
    curve.setCurveType(Type::Line);
    curve.setCurveData(data.value_or(std::vector<CurvePoint>()));
    curve.setCurveProperty(style);
    curve.setCurveIdentifier(identifier);
    curve.setCurvePosition(position);
    addCurveObject(curve);
}

// No property is set, so bars keep whatever style CurveObject defaults to.
void KlineGraphView::addBars(const QString& identifier, std::int64_t position,
                             const std::optional<std::vector<CurvePoint>>& data)
{
    CurveObject curve;
    curve.setCurveType(Type::Bar);
    curve.setCurveData(data.value_or(std::vector<CurvePoint>()));
    curve.setCurveIdentifier(identifier);
    curve.setCurvePosition(position);
    addCurveObject(curve);
}

// Always reads the view model's OHLC series, so the price panel and the BOLL panel draw the same
// bars.
void KlineGraphView::addTradingRange(const QString& identifier, std::int64_t position)
{
    CurveObject curve;
    curve.setCurveType(Type::TradingRange);
    curve.setCurveData(viewModel()->ohlcData_KL().value_or(std::vector<CurveBar>()));
    curve.setCurveIdentifier(identifier);
    curve.setCurvePosition(position);
    addCurveObject(curve);
}

void KlineGraphView::makeOHLCAndMACurves()
{
    const auto settings = KLineSettingManager::shareInstance().getKLineSettingEntity()->kLineOHLCMASettingMDic();
    if (!coversLines(settings.get(), KLineViewModel::PriceAverageCount))
        return;
    addTradingRange(QStringLiteral("ohlc_data_plot"), 0);
    for (int k = 1; k <= KLineViewModel::PriceAverageCount; ++k)
        addLine(QStringLiteral("MA%1_data_plot").arg(k), 0, viewModel()->MAData_KL(k), settingStyle(*settings, k - 1));
}

void KlineGraphView::makeVolumeAndMACurves()
{
    const auto settings = KLineSettingManager::shareInstance().getKLineSettingEntity()->kLineVOLMASettingMDic();
    if (!coversLines(settings.get(), KLineViewModel::VolumeAverageCount))
        return;
    // Position 1 holds volume; position 0 is the price panel and 2 the indicator panel.
    addBars(QStringLiteral("volume_data_plot"), 1, viewModel()->volumeData_KL());
    for (int k = 1; k <= KLineViewModel::VolumeAverageCount; ++k)
        addLine(QStringLiteral("VOLMA%1_data_plot").arg(k), 1, viewModel()->VOLMAData(k), settingStyle(*settings, k - 1));
}

void KlineGraphView::makeMACDCurves()
{
    // All five indicator groups are built at position 2; which one appears is chosen by the show
    // call in showIndexWithIdentifier.
    addBars(QStringLiteral("MACD_MACD_data_plot"), 2, viewModel()->MACD_MACD_Data());
    addLine(QStringLiteral("MACD_DIFF_data_plot"), 2, viewModel()->MACD_DIFF_Data(), fixedStyle(Orange));
    addLine(QStringLiteral("MACD_DEA_data_plot"), 2, viewModel()->MACD_DEA_Data(), fixedStyle(Blue));
}

void KlineGraphView::makeKDJCurves()
{
    addLine(QStringLiteral("KDJ_K_data_plot"), 2, viewModel()->KDJ_KData(), fixedStyle(Orange));
    addLine(QStringLiteral("KDJ_D_data_plot"), 2, viewModel()->KDJ_DData(), fixedStyle(Blue));
    addLine(QStringLiteral("KDJ_J_data_plot"), 2, viewModel()->KDJ_JData(), fixedStyle(Magenta));
}

void KlineGraphView::makeRSICurves()
{
    addLine(QStringLiteral("RSI_RSI6_data_plot"), 2, viewModel()->RSI_RSI6_Data(), fixedStyle(Orange));
    addLine(QStringLiteral("RSI_RSI12_data_plot"), 2, viewModel()->RSI_RSI12_Data(), fixedStyle(Blue));
    addLine(QStringLiteral("RSI_RSI24_data_plot"), 2, viewModel()->RSI_RSI24_Data(), fixedStyle(Magenta));
}

void KlineGraphView::makeBOLLCurves()
{
    addLine(QStringLiteral("BOLL_MID_data_plot"), 2, viewModel()->BOLL_MID_DATA(), fixedStyle(Cyan));
    addLine(QStringLiteral("BOLL_UPPER_data_plot"), 2, viewModel()->BOLL_UPPER_DATA(), fixedStyle(Red));
    addLine(QStringLiteral("BOLL_LOWER_data_plot"), 2, viewModel()->BOLL_LOWER_DATA(), fixedStyle(Green));
    // The bars are drawn again under the bands in the indicator panel.
    addTradingRange(QStringLiteral("BOLL_OHLC_data_plot"), 2);
}

void KlineGraphView::makeCCICurves()
{
    addLine(QStringLiteral("CCI_CCI_data_plot"), 2, viewModel()->CCI_Data(), fixedStyle(Blue));
}

void KlineGraphView::addCurveObject(const CurveObject& curve)
{
    // Each call pushes the whole list to the plot item, so makeCurves pushes it once per curve.
    CurveObject::replaceInList(m_curvesMArray, curve);
    if (m_plotItem)
        m_plotItem->setCurvesMArray(m_curvesMArray);
}

// ---- Indicator panel ---------------------------------------------------------------

void KlineGraphView::showIndexWithIdentifier(int identifier)
{
    // One row per indicator; its index in Indicators is the identifier, and it must match the
    // numbers requireOnly receives.
    struct Indicator
    {
        void (KlineGraphView::*require)();
        void (KlineGraphView::*make)();
        void (KLinePlotItem::*show)();
    };
    static constexpr Indicator Indicators[] = {
        {&KlineGraphView::MACDDataIsRequired, &KlineGraphView::makeMACDCurves, &KLinePlotItem::showIndex_MACD},
        {&KlineGraphView::KDJDataIsRequired, &KlineGraphView::makeKDJCurves, &KLinePlotItem::showIndex_KDJ},
        {&KlineGraphView::RSIDataIsRequired, &KlineGraphView::makeRSICurves, &KLinePlotItem::showIndex_RSI},
        {&KlineGraphView::BOLLDataIsRequired, &KlineGraphView::makeBOLLCurves, &KLinePlotItem::showIndex_BOLL},
        {&KlineGraphView::CCIDataIsRequired, &KlineGraphView::makeCCICurves, &KLinePlotItem::showIndex_CCI},
    };
    // Identifiers outside 0..4 are ignored; for example 5 returns without changing anything.
    if (identifier < 0 || identifier >= int(std::size(Indicators)))
        return;
    // The model is flagged first so that only this group is computed, then its curves are rebuilt,
    // then the plot item shows it.
    const Indicator& chosen = Indicators[identifier];
    (this->*chosen.require)();
    (this->*chosen.make)();
    if (m_plotItem)
        (m_plotItem.get()->*chosen.show)();
}

namespace {

// Exactly one indicator group is computed; the flags go in this order.
void requireOnly(KLineViewModel* model, int chosen)
{
    if (!model)
        return;
    // Every call writes all five flags, so choosing one clears the rest; for example chosen = 2
    // leaves only RSI required.
    model->setMACDDataIsRequired(chosen == 0);
    model->setKDJDataIsRequired(chosen == 1);
    model->setRSIDDataIsRequired(chosen == 2);
    model->setBOLLDataIsRequired(chosen == 3);
    model->setCCIDataIsRequired(chosen == 4);
}

} // namespace

// These numbers must follow the row order of Indicators.
void KlineGraphView::MACDDataIsRequired() { requireOnly(viewModel(), 0); }
void KlineGraphView::KDJDataIsRequired() { requireOnly(viewModel(), 1); }
void KlineGraphView::RSIDataIsRequired() { requireOnly(viewModel(), 2); }
void KlineGraphView::BOLLDataIsRequired() { requireOnly(viewModel(), 3); }
void KlineGraphView::CCIDataIsRequired() { requireOnly(viewModel(), 4); }

void KlineGraphView::setIndexViewHidden(bool hidden)
{
    // Returns early when nothing changes, so the frame is not laid out again.
    if (hidden == m_isIndexGraphHidden)
        return;
    m_isIndexGraphHidden = hidden;
    // Position 2 is the indicator panel; it is hidden or shown there before the frame is
    // recalculated.
    if (m_plotItem)
        m_plotItem->setCurvePosition(2, hidden);
    KLineViewFrameDidChanged();
}
