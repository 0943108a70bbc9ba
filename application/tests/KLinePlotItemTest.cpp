/*
 * Unit tests for the item's data side. They cover binding curves by identifier, per-bar lookups
 * and their text, time text by cycle, unit scaling, bar colours, and stretching flat candles and
 * tiny volumes. Other tests cover extremes within the visible window. Charts builds real curves
 * from a list of closes through KLineViewModel and the default settings. The free helpers build
 * CurveObjects directly, and bindCurves hands them to an item the same way every test does.
 */
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"
#include "Platform/ChartHostView.h"
#include "Public/EnvironmentVariablesManager.h"
#include "Public/KLineSettingManager.h"

#include "KLineCurves.h"
#include "TemporaryDocuments.h"
#include "quote/IntradayReplyBuilder.h"
#include "quote/RecordTableBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
using Item = KLinePlotItem;
using Bar = RecordTableBuilder::Bar;

// The real view model over day bars from 1 March 2024 with the closes given; the default
// moving-average settings (price 5, 10, 20, 30, 60, 1, 1, 1; volume 5, 10, 1, 1, 1).
struct Charts
{
    // Record i gets date 20240301 + i, high and low one above and below the close, and volume 100
    // × (i + 1). indicators switches the MACD and RSI series on in the model.
    std::vector<CurveObject> curvesOf(const std::vector<double>& closes, bool indicators = false)
    {
        QList<Bar> bars;
        for (std::size_t i = 0; i < closes.size(); ++i)
            bars.append({20240301 + int(i), closes[i], closes[i] + 1, closes[i] - 1, closes[i], 100.0 * double(i + 1),
                         1000, 1.5});
        KLineViewModel model(&settings, &environment);
        model.setMACDDataIsRequired(indicators);
        model.setRSIDDataIsRequired(indicators);
        model.initDataModel(PCDBFileDataModel(RecordTableBuilder::bars(bars).build()));
        return kLineCurvesOf(model);
    }

    // Declared before settings, so it is constructed first and destroyed last.
    TemporaryDocuments documents;
    KLineSettingManager settings{KLineSettingManager::defaultFileName()};
    EnvironmentVariablesManager environment;
};

std::vector<double> rising(int count)
{
    std::vector<double> closes;
    for (int i = 0; i < count; ++i)
        closes.push_back(10 + i);
    return closes;
}

CurveObject curve(const QString& identifier, CurveObject::CurveData data)
{
    CurveObject object;
    object.setCurveIdentifier(identifier);
    object.setCurveData(std::move(data));
    return object;
}

// Point i gets x = i, so x is a record index starting at 0.
CurveObject points(const QString& identifier, const std::vector<double>& ys)
{
    std::vector<CurvePoint> series;
    for (std::size_t i = 0; i < ys.size(); ++i)
        series.push_back({std::int64_t(i), ys[i], {}});
    return curve(identifier, series);
}

CurveObject candles(const std::vector<CurveBar>& bars)
{
    // This identifier is the one the item binds as its price records.
    return curve(QStringLiteral("ohlc_data_plot"), bars);
}

// A bound item over the curves given.
void bindCurves(Item& item, const std::vector<CurveObject>& curves)
{
    // Every test calls setProperties straight after setCurvesMArray; the lookups below read the
    // bound result.
    item.setCurvesMArray(curves);
    item.setProperties();
}

// Field numbers used by the lookups follow this order: 0 time, 1 open, 2 high, 3 low, 4 close.
CurveBar bar(double open, double high, double low, double close, double time = 20240301)
{
    return {time, open, high, low, close};
}
}

TEST(KLinePlotItem, StartsWithTheLayoutDefaults)
{
    const Item item;
    EXPECT_EQ(item.quotaSapLineCount(), 4);
    EXPECT_EQ(item.xxias_length(), 10);
    EXPECT_EQ(item.yxias_min(), 0);
    EXPECT_EQ(item.yxias_max(), 10);
    EXPECT_EQ(item.ystepCount(), 5);
    EXPECT_EQ(item.start(), 0);
    EXPECT_EQ(item.moveCount(), 0);
    EXPECT_EQ(item.barWidth(), 5);
    EXPECT_EQ(item.barInterval(), 2);
    EXPECT_EQ(item.visibleBarCount(), 80);
    EXPECT_FALSE(item.showCrossLine() || item.showFloatBox());
    EXPECT_EQ(item.indexType(), Item::MACD);
    EXPECT_EQ(item.title(), "Gradient Scatter Plot");
    EXPECT_EQ(item.crossLineColor(), QColor(178, 201, 230));
    EXPECT_EQ(item.indicatorTitleColor(), QColor(248, 249, 251));
    EXPECT_EQ(Item::CCI, 5u);
}

TEST(KLinePlotItem, MarketSetsThePriceDecimals)
{
    Item item;
    // A three-decimal market, then an empty name that leaves the market unchanged, then a
    // two-decimal one.
    item.setMarket("UHKM");
    EXPECT_EQ(item.currentPrecisionType(), 3u);
    item.setMarket(QString());
    EXPECT_EQ(item.market(), "UHKM");
    item.setMarket("USHA");
    EXPECT_EQ(item.currentPrecisionType(), 2u);
}

TEST(KLinePlotItem, CurvesBindByIdentifierAndUnknownOnesAreSkipped)
{
    Item item;
    item.setExistBarCount(77);
    bindCurves(item, {candles({bar(10, 11, 9, 10.5), bar(10.5, 12, 10, 11)}), points("MA3_data_plot", {10.75}),
                points("no_such_plot", {1, 2, 3})});
    ASSERT_TRUE(item.ohlcData());
    EXPECT_EQ(item.ohlcData()->size(), 2u);
    ASSERT_TRUE(item.lineData(Item::MA3));
    EXPECT_EQ(item.lineData(Item::MA3)->front().y, 10.75);
    for (int line = 0; line < Item::LineCount; ++line) {
        if (line != Item::MA3) {
            EXPECT_FALSE(item.lineData(Item::Line(line))) << line;
        }
    }
    EXPECT_FALSE(item.volumeData());
    // Fewer records than bars drawn: every record is drawn.
    EXPECT_EQ(item.existBarCount(), 2);
}

TEST(KLinePlotItem, ACurveLeftOutOfANewListIsEmptied)
{
    Item item;
    bindCurves(item, {candles({bar(10, 11, 9, 10.5)}), points("volume_data_plot", {500}),
                      points("MACD_MACD_data_plot", {0.4}), points("MACD_DIFF_data_plot", {0.2}),
                      points("MA1_data_plot", {10.5})});
    ASSERT_TRUE(item.lineData(Item::MACD_MACD) && item.lineData(Item::MACD_DIFF));
    // Rebinding without the MACD or volume curves empties them rather than keeping the old points.
    bindCurves(item, {candles({bar(10, 11, 9, 10.5), bar(10.5, 12, 10, 11)}), points("MA1_data_plot", {10.5, 10.75})});
    EXPECT_FALSE(item.lineData(Item::MACD_MACD));
    EXPECT_FALSE(item.lineData(Item::MACD_DIFF));
    EXPECT_FALSE(item.volumeData());
    ASSERT_TRUE(item.lineData(Item::MA1));
    EXPECT_EQ(item.lineData(Item::MA1)->size(), 2u);
    bindCurves(item, {});
    EXPECT_FALSE(item.ohlcData());
    EXPECT_FALSE(item.lineData(Item::MA1));
}

TEST(KLinePlotItem, WithoutPriceRecordsEveryLookupIsEmpty)
{
    Item item;
    // Lines that hold points still give empty text once no price records are bound.
    bindCurves(item, {points("MA1_data_plot", {1, 2}), points("MACD_DIFF_data_plot", {1, 2})});
    EXPECT_EQ(item.currentDataCount(), 0);
    EXPECT_EQ(item.timeWithXPoint(0), "");
    EXPECT_EQ(item.ohlcWithXPoint(0, 4), "");
    EXPECT_EQ(item.volumeWithXPoint(0), "");
    EXPECT_EQ(item.jinEWithXPoint(0), "");
    EXPECT_EQ(item.huanShouLVWithXPoint(0), "");
    for (int line = 0; line < Item::LineCount; ++line)
        EXPECT_EQ(item.lineWithXPoint(Item::Line(line), 5), "") << line;
    EXPECT_FALSE(item.getTimeArray(0, 3));
}

TEST(KLinePlotItem, PerBarLookupsGiveTheValueOrDashesOutsideTheRecords)
{
    Item item;
    bindCurves(item, {candles({bar(10, 11, 9, 10.5), bar(10.5, 12, 10, 11)}), points("volume_data_plot", {-1200, 300})});
    item.setJinEData(points("", {12.5, 1234567}).points());
    item.setHuanShouLvData(points("", {-0.035, 0.5}).points());
    struct Case
    {
        const char* name;
        QString text;
        const char* expected;
    };
    // Index -1 and index 2 (the record count) give "--". Volume shows magnitude, so -1200 reads
    // "1200"; amounts and turnover below 10^4 keep their own digits.
    const Case cases[] = {
        {"first close", item.ohlcWithXPoint(0, 4), "10.5"},
        {"second high", item.ohlcWithXPoint(1, 2), "12"},
        {"before the first", item.ohlcWithXPoint(-1, 4), "--"},
        {"at the count", item.ohlcWithXPoint(2, 4), "--"},
        {"volume magnitude", item.volumeWithXPoint(0), "1200"},
        {"volume past", item.volumeWithXPoint(2), "--"},
        {"amount", item.jinEWithXPoint(0), "12.5"},
        {"whole amount", item.jinEWithXPoint(1), "1234567"},
        {"turnover", item.huanShouLVWithXPoint(0), "-0.035"},
        {"turnover before", item.huanShouLVWithXPoint(-1), "--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(KLinePlotItem, LinesAlignedOnTheNewestBarStartLate)
{
    Charts charts;
    Item item;
    bindCurves(item, charts.curvesOf(rising(100), true));
    // 100 closes with a 5-bar average give 100 - 5 + 1 = 96 points, aligned so record i reads
    // point i - 4. Record 99 reads (105 + 106 + 107 + 108 + 109) / 5 = 107, and any later record
    // repeats it.
    ASSERT_EQ(item.lineData(Item::MA1)->size(), 96u);
    EXPECT_EQ(item.MAWithXPoint(1, 0), "");
    EXPECT_EQ(item.MAWithXPoint(1, 3), "");
    EXPECT_EQ(item.MAWithXPoint(1, 4), "12");   // (10 + 11 + 12 + 13 + 14) / 5
    EXPECT_EQ(item.MAWithXPoint(1, 99), "107");
    EXPECT_EQ(item.MAWithXPoint(1, 250), "107");
    // RSI starts at bar 1.
    EXPECT_EQ(item.RSI_RSI6_WithXPoint(0), "");
    EXPECT_EQ(item.RSI_RSI6_WithXPoint(1), "100");
    // Per-bar lines: past the end the last point, before the first nothing.
    EXPECT_EQ(item.MACD_DIFF_WithXPoint(-1), "");
    EXPECT_EQ(item.MACD_DIFF_WithXPoint(500), item.MACD_DIFF_WithXPoint(99));
    EXPECT_NE(item.MACD_DIFF_WithXPoint(99), item.MACD_DIFF_WithXPoint(98));
    EXPECT_EQ(item.MACD_DIFF_WithXPoint(0), "0");
}

TEST(KLinePlotItem, TimeTextsFollowTheItemsOwnCycle)
{
    Charts charts;
    // The shared environment says cycle 16, but each item formats time by its own cycle type.
    charts.environment.setCycle(EnvironmentVariablesManager::SingleStock, 16);
    Item day(&charts.environment);
    day.setMarket("USHA");
    bindCurves(day, {candles({bar(1, 1, 1, 1, 20160303)})});
    // The environment's minute cycle alone would read the date as a packed time.
    EXPECT_NE(day.timeWithXPoint(0), "20160303");
    day.setKLineCycleType(5);
    EXPECT_EQ(day.timeWithXPoint(0), "20160303");
    EXPECT_EQ(day.timeWithXPoint(1), "");
    EXPECT_EQ(day.timeWithXPoint(-1), "");

    Item minutes(&charts.environment);
    minutes.setKLineCycleType(16);
    ASSERT_EQ(IntradayReplyBuilder::packedTime(2016, 3, 5, 9, 35), 121842275);
    bindCurves(minutes, {candles({bar(1, 1, 1, 1, 121842275)})});
    // The packed minute time is shown as month-day and hour:minute.
    EXPECT_EQ(minutes.timeWithXPoint(0), "03-05 09:35");
}

TEST(KLinePlotItem, TimeArrayReadsTheNewestPastTheEnd)
{
    std::vector<CurveBar> bars;
    for (int i = 0; i < 10; ++i)
        bars.push_back(bar(1, 1, 1, 1, 100 + i));
    Item item;
    bindCurves(item, {candles(bars)});
    // Times past the last record repeat 109; a start of -1 reads 100 for both slots.
    EXPECT_EQ(item.getTimeArray(8, 5), (std::vector<double>{108, 109, 109, 109, 109}));
    EXPECT_EQ(item.getTimeArray(0, 2), (std::vector<double>{100, 101}));
    EXPECT_EQ(item.getTimeArray(-1, 2), (std::vector<double>{100, 100}));
}

TEST(KLinePlotItem, Units)
{
    struct Case
    {
        const char* name;
        QString text;
        const char* expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"unit below 10^4", Item::getUnit(9999.99), "0"},
        {"unit 10^4", Item::getUnit(10000), "万"},
        {"unit 10^8", Item::getUnit(1e8), "亿"},
        {"unit 10^12", Item::getUnit(1e12), "万亿"},
        {"own unit", Item::withUnit(123456), "12.35"},
        {"no unit", Item::withUnit(9999), "9999"},
        {"negative", Item::withUnit(-20000), "-20000"},
        {"text", Item::withUnit(QStringLiteral("123456")), "12.35"},
        {"by maximum", Item::withUnit("5000", "20000"), "0.50"},
        {"small maximum", Item::withUnit("5000", "9000"), "5000"},
        {"NaN basis", Item::withUnit("5000.5", "nan"), "5000.5"},
        {"mark", Item::withUnit(QuoteDataTypeIds::NoValue), "--"},
        {"mark text", Item::withUnit("4294967295", "1e9"), "--"},
        {"NaN value", Item::withUnit(nan), "--"},
        {"NaN text", Item::withUnit("nan", "1e9"), "--"},
        {"beyond the mark", Item::withUnit(5e9), "50.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected)) << c.name;
    // Halves round towards plus infinity: 2.5 to 3 and -2.5 to -2.
    EXPECT_EQ(Item::theNearestInt(2.5), 3);
    EXPECT_EQ(Item::theNearestInt(-2.5), -2);
    EXPECT_EQ(Item::theNearestInt(2.4), 2);
    EXPECT_EQ(Item::theNearestInt(-2.6), -3);
}

TEST(KLinePlotItem, BarColours)
{
    Item item;
    bindCurves(item, {candles({bar(10, 11, 9, 10), bar(10, 10.5, 9.5, 9.99)}), points("MACD_MACD_data_plot", {0, -0.01})});
    struct Case
    {
        const char* name;
        QColor colour;
        QColor expected;
    };
    const Case cases[] = {
        {"close equal to open", item.getVolumeBarColorsAccordingToOHLCState(0), Item::riseColor()},
        {"close below open", item.getVolumeBarColorsAccordingToOHLCState(1), Item::fallColor()},
        {"at the record count", item.getVolumeBarColorsAccordingToOHLCState(2), Item::riseColor()},
        {"MACD 0", item.getIndexBarColorsAccordingIndexData(0), Item::riseColor()},
        {"MACD negative", item.getIndexBarColorsAccordingIndexData(1), Item::fallColor()},
        {"MACD past", item.getIndexBarColorsAccordingIndexData(2), Item::riseColor()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour, c.expected) << c.name;
    EXPECT_EQ(Item::riseColor(), QColor(233, 51, 51));
    EXPECT_EQ(Item::fallColor(), QColor(68, 169, 80));
}

TEST(KLinePlotItem, FlatCandlesStretchByTheirDirection)
{
    Item item;
    ChartHostView volumeView;
    volumeView.resize(800, 100);
    item.setQuotaView(&volumeView);
    item.setYxias_min(9);
    item.setYxias_max(11);
    const CurveBar doji = bar(10, 10, 10, 10);
    EXPECT_TRUE(Item::isHighEqualToLow(doji));
    // The cases show the check true whenever open equals close, even with high above low.
    EXPECT_TRUE(Item::isHighEqualToLow(bar(10, 11, 9, 10)));
    EXPECT_FALSE(Item::isHighEqualToLow(bar(10, 11, 9, 10.5)));
    EXPECT_TRUE(Item::isStockUpWithCurrentData(doji, bar(10, 10, 10, 10)));
    EXPECT_FALSE(Item::isStockUpWithCurrentData(doji, bar(10, 10.05, 10, 10.05)));

    struct Case
    {
        int field;
        bool up;
        double expected;
    };
    const Case cases[] = {
        {1, true, 10 - 0.0025}, {4, true, 10 + 0.0025}, {1, false, 10 + 0.0025},
        {4, false, 10 - 0.0025}, {2, true, 10},         {0, true, 20240301},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(item.changeOHCLDataToVisibleInData(doji, c.field, c.up), c.expected) << c.field << c.up;

    // Before the first layout the view has no height: no stretch, never an infinite one.
    volumeView.resize(800, 0);
    // A zero-height view, or an item without a quota view, returns the value unstretched.
    EXPECT_EQ(item.changeOHCLDataToVisibleInData(doji, 1, true), 10);
    Item unplaced;
    EXPECT_EQ(unplaced.changeOHCLDataToVisibleInData(doji, 4, false), 10);
}

TEST(KLinePlotItem, VeryLittleVolumesAreRaisedToTwoPoints)
{
    Item item;
    ChartHostView volumeView;
    volumeView.resize(800, 100);
    item.setQuotaView(&volumeView);
    // 1000 over a 100-point view is 10 per point, so two points are 20. Volumes below 20 are
    // raised to 20; 0 stays 0, and -5 is not raised but its tip shows 5.
    item.setQuota_yxias_max(1000);
    struct Case
    {
        double volume;
        bool little;
        double tip;
    };
    const Case cases[] = {{5, true, 20}, {25, false, 25}, {0, false, 0}, {-5, false, 5}, {19.99, true, 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(item.isVeryLittleVolume(c.volume), c.little) << c.volume;
        EXPECT_EQ(item.volumeTipOf(c.volume), c.tip) << c.volume;
    }
    EXPECT_EQ(item.veryLittleVolumeToOnepx(5), 20);
    EXPECT_EQ(item.veryLittleVolumeToOnepx(-5), -5);

    // At zero height no volume counts as little, and nothing is raised.
    volumeView.resize(800, 0);
    EXPECT_FALSE(item.isVeryLittleVolume(5));
    EXPECT_EQ(item.veryLittleVolumeToOnepx(5), 5);
    EXPECT_EQ(item.volumeTipOf(5), 5);
}

TEST(KLinePlotItem, ExtremesInTheWindowPreferTheLaterBar)
{
    Item item;
    // Records 1 and 2 share the high 12 and the low 8; each search returns the later index, 2, as
    // an (index, value) pair.
    bindCurves(item, {candles({bar(10, 10, 9, 10), bar(10, 12, 8, 10), bar(10, 12, 8, 10), bar(10, 11, 9.5, 10)})});
    item.setStart(0);
    item.setExistBarCount(77);
    std::pair<double, double> highest{-1, -1}, lowest{-1, -1};
    item.getExtremumValueAndIndexInOHLCWithContainer(highest, 2, 1);
    item.getExtremumValueAndIndexInOHLCWithContainer(lowest, 3, 0);
    EXPECT_EQ(highest, (std::pair<double, double>{2, 12}));
    EXPECT_EQ(lowest, (std::pair<double, double>{2, 8}));
}

TEST(KLinePlotItem, ExtremesCoverExistBarCountPlusOneWhenScrolledBack)
{
    std::vector<CurveBar> bars;
    for (int i = 0; i < 10; ++i)
        bars.push_back(bar(10, 10 + i, 9, 10));
    Item item;
    bindCurves(item, {candles(bars)});
    // Start 2 with 3 bars scans records 2 to 5, one more than the count; highs are 10 + i, so the
    // maximum is 15 at record 5.
    item.setStart(2);
    item.setExistBarCount(3);
    std::pair<double, double> highest;
    item.getExtremumValueAndIndexInOHLCWithContainer(highest, 2, 1);
    EXPECT_EQ(highest, (std::pair<double, double>{5, 15}));  // bars 2 ... 5

    // A window starting past the records leaves the caller's record alone.
    item.setStart(10);
    std::pair<double, double> untouched{-1, -7};
    item.getExtremumValueAndIndexInOHLCWithContainer(untouched, 2, 1);
    EXPECT_EQ(untouched, (std::pair<double, double>{-1, -7}));

    Item empty;
    empty.getExtremumValueAndIndexInOHLCWithContainer(untouched, 3, 0);
    EXPECT_EQ(untouched, (std::pair<double, double>{-1, -7}));
}
