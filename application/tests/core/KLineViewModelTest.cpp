/*
 * Tests KLineViewModel by feeding it pages of bars built in memory and checking the series it
 * derives from them: price bars, price and volume averages, amount and turnover lines, MACD, KDJ,
 * RSI, BOLL and CCI. Each test makes a Stores fixture, loads a first page through initDataModel,
 * and may then refresh with updateDataModel, switch indicators on with the set…IsRequired flags,
 * or resample with accumulateWithStepSize. The model reads its average periods from the fixture's
 * settings file and its fallback cycle from the fixture's environment, so settings must be saved
 * before the model loads or recomputes. Series come back as optionals, where null and empty mean
 * different states.
 */
#include "GUI_Layer/Drawing/KLineViewModel.h"

#include "Deep_Layer/HqTimeSet.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/EnvironmentVariablesManager.h"
#include "Public/KLineSettingEntity.h"
#include "Public/KLineSettingManager.h"

#include "ScopedTimeZone.h"
#include "TemporaryDocuments.h"
#include "quote/IntradayReplyBuilder.h"
#include "quote/RecordTableBuilder.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTimeZone>
#include <QVariant>

#include <cmath>

namespace {
namespace Id = QuoteDataTypeIds;
using Bar = RecordTableBuilder::Bar;
using Series = KLineViewModel::Series;

// The key's prefix is what the model reads as the market, e.g. "UHKM00700" gives "UHKM", and the
// market decides the volume unit.
PCDBFileDataModel reply(const QList<Bar>& bars, const QByteArray& key = "USHA600000")
{
    return PCDBFileDataModel(RecordTableBuilder::bars(bars, key).build());
}

// A bar whose four prices are the close.
Bar flat(qint32 time, double close, double volume = 100)
{
    // The amount is fixed here from the volume passed in, so changing .volume afterwards leaves it
    // alone: days({10}) with volume then set to 500 still carries an amount of 1000. The price
    // order is open, high, low, close.
    return {time, close, close, close, close, volume, close * volume, 1.5};
}

// Day bars from 1 March 2024 on, one a day, with the closes given.
QList<Bar> days(const std::vector<double>& closes, int firstDay = 1)
{
    // Day numbers are added straight onto 20240300, so firstDay 5 with three closes gives
    // 20240305, 20240306 and 20240307.
    QList<Bar> bars;
    for (std::size_t i = 0; i < closes.size(); ++i)
        bars.append(flat(20240300 + firstDay + int(i), closes[i]));
    return bars;
}

qint32 minute(int hour, int minute)
{
    // Every packed minute falls on 4 March 2024; HqTimeSet reads the hour and minute back for
    // failure messages.
    return IntradayReplyBuilder::packedTime(2024, 3, 4, hour, minute);
}

// value() throws std::bad_optional_access on a null series, so a missing series fails the test
// instead of comparing as empty.
std::vector<double> ys(const std::optional<Series>& series)
{
    std::vector<double> values;
    for (const CurvePoint& point : series.value())
        values.push_back(point.y);
    return values;
}

std::vector<std::int64_t> xs(const std::optional<Series>& series)
{
    std::vector<std::int64_t> values;
    for (const CurvePoint& point : series.value())
        values.push_back(point.x);
    return values;
}

// Bar times are doubles holding the yyyymmdd or packed time as given.
std::vector<double> times(const KLineViewModel& model)
{
    std::vector<double> values;
    for (const CurveBar& bar : model.ohlcData_KL().value())
        values.push_back(bar.time);
    return values;
}

std::vector<double> closes(const KLineViewModel& model)
{
    std::vector<double> values;
    for (const CurveBar& bar : model.ohlcData_KL().value())
        values.push_back(bar.close);
    return values;
}

// The settings file lives in a documents folder of the test's own; the environment is a
// fresh one, so every kind starts on the day cycle.
struct Stores
{
    // Entry k - 1 of the list sets the period of price average k; saving writes the file that a
    // model reads when it loads or when calculateMAData runs.
    void setPriceDays(const QList<int>& days)
    {
        const auto entity = settings.getKLineSettingEntity();
        entity->kLineOHLCMASettingMDic()->paramValues = days;
        settings.saveKLineSettingEntityWithArchiver(entity);
    }

    // Entry k - 1 sets the period of volume average k; it is read the same way by
    // calculateVOLMAData.
    void setVolumeDays(const QList<int>& days)
    {
        const auto entity = settings.getKLineSettingEntity();
        entity->kLineVOLMASettingMDic()->paramValues = days;
        settings.saveKLineSettingEntityWithArchiver(entity);
    }

    // The model keeps pointers to this fixture's settings and environment, so the Stores must
    // outlive every model it returns.
    KLineViewModel loaded(const PCDBFileDataModel& page)
    {
        KLineViewModel model(&settings, &environment);
        model.initDataModel(page);
        return model;
    }

    // Declared first, so it is built before the settings manager opens its file and destroyed
    // after it.
    TemporaryDocuments documents;
    KLineSettingManager settings{KLineSettingManager::defaultFileName()};
    EnvironmentVariablesManager environment;
};
}

TEST(KLineViewModel, StartsEmptyWithEverySeriesNullAndClearingEmptiesThem)
{
    Stores stores;
    KLineViewModel model(&stores.settings, &stores.environment);
    // A fresh model already holds a total data model, but no series has been built yet.
    ASSERT_NE(model.totalDataModel(), nullptr);
    EXPECT_EQ(model.getTotalDataCount(), 0);
    EXPECT_TRUE(model.ohlcAndMADataIsRequired());
    EXPECT_TRUE(model.volumeAndMADataIsRequired());
    EXPECT_FALSE(model.MACDDataIsRequired() || model.KDJDataIsRequired() || model.RSIDDataIsRequired()
                 || model.BOLLDataIsRequired() || model.CCIDataIsRequired());
    EXPECT_FALSE(model.ohlcData_KL());
    EXPECT_FALSE(model.MA8Data_KL());
    EXPECT_FALSE(model.VOLMA5Data());
    EXPECT_FALSE(model.RSI_RSI24_Data());
    EXPECT_FALSE(model.CCI_Data());
    // A fresh model answers with an empty string, while a cleared one answers nullopt (checked
    // below), so the two states can be told apart.
    EXPECT_EQ(model.ohlcWithXPoint(0, 4), QString(""));

    // The market and an indicator flag are set before clearing to show that clearCacheData keeps
    // both.
    model.setMarket("UHKM");
    model.setKDJDataIsRequired(true);
    model.clearCacheData();
    EXPECT_EQ(model.totalDataModel(), nullptr);
    EXPECT_EQ(model.getTotalDataCount(), 0);
    EXPECT_EQ(model.market(), "UHKM");
    EXPECT_TRUE(model.KDJDataIsRequired());
    for (const auto* series : {&model.MA1Data_KL(), &model.MA8Data_KL(), &model.volumeData_KL(), &model.VOLMA5Data(),
                               &model.jinEData_KL(), &model.huanShouLvData_KL(), &model.MACD_MACD_Data(),
                               &model.KDJ_JData(), &model.RSI_RSI6_Data(), &model.BOLL_LOWER_DATA(), &model.CCI_Data()}) {
        // After clearing, every series is present but empty rather than null.
        ASSERT_TRUE(series->has_value());
        EXPECT_TRUE((*series)->empty());
    }
    ASSERT_TRUE(model.ohlcData_KL());
    EXPECT_TRUE(model.ohlcData_KL()->empty());
    EXPECT_EQ(model.ohlcWithXPoint(0, 4), std::nullopt);
    EXPECT_EQ(model.getExtremumValue(0, 3, 2, 1), 0);
}

TEST(KLineViewModel, MovingAveragesOnThreeCloses)
{
    Stores stores;
    struct Case
    {
        int days;
        std::optional<Series> expected;
    };
    // Over closes 10, 11, 12 a two-day average gives (10 + 11) / 2 = 10.5 at bar 1 and 11.5 at bar
    // 2; three days gives 11 at bar 2; four days is longer than the data and gives an empty
    // series; zero days gives null and a negative count an empty series.
    const Case cases[] = {
        {2, Series{{1, 10.5, {}}, {2, 11.5, {}}}},
        {3, Series{{2, 11, {}}}},
        {4, Series{}},
        {0, std::nullopt},
        {-1, Series{}},
    };
    // Through the settings (periods from 1 on): average k takes entry k - 1.
    stores.setPriceDays({2, 3, 4, 1, 1, 1, 1, 1});
    const KLineViewModel model = stores.loaded(reply(days({10, 11, 12})));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(model.calculateMADataWithDays(cases[i].days), cases[i].expected) << cases[i].days;
        // Periods 0 and -1 are not in the saved settings (entries 4 and 5 hold 1), so for those
        // cases only the direct calculation is checked.
        if (cases[i].days >= 1) {
            EXPECT_EQ(model.MAData_KL(int(i) + 1), cases[i].expected) << cases[i].days;
        }
    }
}

TEST(KLineViewModel, VolumeAveragesUseTheVolumeSettingsAndUnit)
{
    Stores stores;
    stores.setVolumeDays({2, 5, 4, 1, 1});
    QList<Bar> bars = days({10, 11, 12});
    bars[0].volume = 100;
    bars[1].volume = 300;
    bars[2].volume = 500;
    const KLineViewModel model = stores.loaded(reply(bars));
    // For this market the volume is divided by 100, so 100, 300 and 500 become 1, 3 and 5, and the
    // maximum is 5.
    EXPECT_EQ(ys(model.volumeData_KL()), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(model.y_volume_max_KL(), 5);
    // Averages run over the scaled volumes: two days gives (1 + 3) / 2 = 2 and (3 + 5) / 2 = 4;
    // periods 5 and 4 exceed three bars and give empty series; period 1 repeats the volumes.
    EXPECT_EQ(model.VOLMA1Data(), (Series{{1, 2, {}}, {2, 4, {}}}));
    EXPECT_EQ(model.VOLMA2Data(), Series());
    EXPECT_EQ(model.VOLMA3Data(), Series());
    EXPECT_EQ(ys(model.VOLMA4Data()), (std::vector<double>{1, 3, 5}));
}

TEST(KLineViewModel, MarketComesFromTheStockKeyAndSetsTheVolumeUnit)
{
    Stores stores;
    QList<Bar> bars = days({10});
    bars[0].volume = 500;
    const KLineViewModel hongKong = stores.loaded(reply(bars, "UHKM00700"));
    EXPECT_EQ(hongKong.market(), "UHKM");
    // For the UHKM market the volume is kept as given, 500 rather than 5.
    EXPECT_EQ(ys(hongKong.volumeData_KL()), (std::vector<double>{500}));
    EXPECT_EQ(ys(hongKong.jinEData_KL()), (std::vector<double>{1000}));
    EXPECT_EQ(ys(hongKong.huanShouLvData_KL()), (std::vector<double>{1.5}));
    // x_length_KL is the bar count less one, so a single bar gives 0.
    EXPECT_EQ(hongKong.x_length_KL(), 0);
}

TEST(KLineViewModel, PagesOfOlderBarsGoInFront)
{
    Stores stores;
    KLineViewModel model = stores.loaded(reply(days({15, 16, 17}, 5)));
    EXPECT_EQ(model.getTotalDataCount(), 3);
    EXPECT_EQ(times(model), (std::vector<double>{20240305, 20240306, 20240307}));

    // An older page is merged in front of the stored bars, keeping time order, and the record sum
    // follows the merged count.
    model.initDataModel(reply(days({11, 12}, 2)));
    EXPECT_EQ(model.getTotalDataCount(), 5);
    EXPECT_EQ(model.totalDataModel()->recordSum(), 5);
    EXPECT_EQ(model.x_length_KL(), 4);
    EXPECT_EQ(times(model), (std::vector<double>{20240302, 20240303, 20240305, 20240306, 20240307}));
    EXPECT_EQ(closes(model), (std::vector<double>{11, 12, 15, 16, 17}));
    // The extremes are taken over all five merged bars; these bars are flat, so the highest high
    // is 17 and the lowest low 11.
    EXPECT_EQ(model.y_max_KL(), 17);
    EXPECT_EQ(model.y_min_KL(), 11);
}

TEST(KLineViewModel, APageWithTheStoredFirstTimeChangesNothing)
{
    Stores stores;
    KLineViewModel model = stores.loaded(reply(days({15, 16, 17}, 5)));
    model.setMACDDataIsRequired(true);
    const auto ohlc = model.ohlcData_KL();
    const auto macd = model.MACD_DIFF_Data();
    const auto average = model.MA1Data_KL();
    // This page starts at 20240305, the stored first time, so it is ignored outright: no bar and
    // no indicator changes, whatever its closes.
    model.initDataModel(reply(days({99, 98}, 5)));
    EXPECT_EQ(model.getTotalDataCount(), 3);
    EXPECT_EQ(model.ohlcData_KL(), ohlc);
    EXPECT_EQ(model.MACD_DIFF_Data(), macd);
    EXPECT_EQ(model.MA1Data_KL(), average);
}

TEST(KLineViewModel, MergesCountTheRecordsHeldNotTheReplysCount)
{
    Stores stores;
    PCDBFileDataModel page = reply(days({10, 11, 12}));
    // The reply's own record sum is ignored; the model counts the records it actually holds.
    page.setRecordSum(99);
    KLineViewModel model = stores.loaded(page);
    EXPECT_EQ(model.getTotalDataCount(), 3);
    EXPECT_EQ(model.totalDataModel()->recordSum(), 3);
    EXPECT_EQ(model.x_length_KL(), 2);

    // Of the refresh only its last record, 20240304, is used and appended; the 20240303 record
    // does not replace the stored close of 12.
    PCDBFileDataModel refresh = reply({flat(20240303, 13), flat(20240304, 14)});
    refresh.setRecordSum(7);
    model.updateDataModel(refresh);
    EXPECT_EQ(model.totalDataModel()->recordSum(), 4);
    EXPECT_EQ(closes(model), (std::vector<double>{10, 11, 12, 14}));
}

// The fixture starts on the day cycle, so bars join by date: a refresh on the last stored day
// replaces that bar and a later day is appended.
TEST(KLineViewModel, DayRefreshReplacesTheSameDayAndAppendsALaterOne)
{
    Stores stores;
    KLineViewModel model = stores.loaded(reply(days({10, 11})));
    model.updateDataModel(reply({flat(20240302, 11.5)}));
    EXPECT_EQ(model.getTotalDataCount(), 2);
    EXPECT_EQ(closes(model), (std::vector<double>{10, 11.5}));

    model.updateDataModel(reply({flat(20240303, 12)}));
    EXPECT_EQ(model.getTotalDataCount(), 3);
    EXPECT_EQ(model.totalDataModel()->recordSum(), 3);
    EXPECT_EQ(closes(model), (std::vector<double>{10, 11.5, 12}));

    // Only the reply's last record counts.
    model.updateDataModel(reply({flat(20240304, 50), flat(20240303, 12.5)}));
    EXPECT_EQ(closes(model), (std::vector<double>{10, 11.5, 12.5}));

    // Neither an empty reply nor an empty store takes anything.
    model.updateDataModel(reply({}));
    EXPECT_EQ(model.getTotalDataCount(), 3);
    // A model that never loaded a page ignores a refresh and keeps its series null; after
    // clearing, its total data model is null and a refresh still adds nothing.
    KLineViewModel empty(&stores.settings, &stores.environment);
    empty.updateDataModel(reply({flat(20240303, 12)}));
    EXPECT_EQ(empty.getTotalDataCount(), 0);
    EXPECT_FALSE(empty.ohlcData_KL());
    empty.clearCacheData();
    empty.updateDataModel(reply({flat(20240303, 12)}));
    EXPECT_EQ(empty.totalDataModel(), nullptr);
}

TEST(KLineViewModel, MinuteBarsJoinOrOpenBarsByTheCycleRules)
{
    Stores stores;
    enum Result { Appended, Replaced };
    struct Case
    {
        quint64 cycle;
        qint32 stored;
        qint32 refresh;
        const char* key;
        Result result;
    };
    // Each case stores one bar and refreshes with one more; Appended expects two bars and Replaced
    // one. The same stored and refresh minutes can give different results under another cycle or
    // another market key, as the 11:30 to 13:00 cases show.
    const Case cases[] = {
        {16, minute(10, 5), minute(10, 6), "USHA600000", Appended},
        {16, minute(10, 6), minute(10, 7), "USHA600000", Replaced},
        {16, minute(9, 30), minute(9, 31), "USHA600000", Replaced},
        {16, minute(11, 30), minute(13, 0), "USHA600000", Appended},
        {16, minute(11, 30), minute(13, 0), "UNQSAAPL", Replaced},
        {16, minute(10, 0), minute(10, 1), "USHA600000", Appended},
        {16, minute(10, 1), minute(10, 1), "USHA600000", Replaced},
        {16, minute(9, 25), minute(9, 30), "USHA600000", Appended},
        {17, minute(10, 15), minute(10, 16), "USHA600000", Appended},
        {17, minute(10, 6), minute(10, 11), "USHA600000", Replaced},
        {18, minute(10, 30), minute(10, 31), "USHA600000", Appended},
        {19, minute(10, 0), minute(10, 1), "USHA600000", Appended},
        {19, minute(10, 1), minute(10, 6), "USHA600000", Replaced},
        {19, minute(10, 30), minute(10, 31), "USHA600000", Replaced},
        {19, minute(10, 59), minute(11, 0), "USHA600000", Replaced},
        {19, minute(10, 59), minute(11, 1), "USHA600000", Appended},
        {15, minute(10, 6), minute(10, 7), "USHA600000", Appended},
        {15, minute(10, 7), minute(10, 7), "USHA600000", Replaced},
    };
    for (const Case& c : cases) {
        // A new model per case keeps earlier cases from leaking into later ones; the shared
        // settings and environment are not changed here.
        KLineViewModel model(&stores.settings, &stores.environment);
        model.setKLineCycleType(c.cycle);
        model.initDataModel(reply({flat(c.stored, 10)}, c.key));
        model.updateDataModel(reply({flat(c.refresh, 11)}, c.key));
        const HqTimeSet stored(c.stored), refresh(c.refresh);
        const QString name = QString::asprintf("cycle %llu %d:%02d -> %d:%02d %s", c.cycle, stored.hour(), stored.min(),
                                               refresh.hour(), refresh.min(), c.key);
        EXPECT_EQ(model.getTotalDataCount(), c.result == Appended ? 2 : 1) << name.toStdString();
        // Whether appended or replaced, the newest close must be the refresh's 11.
        EXPECT_EQ(closes(model).back(), 11) << name.toStdString();
    }
}

TEST(KLineViewModel, TheModelsOwnCycleDecidesWithTheEnvironmentAsFallback)
{
    Stores stores;
    // The environment's cycle for a single stock is set first, so any model that sets none of its
    // own falls back to it.
    stores.environment.setCycle(EnvironmentVariablesManager::SingleStock, 16);
    KLineViewModel own = stores.loaded(reply(days({10})));
    own.setKLineCycleType(5);
    // With its own cycle set, the model keeps the two dates 20240301 and 20240303 as separate
    // bars.
    own.updateDataModel(reply(days({11}, 3)));
    EXPECT_EQ(own.getTotalDataCount(), 2);
    EXPECT_EQ(own.kLineCycleType(), 5u);

    // Read as five-minute times, the two date numbers fall in one bar (minutes 45 and 47).
    KLineViewModel fallback = stores.loaded(reply(days({10})));
    EXPECT_EQ(fallback.kLineCycleType(), 16u);
    fallback.updateDataModel(reply(days({11}, 3)));
    EXPECT_EQ(fallback.getTotalDataCount(), 1);
}

TEST(KLineViewModel, MissingPricesFollowTheClose)
{
    Stores stores;
    const KLineViewModel model = stores.loaded(reply({{20240301, QuoteDataTypeIds::NoValue, QuoteDataTypeIds::NoValue, 9, QuoteDataTypeIds::NoValue, 100, 1000, 1},
                                               {20240302, QuoteDataTypeIds::NoValue, QuoteDataTypeIds::NoValue, QuoteDataTypeIds::NoValue, 10.5, 100, 1000, 1}}));
    const auto& bars = model.ohlcData_KL().value();
    // Bar 0 has no close, so its missing open, high and close stay 0 and only the low of 9 is
    // kept; bar 1 has a close, so every missing price takes 10.5.
    EXPECT_EQ(bars[0], (CurveBar{20240301, 0, 0, 9, 0}));
    EXPECT_EQ(bars[1], (CurveBar{20240302, 10.5, 10.5, 10.5, 10.5}));
    // The range skips the zero prices of bar 0: the low is 9, not 0.
    EXPECT_EQ(model.y_max_KL(), 10.5);
    EXPECT_EQ(model.y_min_KL(), 9);
}

TEST(KLineViewModel, ARecordWithoutAFieldReadsItAsNoValue)
{
    Stores stores;
    // Records are built field by field so that some fields are never set at all.
    QuoteRecord closeOnly;
    closeOnly.set(Id::Time, 20240301);
    closeOnly.set(Id::Close, 10.0);
    QuoteRecord timeless;
    timeless.set(Id::Open, 10.0);
    PCDBFileDataModel page;
    page.setArrBody({closeOnly, timeless});
    const KLineViewModel model = stores.loaded(page);
    const auto& bars = model.ohlcData_KL().value();
    // A record with only a time and a close reads as a flat bar at the close; one without a time
    // keeps its time as NoValue and its open of 10, with the other prices 0.
    EXPECT_EQ(bars[0], (CurveBar{20240301, 10, 10, 10, 10}));
    EXPECT_EQ(bars[1], (CurveBar{QuoteDataTypeIds::NoValue, 10, 0, 0, 0}));
    // Unset volume and amount read as 0 for both records.
    EXPECT_EQ(ys(model.volumeData_KL()), (std::vector<double>{0, 0}));
    EXPECT_EQ(ys(model.jinEData_KL()), (std::vector<double>{0, 0}));

    // A refresh without a time cannot be placed: nothing changes.
    KLineViewModel dated = stores.loaded(reply(days({10})));
    PCDBFileDataModel refresh;
    refresh.setArrBody({timeless});
    dated.updateDataModel(refresh);
    EXPECT_EQ(closes(dated), (std::vector<double>{10}));
}

TEST(KLineViewModel, VolumeWithoutValueTakesTheNextValidVolume)
{
    Stores stores;
    struct Case
    {
        const char* name;
        std::vector<double> volumes;
        std::vector<double> expected;
    };
    // A missing volume takes the next newer bar's volume, looking one bar ahead only: the newest
    // bar has none to take and reads 0, and in two missing in a row the older one sees the other's
    // missing value and reads 0. A negative volume counts as missing.
    const Case cases[] = {
        {"newest", {500, QuoteDataTypeIds::NoValue}, {5, 0}},
        {"older", {QuoteDataTypeIds::NoValue, 300, 700}, {3, 3, 7}},
        {"two in a row", {QuoteDataTypeIds::NoValue, QuoteDataTypeIds::NoValue, 300}, {0, 3, 3}},
        {"read signed", {-1, 300}, {3, 3}},
    };
    for (const Case& c : cases) {
        QList<Bar> bars;
        for (std::size_t i = 0; i < c.volumes.size(); ++i) {
            bars.append(flat(20240301 + int(i), 10));
            bars.last().volume = c.volumes[i];
        }
        const KLineViewModel model = stores.loaded(reply(bars));
        EXPECT_EQ(ys(model.volumeData_KL()), c.expected) << c.name;
        // The maximum stays below 100, so no missing-value marker reaches it.
        EXPECT_LT(model.y_volume_max_KL(), 100) << c.name;
    }
}

TEST(KLineViewModel, BarZeroOfTheIndicators)
{
    Stores stores;
    struct Case
    {
        Bar bar;
        double rsv;
    };
    // RSV is (close - low) / (high - low) * 100: (10.5 - 9) / (11 - 9) gives 75, (12 - 9) / (10 -
    // 9) gives 300 and is clamped to 100, and equal high and low gives 0.
    const Case cases[] = {
        {{20240301, 10, 11, 9, 10.5, 100, 1000, 1}, 75},
        {{20240301, 10, 10, 9, 12, 100, 1000, 1}, 100},  // RSV 300, clamped
        {{20240301, 10, 10, 10, 10, 100, 1000, 1}, 0},   // high equal to low
    };
    for (const Case& c : cases) {
        KLineViewModel model = stores.loaded(reply({c.bar}));
        model.setMACDDataIsRequired(true);
        model.setKDJDataIsRequired(true);
        model.setRSIDDataIsRequired(true);
        // On a single bar, MACD's three lines are 0 at bar 0, K, D and J all equal the RSV, and
        // RSI has no point yet.
        EXPECT_EQ(model.MACD_DIFF_Data(), (Series{{0, 0, {}}}));
        EXPECT_EQ(model.MACD_DEA_Data(), (Series{{0, 0, {}}}));
        EXPECT_EQ(model.MACD_MACD_Data(), (Series{{0, 0, {}}}));
        EXPECT_EQ(ys(model.KDJ_KData()), (std::vector<double>{c.rsv}));
        EXPECT_EQ(ys(model.KDJ_DData()), (std::vector<double>{c.rsv}));
        EXPECT_EQ(ys(model.KDJ_JData()), (std::vector<double>{c.rsv}));
        EXPECT_EQ(model.RSI_RSI6_Data(), Series());
    }
}

TEST(KLineViewModel, MACDFollowsTheEmaSteps)
{
    Stores stores;
    KLineViewModel model = stores.loaded(reply(days({10, 11, 12})));
    model.setMACDDataIsRequired(true);
    // Both averages start from bar 0's close of 10 and weigh the new close by 2: the fast one over
    // 13 and the slow one over 27. DEA starts from 0 and weighs the new DIFF by 2 over 10, and the
    // MACD bar is twice DIFF minus DEA.
    const double fast1 = (11 + 11 + 11 * 10.0) / 13, slow1 = (11 + 11 + 25 * 10.0) / 27;
    const double diff1 = fast1 - slow1, dea1 = (diff1 + diff1) / 10;
    const auto diffs = ys(model.MACD_DIFF_Data());
    ASSERT_EQ(diffs.size(), 3u);
    EXPECT_DOUBLE_EQ(diffs[1], diff1);
    EXPECT_DOUBLE_EQ(ys(model.MACD_DEA_Data())[1], dea1);
    EXPECT_DOUBLE_EQ(ys(model.MACD_MACD_Data())[1], (diff1 - dea1) * 2);
    // MACD points are placed at the bar indexes 0, 1 and 2.
    EXPECT_EQ(xs(model.MACD_MACD_Data()), (std::vector<std::int64_t>{0, 1, 2}));
}

TEST(KLineViewModel, KDJClampsAndCarriesTheClampedValues)
{
    Stores stores;
    // RSVs are 100, 300 and 50 for the three bars, since each has high 10 and low 9.
    KLineViewModel model = stores.loaded(reply({{20240301, 10, 10, 9, 10, 100, 1000, 1},
                                         {20240302, 10, 10, 9, 12, 100, 1000, 1},
                                         {20240303, 10, 10, 9, 9.5, 100, 1000, 1}}));
    model.setKDJDataIsRequired(true);
    const auto k = ys(model.KDJ_KData());
    const auto d = ys(model.KDJ_DData());
    const auto j = ys(model.KDJ_JData());
    // Bar 1: K = (300 + 200) / 3 would be 166.7; it is stored as 100.
    EXPECT_EQ(k[1], 100);
    EXPECT_EQ(d[1], 100);
    EXPECT_EQ(j[1], 100);
    // Bar 2 starts from the stored 100: K = (50 + 200) / 3.
    EXPECT_DOUBLE_EQ(k[2], 250.0 / 3);
    EXPECT_DOUBLE_EQ(d[2], (250.0 / 3 + 200) / 3);
    EXPECT_DOUBLE_EQ(j[2], 3 * (250.0 / 3) - 2 * ((250.0 / 3 + 200) / 3));
}

TEST(KLineViewModel, KDJWindowCoversTheLastNineBars)
{
    Stores stores;
    // Bar 0 has the highest high; from bar 9 on it has left the window.
    QList<Bar> bars = days({10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
    bars[0].high = 20;
    bars[9].low = 9;
    bars[9].close = 9.5;
    KLineViewModel model = stores.loaded(reply(bars));
    // The arguments are start, count, field and max-or-min: field 2 reads the high and 3 the low,
    // with 1 for the maximum and 0 for the minimum. Over bars 0 to 8 the highest high is 20; over
    // bars 1 to 9 it is 10 and the lowest low is 9.
    EXPECT_EQ(model.getExtremumValue(0, 9, 2, 1), 20);
    EXPECT_EQ(model.getExtremumValue(1, 9, 2, 1), 10);
    EXPECT_EQ(model.getExtremumValue(1, 9, 3, 0), 9);
    model.setKDJDataIsRequired(true);
    const std::vector<double> k = ys(model.KDJ_KData());
    // RSV of bar 9: (9.5 - 9) / (10 - 9) * 100.
    EXPECT_DOUBLE_EQ(k[9], (50 + 2 * k[8]) / 3);
}

TEST(KLineViewModel, RSIStartsAtTheFirstChangeAndIsNeverNaN)
{
    Stores stores;
    // Closes that never change give empty series for all three RSI lines.
    KLineViewModel flatModel = stores.loaded(reply(days({10, 10, 10, 10})));
    flatModel.setRSIDDataIsRequired(true);
    EXPECT_EQ(flatModel.RSI_RSI6_Data(), Series());
    EXPECT_EQ(flatModel.RSI_RSI12_Data(), Series());
    EXPECT_EQ(flatModel.RSI_RSI24_Data(), Series());

    KLineViewModel model = stores.loaded(reply(days({10, 10, 10, 11, 10.5})));
    model.setRSIDDataIsRequired(true);
    // Every line starts at bar 3, the first change, and its first value is 100 since there has
    // only been a gain.
    for (const auto* line : {&model.RSI_RSI6_Data(), &model.RSI_RSI12_Data(), &model.RSI_RSI24_Data()}) {
        EXPECT_EQ(xs(*line), (std::vector<std::int64_t>{3, 4}));
        for (double value : ys(*line))
            EXPECT_FALSE(std::isnan(value));
        EXPECT_EQ(ys(*line)[0], 100);
    }
    // RSI6 at bar 4: U = (5/6 * 1/6) and A = (0.5 + 5/6) / 6.
    EXPECT_DOUBLE_EQ(ys(model.RSI_RSI6_Data())[1], (5.0 / 36) / ((0.5 + 5.0 / 6) / 6) * 100);

    // One bar gives no change at all and an empty series.
    KLineViewModel one = stores.loaded(reply(days({10})));
    one.setRSIDDataIsRequired(true);
    EXPECT_EQ(one.RSI_RSI12_Data(), Series());
}

TEST(KLineViewModel, BOLLNeedsTwentyBarsAndDividesTheDeviationByTwentyOne)
{
    Stores stores;
    std::vector<double> closes19;
    for (int i = 1; i <= 19; ++i)
        closes19.push_back(i);
    KLineViewModel short19 = stores.loaded(reply(days(closes19)));
    short19.setBOLLDataIsRequired(true);
    // Under twenty bars, the middle band is null, not empty.
    EXPECT_FALSE(short19.BOLL_MID_DATA());

    std::vector<double> closes20 = closes19;
    closes20.push_back(20);
    KLineViewModel model = stores.loaded(reply(days(closes20)));
    model.setBOLLDataIsRequired(true);
    // Closes 1 to 20 have mean 10.5, and their squared deviations sum to 665, divided here by 21.
    const double deviation = std::sqrt(665.0 / 21);
    // The band has a single point at bar 19, the first bar with twenty closes behind it.
    EXPECT_EQ(model.BOLL_MID_DATA(), (Series{{19, 10.5, {}}}));
    ASSERT_EQ(xs(model.BOLL_UPPER_DATA()), (std::vector<std::int64_t>{19}));
    EXPECT_DOUBLE_EQ(ys(model.BOLL_UPPER_DATA())[0], 10.5 + 2 * deviation);
    EXPECT_DOUBLE_EQ(ys(model.BOLL_LOWER_DATA())[0], 10.5 - 2 * deviation);

    // Recomputed over ten sampled bars, the bands keep what they held.
    model.accumulateWithStepSize(2);
    // Sampling leaves ten bars, too few for the bands, yet the earlier bands remain.
    EXPECT_EQ(model.ohlcData_KL()->size(), 10u);
    EXPECT_EQ(model.BOLL_MID_DATA(), (Series{{19, 10.5, {}}}));
}

TEST(KLineViewModel, CCIOfAFlatWindowIsZeroAndFewBarsKeepTheSeries)
{
    Stores stores;
    std::vector<double> flat14(14, 10);
    KLineViewModel model = stores.loaded(reply(days(flat14)));
    model.setCCIDataIsRequired(true);
    // CCI needs fourteen bars, so its single point falls at bar 13; with all typical prices equal
    // it is 0.
    EXPECT_EQ(model.CCI_Data(), (Series{{13, 0, {}}}));

    model.accumulateWithStepSize(2);
    // After sampling to seven bars, the fourteen-bar value stays as it was.
    EXPECT_EQ(model.CCI_Data(), (Series{{13, 0, {}}}));

    std::vector<double> rising;
    for (int i = 0; i < 14; ++i)
        rising.push_back(10 + i);
    KLineViewModel risingModel = stores.loaded(reply(days(rising)));
    risingModel.setCCIDataIsRequired(true);
    // Typical prices are the closes: mean 16.5, mean deviation 3.5.
    EXPECT_DOUBLE_EQ(ys(risingModel.CCI_Data())[0], (23 - 16.5) / (0.015 * 3.5));
}

TEST(KLineViewModel, CCIReadsTheCloseForAZeroHighOrLow)
{
    Stores stores;
    QList<Bar> bars = days(std::vector<double>(14, 10));
    bars[13].high = 0;
    bars[13].low = 0;
    bars[13].close = 24;
    KLineViewModel model = stores.loaded(reply(bars));
    model.setCCIDataIsRequired(true);
    // Typical prices: thirteen of 10 and one of 24.
    const double mean = (13 * 10 + 24) / 14.0;
    const double deviation = (13 * (mean - 10) + (24 - mean)) / 14;
    EXPECT_DOUBLE_EQ(ys(model.CCI_Data())[0], (24 - mean) / (0.015 * deviation));
}

TEST(KLineViewModel, FlagSettersComputeOnceAndKeepTheSeriesWhenTurnedOff)
{
    Stores stores;
    KLineViewModel model = stores.loaded(reply(days({15, 16, 17}, 5)));
    model.setMACDDataIsRequired(true);
    // Turning the flag on computes MACD at once over the three loaded bars.
    ASSERT_EQ(model.MACD_DIFF_Data()->size(), 3u);

    // The bars stop following the store, so the MACD of the next page still covers three.
    model.setOhlcAndMADataIsRequired(false);
    model.initDataModel(reply(days({11, 12}, 2)));
    ASSERT_EQ(model.MACD_DIFF_Data()->size(), 3u);
    // Turning the bars back on rebuilds them from all five stored records.
    model.setOhlcAndMADataIsRequired(true);
    EXPECT_EQ(model.ohlcData_KL()->size(), 5u);

    // Setting the same value again does nothing; only turning it on recomputes.
    model.setMACDDataIsRequired(true);
    EXPECT_EQ(model.MACD_DIFF_Data()->size(), 3u);
    model.setMACDDataIsRequired(false);
    EXPECT_EQ(model.MACD_DIFF_Data()->size(), 3u);
    // Turning it off and on again recomputes MACD over the five stored bars.
    model.setMACDDataIsRequired(true);
    EXPECT_EQ(model.MACD_DIFF_Data()->size(), 5u);
}

TEST(KLineViewModel, ClearingKeepsTheChosenIndicatorForTheNextPage)
{
    Stores stores;
    KLineViewModel model = stores.loaded(reply(days({10, 11, 12})));
    model.setKDJDataIsRequired(true);
    model.clearCacheData();
    // Clearing leaves an empty KDJ series, and the flag stays on for the next page.
    EXPECT_EQ(model.KDJ_KData(), Series());
    model.initDataModel(reply(days({20, 21})));
    // The next page is computed for KDJ right away, and its bars replace the cleared ones rather
    // than merging with them.
    EXPECT_EQ(model.KDJ_KData()->size(), 2u);
    EXPECT_EQ(closes(model), (std::vector<double>{20, 21}));
}

TEST(KLineViewModel, OneAverageRecomputedByIndex)
{
    Stores stores;
    std::vector<double> closes25;
    for (int i = 0; i < 25; ++i)
        closes25.push_back(10 + i);
    KLineViewModel model = stores.loaded(reply(days(closes25)));
    // Default periods on 25 bars; these copies show what a rejected index must leave untouched.
    const auto before = std::vector{model.MA1Data_KL(), model.MA2Data_KL(), model.MA3Data_KL(), model.MA8Data_KL()};

    // Index 8 and index -1 fall outside the eight price averages and change nothing.
    model.calculateMADataWithIndex(8, 5);
    model.calculateMADataWithIndex(-1, 5);
    EXPECT_EQ((std::vector{model.MA1Data_KL(), model.MA2Data_KL(), model.MA3Data_KL(), model.MA8Data_KL()}), before);

    // The period may be given as text: "20" for index 1 rebuilds only the second average, with
    // points from bar 19 to bar 24.
    model.calculateMADataWithIndex(1, QStringLiteral("20"));
    EXPECT_EQ(xs(model.MA2Data_KL()), (std::vector<std::int64_t>{19, 20, 21, 22, 23, 24}));
    EXPECT_EQ(model.MA1Data_KL(), before[0]);
    EXPECT_EQ(model.MA3Data_KL(), before[2]);

    // Index 0 with 3.0 days makes the first volume average start at bar 2; index 5 is past the
    // five volume averages and changes nothing.
    model.calculateVOLMADataWithIndex(0, 3.0);
    EXPECT_EQ(xs(model.VOLMA1Data()).front(), 2);
    const auto volumeLines = std::vector{model.VOLMA1Data(), model.VOLMA5Data()};
    model.calculateVOLMADataWithIndex(5, 3);
    EXPECT_EQ((std::vector{model.VOLMA1Data(), model.VOLMA5Data()}), volumeLines);
}

TEST(KLineViewModel, ResettingTheSettingsRecomputesEveryAverage)
{
    Stores stores;
    KLineViewModel model = stores.loaded(reply(days({10, 11, 12})));
    EXPECT_EQ(xs(model.MA1Data_KL()), std::vector<std::int64_t>{});  // 5 days over 3 bars
    stores.setPriceDays({2, 2, 2, 2, 2, 2, 2, 4});
    stores.setVolumeDays({3, 3, 3, 3, 3});
    // Recomputing re-reads the saved periods: two days starts at bar 1, four days is too long for
    // three bars, and three days for the fifth volume average gives one point at bar 2.
    model.calculateMAData();
    model.calculateVOLMAData();
    EXPECT_EQ(xs(model.MA1Data_KL()), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(model.MA8Data_KL(), Series());
    EXPECT_EQ(xs(model.VOLMA5Data()), (std::vector<std::int64_t>{2}));
}

TEST(KLineViewModel, BarValuesAsTextAndExtremes)
{
    Stores stores;
    const KLineViewModel model = stores.loaded(reply({{20240301, 10, 10, 9, 10.25, 0, 0, 0},
                                               {20240302, 10, 12, 8, 11, 0, 0, 0},
                                               {20240303, 11, 11, 9.5, 10, 0, 0, 0}}));
    // Field 4 is the close and field 0 the time; values are written without trailing zeros, as in
    // "10.25" and "11".
    EXPECT_EQ(model.ohlcWithXPoint(0, 4), "10.25");
    EXPECT_EQ(model.ohlcWithXPoint(0, 0), "20240301");
    // Index -1 and index 3 both fall outside the three bars and read the newest bar: its high of
    // 11 and its low of 9.5.
    EXPECT_EQ(model.ohlcWithXPoint(-1, 2), "11");
    EXPECT_EQ(model.ohlcWithXPoint(3, 3), "9.5");
    // Over all three bars the highest high is 12 and the lowest low is 8.
    EXPECT_EQ(model.getExtremumValue(0, 3, 2, 1), 12);
    EXPECT_EQ(model.getExtremumValue(0, 3, 3, 0), 8);
    EXPECT_EQ(model.getExtremumValue(2, 5, 3, 0), 9.5);  // past the end reads the newest
}

TEST(KLineViewModel, SamplingKeepsTheNewestBar)
{
    Stores stores;
    struct Case
    {
        int step;
        std::vector<double> closes;
    };
    // With step s the sample takes bars s - 1, 2s - 1 and so on, then adds the newest if it was
    // not taken: step 2 takes bars 1 and 3 and then 4, step 9 takes only bar 4; steps 0 and 1 keep
    // every bar.
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5}},
        {1, {1, 2, 3, 4, 5}},
        {2, {2, 4, 5}},
        {3, {3, 5}},
        {5, {5}},
        {9, {5}},
    };
    for (const Case& c : cases) {
        KLineViewModel model = stores.loaded(reply(days({1, 2, 3, 4, 5})));
        model.accumulateWithStepSize(c.step);
        EXPECT_EQ(closes(model), c.closes) << c.step;
        // x_length_KL follows the sampled bars, while getTotalDataCount still counts all five
        // stored records.
        EXPECT_EQ(model.x_length_KL(), double(c.closes.size()) - 1) << c.step;
        EXPECT_EQ(model.getTotalDataCount(), 5) << c.step;
    }
}

TEST(KLineViewModel, ReadsTheDateInShanghaiWhateverTheMachinesZone)
{
    // The machine zone is set to New York for the test, where 20:00 UTC is still 4 March, so a
    // reading in local time would give 20240304.
    const ScopedTimeZone newYork("America/New_York");
    // 20:00 UTC on 4 March is 04:00 on 5 March in Shanghai.
    const double seconds = double(QDateTime(QDate(2024, 3, 4), QTime(20, 0), QTimeZone::utc()).toSecsSinceEpoch());
    EXPECT_EQ(KLineViewModel::getDateFromDoubleNumber(seconds), 20240305);
    // Eight hours and one second earlier is 19:59:59 on 4 March in Shanghai; a NaN input gives 0.
    EXPECT_EQ(KLineViewModel::getDateFromDoubleNumber(seconds - 8 * 3600 - 1), 20240304);
    EXPECT_EQ(KLineViewModel::getDateFromDoubleNumber(std::nan("")), 0);
}
