#include "KLineCurves.h"

#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"

namespace {
using Item = KLinePlotItem;
using Type = CurveObject::CurveType;

void addLine(std::vector<CurveObject>& curves, Item::Line line, const std::optional<KLineViewModel::Series>& series,
             std::int64_t position, Type type = Type::Line)
{
    if (!series)
        return;
    CurveObject curve;
    curve.setCurveIdentifier(Item::identifierOfLine(line));
    curve.setCurveType(type);
    curve.setCurvePosition(position);
    curve.setCurveData(*series);
    // Only the moving averages carry a shown flag.
    const bool average = line <= Item::VOLMA5;
    if (type == Type::Line)
        curve.setCurveProperty(CurveProperty{1.0f, QColor(255, 179, 0), average ? std::optional<bool>(true) : std::nullopt});
    curves.push_back(curve);
}

void addCandles(std::vector<CurveObject>& curves, const QString& identifier, const std::vector<CurveBar>& bars,
                std::int64_t position)
{
    CurveObject candles;
    candles.setCurveIdentifier(identifier);
    candles.setCurveType(Type::TradingRange);
    candles.setCurvePosition(position);
    candles.setCurveData(bars);
    curves.push_back(candles);
}
}

std::vector<CurveObject> kLineCurvesOf(const KLineViewModel& model)
{
    std::vector<CurveObject> curves;
    if (model.ohlcData_KL())
        addCandles(curves, QStringLiteral("ohlc_data_plot"), *model.ohlcData_KL(), 0);
    for (int k = 1; k <= KLineViewModel::PriceAverageCount; ++k)
        addLine(curves, Item::Line(Item::MA1 + k - 1), model.MAData_KL(k), 0);
    if (model.volumeData_KL()) {
        CurveObject volume;
        volume.setCurveIdentifier(QStringLiteral("volume_data_plot"));
        volume.setCurveType(Type::Bar);
        volume.setCurvePosition(1);
        volume.setCurveData(*model.volumeData_KL());
        curves.push_back(volume);
    }
    for (int k = 1; k <= KLineViewModel::VolumeAverageCount; ++k)
        addLine(curves, Item::Line(Item::VOLMA1 + k - 1), model.VOLMAData(k), 1);
    addLine(curves, Item::MACD_MACD, model.MACD_MACD_Data(), 2, Type::Bar);
    addLine(curves, Item::MACD_DIFF, model.MACD_DIFF_Data(), 2);
    addLine(curves, Item::MACD_DEA, model.MACD_DEA_Data(), 2);
    addLine(curves, Item::KDJ_K, model.KDJ_KData(), 2);
    addLine(curves, Item::KDJ_D, model.KDJ_DData(), 2);
    addLine(curves, Item::KDJ_J, model.KDJ_JData(), 2);
    addLine(curves, Item::RSI_RSI6, model.RSI_RSI6_Data(), 2);
    addLine(curves, Item::RSI_RSI12, model.RSI_RSI12_Data(), 2);
    addLine(curves, Item::RSI_RSI24, model.RSI_RSI24_Data(), 2);
    if (model.BOLL_MID_DATA() && model.ohlcData_KL())
        addCandles(curves, QStringLiteral("BOLL_OHLC_data_plot"), *model.ohlcData_KL(), 2);
    addLine(curves, Item::BOLL_MID, model.BOLL_MID_DATA(), 2);
    addLine(curves, Item::BOLL_UPPER, model.BOLL_UPPER_DATA(), 2);
    addLine(curves, Item::BOLL_LOWER, model.BOLL_LOWER_DATA(), 2);
    addLine(curves, Item::CCI_CCI, model.CCI_Data(), 2);
    return curves;
}
