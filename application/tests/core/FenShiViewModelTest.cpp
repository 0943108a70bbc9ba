#include "GUI_Layer/Drawing/FenShiViewModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "GUI_Layer/Drawing/FenShiTimeAxis.h"

#include "ScopedTimeZone.h"
#include "quote/IntradayReplyBuilder.h"
#include "quote/MinutePushBuilder.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTimeZone>

#include <cmath>

// Every test reads the machine's zone as UTC: a market time read in the system zone fails.
namespace {
namespace Id = QuoteDataTypeIds;
using Day = IntradayReplyBuilder;

double secondsAt(const char* zone, int year, int month, int day, int hour, int minute)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(zone)).toSecsSinceEpoch());
}

// An instant of Monday 4 March 2024, Shanghai time.
double shanghai(int hour, int minute)
{
    return secondsAt("Asia/Shanghai", 2024, 3, 4, hour, minute);
}

std::vector<double> ys(const FenShiViewModel::Series& series)
{
    std::vector<double> values;
    for (const CurvePoint& point : series)
        values.push_back(point.y);
    return values;
}

void expectNear(const FenShiViewModel::Series& series, const std::vector<double>& expected)
{
    ASSERT_EQ(series.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(series[i].y, expected[i], 1e-9) << i;
}

std::vector<std::int64_t> xs(const FenShiViewModel::Series& series)
{
    std::vector<std::int64_t> values;
    for (const CurvePoint& point : series)
        values.push_back(point.x);
    return values;
}

// "HH:mm price volume amount [lead]" of the records from `from` on.
QStringList describe(const FenShiViewModel& model, int from)
{
    QStringList texts;
    const QList<QuoteRecord>& records = model.dataModel()->arrBody();
    for (qsizetype i = from; i < records.size(); ++i) {
        const QuoteRecord& r = records[i];
        QString text = FenShiTimeAxis::minuteTextOf(*r.get(Id::Time));
        for (std::uint32_t id : {Id::LatestPrice, Id::Volume, Id::Amount, Id::IndexLeadLine}) {
            if (const QuoteValue* value = r.get(id))
                text += QLatin1Char(' ') + QString::number(value->toDouble());
        }
        texts.append(text);
    }
    return texts;
}

FenShiViewModel modelOf(const char* market, const PCDBFileDataModel& reply)
{
    FenShiViewModel model;
    model.setMarket(QString::fromLatin1(market));
    model.initDataModel(reply);
    return model;
}

// Six A-share minutes from 09:30: price 10, cumulative volume 1000 + 100 i, amount 10000 + 1000 i.
PCDBFileDataModel morning()
{
    return Day().previousClose(10).aShareAxis().minutes(9, 30, 6, 10, 1000, 10000, 100, 1000).build();
}
}

TEST(FenShiViewModel, StartsEmpty)
{
    const ScopedTimeZone utc("UTC");
    const FenShiViewModel model;
    ASSERT_NE(model.dataModel(), nullptr);
    EXPECT_TRUE(model.dataModel()->arrBody().isEmpty());
    EXPECT_EQ(model.market(), "");
    EXPECT_EQ(model.currentStockType(), 0);
    EXPECT_TRUE(model.realTimeLineDataIsRequired());
    EXPECT_TRUE(model.volumeDataIsRequired());
    EXPECT_FALSE(model.liangBiDataIsRequired());
    EXPECT_FALSE(model.MACDDataIsRequired());
    EXPECT_EQ(model.totalCount(), 0);
}

TEST(FenShiViewModel, MarketSetsTheFamilyAndAnEmptyOneIsIgnored)
{
    FenShiViewModel model;
    model.setMarket("UHKM");
    EXPECT_EQ(model.currentStockType(), 4);
    model.setMarket("");
    EXPECT_EQ(model.market(), "UHKM");
    EXPECT_EQ(model.currentStockType(), 4);
}

TEST(FenShiViewModel, PriceAndAmountOnTheTradingTimeAxis)
{
    const ScopedTimeZone utc("UTC");
    const FenShiViewModel model = modelOf("USHA", Day()
                                                      .previousClose(10)
                                                      .aShareAxis()
                                                      .minute(9, 30, 10.1, 100, 1010)
                                                      .minute(11, 30, QuoteDataTypeIds::NoValue, 200, QuoteDataTypeIds::NoValue)
                                                      .minute(13, 0, 10.2, 300, 3050)
                                                      .build());
    ASSERT_EQ(model.timeArray_HHmm().size(), 242);
    EXPECT_EQ(model.timesMArray_FS(), (QStringList{"09:30", "11:30", "13:00"}));
    EXPECT_EQ(xs(model.fenShiCurveData_FS()), (std::vector<std::int64_t>{0, 120, 121}));
    // A missing price or amount stands at the base price.
    EXPECT_EQ(ys(model.fenShiCurveData_FS()), (std::vector<double>{10.1, 10, 10.2}));
    EXPECT_EQ(ys(model.moneyCurveData_FS()), (std::vector<double>{1010, 10, 3050}));
    EXPECT_EQ(model.fenShiCurveData_FS()[2].time, "13:00");
    EXPECT_EQ(model.moneyCurveData_FS()[1].time, "11:30");
    EXPECT_EQ(model.totalCount(), 3);
    EXPECT_EQ(model.y_lastClose_FS(), 10);
    EXPECT_EQ(model.timeAxis_FS(), model.timexias_FS());
    EXPECT_EQ(model.timeAxis_FS().size(), 4);
    EXPECT_EQ(model.fenShiLinePriceWithXPoint(2), "10.2");
    EXPECT_EQ(model.fenShiLinePriceWithXPoint(3), std::nullopt);
    EXPECT_EQ(model.fenShiLinePriceWithXPoint(-1), std::nullopt);
}

TEST(FenShiViewModel, AxisFromTheRecordsWhenTheReplyHasNone)
{
    const ScopedTimeZone utc("UTC");
    const FenShiViewModel model = modelOf("USHA", Day()
                                                      .previousClose(10)
                                                      .minutes(9, 30, 121, 10, 100, 1000)
                                                      .minutes(13, 0, 121, 10, 100, 1000)
                                                      .build());
    EXPECT_EQ(model.timexias_FS(), (QList<int>{Day::packedTime(2024, 3, 4, 9, 30), Day::packedTime(2024, 3, 4, 11, 30),
                                               Day::packedTime(2024, 3, 4, 13, 0), Day::packedTime(2024, 3, 4, 15, 0)}));
    EXPECT_EQ(model.timeArray_HHmm().size(), 242);
    EXPECT_EQ(model.fenShiCurveData_FS()[121].x, 121);

    // A minute off the axis gets the not-found position.
    const FenShiViewModel offAxis = modelOf("USHA", Day().axis({Day::packedTime(2024, 3, 4, 9, 30), Day::packedTime(2024, 3, 4, 9, 31)})
                                                          .minute(9, 45, 10, 100, 1000)
                                                          .build());
    EXPECT_EQ(offAxis.fenShiCurveData_FS()[0].x, FenShiViewModel::NotFound);
}

TEST(FenShiViewModel, PriceRangeIsCentredOnTheBase)
{
    const ScopedTimeZone utc("UTC");
    struct Case
    {
        const char* name;
        const char* market;
        double previousClose;
        double preSettlement;
        std::vector<double> prices;
        double min, max;
    };
    const Case cases[] = {
        {"upper side farther", "URFI", 10, 0, {9.90, 10.30, 10.00}, 9.70, 10.30},
        {"lower side farther", "URFI", 10, 0, {10.10, 9.80}, 9.80, 10.20},
        {"flat at the base", "URFI", 10, 0, {10.00, 10.00}, 10.00, 10.00},
        {"flat above the base", "URFI", 10, 0, {10.10, 10.10}, 9.90, 10.10},
        {"flat below the base", "URFI", 10, 0, {9.90}, 9.90, 10.10},
        {"equal distances", "URFI", 10, 0, {9.90, 10.10}, 9.90, 10.10},
        {"index futures on the pre-settlement", "UIFF", 3000, 3100, {3090, 3120}, 3080, 3120},
        {"index futures before the pre-settlement is known", "UIFF", 3000, 0, {3090, 3120}, 2880, 3120},
    };
    for (const Case& c : cases) {
        Day day;
        day.previousClose(c.previousClose).aShareAxis();
        for (std::size_t i = 0; i < c.prices.size(); ++i)
            day.minute(9, 30 + int(i), c.prices[i], 100, c.prices[i] * 100);
        FenShiViewModel model;
        model.setMarket(QString::fromLatin1(c.market));
        model.setGuZhiQiHuoZuoJie(c.preSettlement);
        model.initDataModel(day.build());
        EXPECT_NEAR(model.y_price_min_FS(), c.min, 1e-9) << c.name;
        EXPECT_NEAR(model.y_price_max_FS(), c.max, 1e-9) << c.name;
        EXPECT_EQ(model.lastClose(), c.preSettlement != 0 ? c.preSettlement : c.previousClose) << c.name;
    }
}

TEST(FenShiViewModel, MissingPreviousCloseIsABaseOfZero)
{
    const ScopedTimeZone utc("UTC");
    EXPECT_EQ(modelOf("USHA", Day().previousClose(QuoteDataTypeIds::NoValue).minute(9, 30, 10, 100, 1000).build()).lastClose(), 0);
    EXPECT_EQ(modelOf("USHA", Day().minute(9, 30, 10, 100, 1000).build()).lastClose(), 0);
}

TEST(FenShiViewModel, AverageLineByFamily)
{
    const ScopedTimeZone utc("UTC");
    struct Case
    {
        const char* name;
        const char* market;
        std::vector<double> prices, volumes, amounts;
        std::vector<double> average;
    };
    const Case cases[] = {
        {"A shares: amount over volume", "USHA", {10, 10, 10, 10}, {100, 0, QuoteDataTypeIds::NoValue, 300}, {990, 990, 1500, QuoteDataTypeIds::NoValue},
         {9.9, 10, 10, 10}},
        {"funds as A shares", "USHJ", {10}, {200}, {2100}, {10.5}},
        {"volume-weighted", "UHKM", {10, 11}, {100, 300}, {0, 0}, {10, 3200.0 / 300}},
        // A missing volume counts as 0 (its minute takes back the volume before); nothing is
        // subtracted after it.
        {"missing volume and price", "UNQS", {10, QuoteDataTypeIds::NoValue, 12}, {100, QuoteDataTypeIds::NoValue, 300}, {0, 0, 0},
         {10, 10, 12}},
        {"sector index: none", "URFI", {10, 11}, {100, 300}, {1000, 3000}, {}},
    };
    for (const Case& c : cases) {
        Day day;
        day.previousClose(10).aShareAxis();
        for (std::size_t i = 0; i < c.prices.size(); ++i)
            day.minute(9, 30 + int(i), c.prices[i], c.volumes[i], c.amounts[i]);
        const FenShiViewModel model = modelOf(c.market, day.build());
        const std::vector<double> average = ys(model.averageCurveData_FS());
        ASSERT_EQ(average.size(), c.average.size()) << c.name;
        for (std::size_t i = 0; i < average.size(); ++i)
            EXPECT_DOUBLE_EQ(average[i], c.average[i]) << c.name << " " << i;
        if (!average.empty()) {
            EXPECT_EQ(model.averageCurveData_FS().back().x, std::int64_t(average.size() - 1)) << c.name;
        }
    }
}

TEST(FenShiViewModel, AverageWidensThePriceRangeThenCentresIt)
{
    const ScopedTimeZone utc("UTC");
    const FenShiViewModel model = modelOf("USHA", Day()
                                                      .previousClose(10)
                                                      .aShareAxis()
                                                      .minute(9, 30, 10.0, 100, 950)
                                                      .minute(9, 31, 10.1, 200, 1900)
                                                      .build());
    EXPECT_DOUBLE_EQ(model.y_price_min_FS(), 9.5);
    EXPECT_DOUBLE_EQ(model.y_price_max_FS(), 10.5);
}

TEST(FenShiViewModel, IndexLeadLine)
{
    const ScopedTimeZone utc("UTC");
    const FenShiViewModel lead = modelOf("USHI", Day()
                                                     .previousClose(3000)
                                                     .aShareAxis()
                                                     .minute(9, 30, 3010, 100, 1000)
                                                     .lead(150)
                                                     .minute(9, 31, 3020, 200, 2000)
                                                     .lead(-100)
                                                     .minute(9, 32, 3030, 300, 3000)
                                                     .lead(12000)
                                                     .minute(9, 33, 3040, 400, 4000)
                                                     .lead(200)
                                                     .build());
    // 1/10000 units from the base; the line ends before a lead beyond 100 %.
    expectNear(lead.averageCurveData_FS(), {3045, 2970});
    EXPECT_EQ(xs(lead.averageCurveData_FS()), (std::vector<std::int64_t>{0, 1}));
    // Prices 3010 to 3040 give 2960 to 3040; the lead widens it to 3045, centred again.
    EXPECT_NEAR(lead.y_price_min_FS(), 2955, 1e-9);
    EXPECT_NEAR(lead.y_price_max_FS(), 3045, 1e-9);

    const FenShiViewModel flat = modelOf("USZI", Day().previousClose(3000).aShareAxis().minutes(9, 30, 3, 3010, 100, 1000).build());
    EXPECT_EQ(ys(flat.averageCurveData_FS()), (std::vector<double>{3000, 3000, 3000}));

    const FenShiViewModel noBase = modelOf("USHI", Day().aShareAxis().minute(9, 30, 3010, 100, 1000).lead(150).build());
    EXPECT_TRUE(noBase.averageCurveData_FS().empty());
}

TEST(FenShiViewModel, AllMissingLeadsKeepThePreviousLineAndRange)
{
    const ScopedTimeZone utc("UTC");
    FenShiViewModel model = modelOf("USHI", Day().previousClose(3000).aShareAxis().minute(9, 30, 3000, 100, 1000).lead(300).build());
    expectNear(model.averageCurveData_FS(), {3090});

    model.initDataModel(Day()
                            .previousClose(3000)
                            .aShareAxis()
                            .minute(9, 30, 3010, 100, 1000)
                            .lead(-1)
                            .minute(9, 31, 2995, 200, 2000)
                            .lead(-1)
                            .build());
    expectNear(model.averageCurveData_FS(), {3090});
    // The price step alone: 2995 to 3010 centred on 3000.
    EXPECT_DOUBLE_EQ(model.y_price_min_FS(), 2990);
    EXPECT_DOUBLE_EQ(model.y_price_max_FS(), 3010);
}

TEST(FenShiViewModel, SectorIndexHasNoAverageAfterClearing)
{
    const ScopedTimeZone utc("UTC");
    FenShiViewModel model = modelOf("USHA", morning());
    ASSERT_FALSE(model.averageCurveData_FS().empty());
    model.setMarket("URFI");
    model.clearCacheData();
    model.initDataModel(morning());
    EXPECT_TRUE(model.averageCurveData_FS().empty());
    EXPECT_EQ(model.fenShiCurveData_FS().size(), 6u);
}

TEST(FenShiViewModel, VolumeBarsInTheMarketsUnit)
{
    const ScopedTimeZone utc("UTC");
    struct Case
    {
        const char* market;
        std::vector<double> bars;
        double max;
    };
    const Case cases[] = {
        {"USHA", {10, 5, 0, 11, -26}, 11},
        {"UHKM", {1000, 500, 0, 1100, -2600}, 1100},
    };
    for (const Case& c : cases) {
        const FenShiViewModel model = modelOf(c.market, Day()
                                                            .previousClose(10)
                                                            .aShareAxis()
                                                            .minute(9, 30, 10, 1000, 1)
                                                            .minute(9, 31, 10, 1500, 1)
                                                            .minute(9, 32, 10, 1500, 1)
                                                            .minute(9, 33, 10, 2600, 1)
                                                            .minute(9, 34, 10, QuoteDataTypeIds::NoValue, 1)
                                                            .build());
        EXPECT_EQ(ys(model.volumeCurveData_FS()), c.bars) << c.market;
        EXPECT_EQ(xs(model.volumeCurveData_FS()), (std::vector<std::int64_t>{0, 1, 2, 3, 4})) << c.market;
        EXPECT_EQ(model.y_volume_max_FS(), c.max) << c.market;
    }
}

TEST(FenShiViewModel, VolumeRatio)
{
    const ScopedTimeZone utc("UTC");
    // 1,210,000 over five days of 242 minutes: 1000 a minute.
    Day day;
    day.previousClose(10).aShareAxis().minutes(9, 30, 9, 10, 1000, 10000);
    day.minute(9, 39, 10, 20000, 200000).minute(9, 40, 10, QuoteDataTypeIds::NoValue, 1).minute(9, 41, 10, 1200, 1);
    FenShiViewModel model;
    model.setMarket("USHA");
    model.setFiveDayTotalVol(1210000);
    model.initDataModel(day.build());
    model.setLiangBiDataIsRequired(true);
    const FenShiViewModel::Series& ratio = model.liangBiCurveData_FS();
    // The minute without volume has no ratio and stays out of the range.
    ASSERT_EQ(ratio.size(), 11u);
    EXPECT_EQ(ratio[0].x, 0);
    EXPECT_DOUBLE_EQ(ratio[0].y, 1.0);
    EXPECT_DOUBLE_EQ(ratio[9].y, 2.0);
    EXPECT_EQ(ratio[10].x, 11);
    EXPECT_DOUBLE_EQ(ratio[10].y, 0.1);
    EXPECT_DOUBLE_EQ(model.y_liangbi_max_FS(), 2.0);
    EXPECT_DOUBLE_EQ(model.y_liangbi_min_FS(), 0.1);

    FenShiViewModel noHistory = modelOf("USHA", morning());
    noHistory.setLiangBiDataIsRequired(true);
    EXPECT_TRUE(noHistory.liangBiCurveData_FS().empty());
    EXPECT_EQ(noHistory.y_liangbi_max_FS(), 0);
    EXPECT_EQ(noHistory.y_liangbi_min_FS(), 0);

    FenShiViewModel noAxis;
    noAxis.setMarket("USHA");
    noAxis.setFiveDayTotalVol(1210000);
    noAxis.setLiangBiDataIsRequired(true);
    noAxis.initDataModel(Day().axis({Day::packedTime(2024, 3, 4, 9, 30)}).minutes(9, 30, 3, 10, 1000, 10000, 5000).build());
    EXPECT_EQ(ys(noAxis.liangBiCurveData_FS()), (std::vector<double>{1.0, 1.0, 1.0}));
}

TEST(FenShiViewModel, IndicatorFlagComputesWhenTurnedOnOnly)
{
    const ScopedTimeZone utc("UTC");
    FenShiViewModel model = modelOf("USHA", morning());
    model.setLiangBiDataIsRequired(true);
    ASSERT_TRUE(model.liangBiCurveData_FS().empty());
    model.setFiveDayTotalVol(1210000);
    model.setLiangBiDataIsRequired(true);
    EXPECT_TRUE(model.liangBiCurveData_FS().empty());
    model.setLiangBiDataIsRequired(false);
    EXPECT_TRUE(model.liangBiCurveData_FS().empty());
    model.setLiangBiDataIsRequired(true);
    EXPECT_EQ(model.liangBiCurveData_FS().size(), 6u);

    EXPECT_TRUE(model.MACD_DIFF_Data().empty());
    model.setMACDDataIsRequired(true);
    EXPECT_EQ(model.MACD_DIFF_Data().size(), 6u);
}

TEST(FenShiViewModel, MACDStartsAtZero)
{
    const ScopedTimeZone utc("UTC");
    FenShiViewModel model = modelOf("USHA", Day().previousClose(10).aShareAxis().minute(9, 30, 10, 100, 1000).minute(9, 31, 11, 200, 2100).build());
    model.setMACDDataIsRequired(true);
    ASSERT_EQ(model.MACD_DIFF_Data().size(), 2u);
    for (const auto* series : {&model.MACD_DIFF_Data(), &model.MACD_DEA_Data(), &model.MACD_MACD_Data()}) {
        EXPECT_EQ(series->front().x, 0);
        EXPECT_EQ(series->front().y, 0);
        EXPECT_EQ(series->back().x, 1);
    }
    const double diff = (22 + 110) / 13.0 - (22 + 250) / 27.0;
    const double dea = (diff + diff) / 10.0;
    EXPECT_DOUBLE_EQ(model.MACD_DIFF_Data()[1].y, diff);
    EXPECT_DOUBLE_EQ(model.MACD_DEA_Data()[1].y, dea);
    EXPECT_DOUBLE_EQ(model.MACD_MACD_Data()[1].y, (diff - dea) * 2);
}

TEST(FenShiViewModel, ClearingKeepsRangesBaseAxisAndViewValues)
{
    const ScopedTimeZone utc("UTC");
    FenShiViewModel model;
    model.setMarket("USHA");
    model.setFiveDayTotalVol(1210000);
    model.setMACDDataIsRequired(true);
    model.initDataModel(morning());
    model.setLiangBiDataIsRequired(true);
    const double max = model.y_price_max_FS();
    const double volumeMax = model.y_volume_max_FS();
    model.clearCacheData();

    EXPECT_EQ(model.dataModel(), nullptr);
    EXPECT_TRUE(model.fenShiCurveData_FS().empty());
    EXPECT_TRUE(model.averageCurveData_FS().empty());
    EXPECT_TRUE(model.volumeCurveData_FS().empty());
    EXPECT_TRUE(model.moneyCurveData_FS().empty());
    EXPECT_TRUE(model.liangBiCurveData_FS().empty());
    EXPECT_TRUE(model.MACD_DIFF_Data().empty());
    EXPECT_TRUE(model.MACD_DEA_Data().empty());
    EXPECT_TRUE(model.MACD_MACD_Data().empty());
    EXPECT_TRUE(model.timeArray_HHmm().isEmpty());
    EXPECT_EQ(model.y_price_max_FS(), max);
    EXPECT_EQ(model.y_volume_max_FS(), volumeMax);
    EXPECT_EQ(model.lastClose(), 10);
    EXPECT_EQ(model.timeAxis_FS().size(), 4);
    EXPECT_EQ(model.totalCount(), 6);
    EXPECT_EQ(model.fiveDayTotalVol(), 1210000);

    // Nothing left to read: no price, no MACD, no merge.
    EXPECT_EQ(model.fenShiLinePriceWithXPoint(0), std::nullopt);
    model.setMACDDataIsRequired(false);
    model.setMACDDataIsRequired(true);
    EXPECT_TRUE(model.MACD_DIFF_Data().empty());
    model.updateDataModel(MinutePushBuilder(shanghai(9, 36)).price(10).volume(2000).amount(20000).build());
    EXPECT_EQ(model.dataModel(), nullptr);
}

TEST(FenShiViewModel, PassWithoutRecords)
{
    const ScopedTimeZone utc("UTC");
    FenShiViewModel model;
    model.setMarket("USHA");
    model.setFiveDayTotalVol(1210000);
    model.setLiangBiDataIsRequired(true);
    model.initDataModel(morning());
    const double min = model.y_price_min_FS();
    model.initDataModel(Day().previousClose(10).aShareAxis().build());
    EXPECT_TRUE(model.fenShiCurveData_FS().empty());
    EXPECT_TRUE(model.volumeCurveData_FS().empty());
    EXPECT_TRUE(model.liangBiCurveData_FS().empty());
    EXPECT_EQ(model.y_price_min_FS(), min);
    EXPECT_EQ(model.y_volume_max_FS(), 0);
    EXPECT_EQ(model.y_liangbi_max_FS(), 0);
}

TEST(FenShiViewModel, MergesPushedMinutes)
{
    const ScopedTimeZone utc("UTC");
    struct Case
    {
        const char* name;
        double seconds;
        std::optional<double> price, volume, amount;
        QStringList tail;  // records from the stored last minute (09:35) on
    };
    const QStringList unchanged{"09:35 10 1500 15000"};
    const Case cases[] = {
        {"same minute replaces", shanghai(9, 35), 10.5, 1600, 16000, {"09:35 10.5 1600 16000"}},
        {"next minute appends", shanghai(9, 36), 10.5, 1600, 16000, {"09:35 10 1500 15000", "09:36 10.5 1600 16000"}},
        {"skipped minute filled", shanghai(9, 37), 10.5, 1600, 16000,
         {"09:35 10 1500 15000", "09:36 10 1500 15000", "09:37 10.5 1600 16000"}},
        {"seconds within the minute", shanghai(9, 36) + 59, 10.5, 1600, 16000, {"09:35 10 1500 15000", "09:36 10.5 1600 16000"}},
        {"smaller volume keeps the stored", shanghai(9, 36), 10.5, 1400, 16000, {"09:35 10 1500 15000", "09:36 10 1500 15000"}},
        {"zero volume keeps the stored", shanghai(9, 36), 10.5, 0, 16000, {"09:35 10 1500 15000", "09:36 10 1500 15000"}},
        {"smaller amount keeps the stored", shanghai(9, 36), 10.5, 1600, 14000, {"09:35 10 1500 15000", "09:36 10 1500 15000"}},
        {"zero amount keeps the stored", shanghai(9, 36), 10.5, 1600, 0, {"09:35 10 1500 15000", "09:36 10 1500 15000"}},
        {"no volume keeps the stored", shanghai(9, 36), 10.5, std::nullopt, 16000, {"09:35 10 1500 15000", "09:36 10 1500 15000"}},
        {"outside hours", shanghai(12, 0), 10.5, 1600, 16000, unchanged},
        {"before the open", shanghai(9, 25), 10.5, 1600, 16000, unchanged},
        {"earlier minute", shanghai(9, 34), 10.5, 1600, 16000, unchanged},
        {"next day's open", secondsAt("Asia/Shanghai", 2024, 3, 5, 9, 30), 10.5, 1600, 16000, unchanged},
        {"missing price mark", shanghai(9, 36), QuoteDataTypeIds::NoValue, 1600, 16000, unchanged},
        {"missing volume mark", shanghai(9, 36), 10.5, QuoteDataTypeIds::NoValue, 16000, unchanged},
        {"missing amount mark", shanghai(9, 36), 10.5, 1600, QuoteDataTypeIds::NoValue, unchanged},
        {"no price", shanghai(9, 36), std::nullopt, 1600, 16000, unchanged},
        {"no time", 0, 10.5, 1600, 16000, unchanged},
        {"time that is no instant", NAN, 10.5, 1600, 16000, unchanged},
    };
    for (const Case& c : cases) {
        FenShiViewModel model = modelOf("USHA", morning());
        MinutePushBuilder push(c.seconds);
        if (c.price)
            push.price(*c.price);
        if (c.volume)
            push.volume(*c.volume);
        if (c.amount)
            push.amount(*c.amount);
        model.updateDataModel(push.build());
        EXPECT_EQ(describe(model, 5), c.tail) << c.name;
        EXPECT_EQ(model.dataModel()->recordSum(), model.dataModel()->arrBody().size()) << c.name;
        EXPECT_EQ(std::size_t(model.totalCount()), std::size_t(model.dataModel()->arrBody().size())) << c.name;
    }
}

TEST(FenShiViewModel, MergedMinutesRunTheWholePass)
{
    const ScopedTimeZone utc("UTC");
    FenShiViewModel model = modelOf("USHA", morning());
    model.setMACDDataIsRequired(true);
    model.updateDataModel(MinutePushBuilder(shanghai(9, 38)).price(10.4).volume(2000).amount(20600).build());
    EXPECT_EQ(model.timesMArray_FS().mid(5), (QStringList{"09:35", "09:36", "09:37", "09:38"}));
    EXPECT_EQ(xs(model.fenShiCurveData_FS()).back(), 8);
    EXPECT_EQ(ys(model.fenShiCurveData_FS()).back(), 10.4);
    EXPECT_EQ(ys(model.volumeCurveData_FS()), (std::vector<double>{10, 1, 1, 1, 1, 1, 0, 0, 5}));
    EXPECT_EQ(model.MACD_DIFF_Data().size(), 9u);
    // The indicator not required keeps its last values.
    model.setMACDDataIsRequired(false);
    model.setFiveDayTotalVol(1210000);
    model.setLiangBiDataIsRequired(true);
    model.updateDataModel(MinutePushBuilder(shanghai(9, 39)).price(10.5).volume(2100).amount(21650).build());
    EXPECT_EQ(model.liangBiCurveData_FS().size(), 10u);
    EXPECT_EQ(model.MACD_DIFF_Data().size(), 9u);
}

TEST(FenShiViewModel, PushAfterTheMiddayBreak)
{
    const ScopedTimeZone utc("UTC");
    FenShiViewModel model = modelOf("USHA", Day().previousClose(10).aShareAxis().minutes(11, 28, 3, 10, 1000, 10000, 100, 1000).build());
    model.updateDataModel(MinutePushBuilder(shanghai(13, 1)).price(10.2).volume(1300).amount(13000).build());
    EXPECT_EQ(describe(model, 2), (QStringList{"11:30 10 1200 12000", "13:00 10 1200 12000", "13:01 10.2 1300 13000"}));
    // The filler's minute text is its minute on the next pass.
    EXPECT_EQ(model.timesMArray_FS().mid(2), (QStringList{"11:30", "13:00", "13:01"}));
    EXPECT_EQ(xs(model.fenShiCurveData_FS()).back(), 122);
}

TEST(FenShiViewModel, AxisBuiltFromTheRecordsEndsAtTheLastRecord)
{
    const ScopedTimeZone utc("UTC");
    FenShiViewModel model = modelOf("USHA", Day().previousClose(10).minutes(9, 30, 10, 10, 1000, 10000, 100, 1000).build());
    ASSERT_EQ(model.timeArray_HHmm().size(), 10);
    // The axis ends at the last record: a later minute is off it.
    model.updateDataModel(MinutePushBuilder(shanghai(9, 45)).price(10).volume(3000).amount(30000).build());
    EXPECT_EQ(model.dataModel()->arrBody().size(), 10);
    model.updateDataModel(MinutePushBuilder(shanghai(9, 39)).price(10.3).volume(3000).amount(30000).build());
    EXPECT_EQ(model.timeArray_HHmm().size(), 10);
    EXPECT_EQ(model.timesMArray_FS().last(), "09:39");
}

TEST(FenShiViewModel, LeadOfAPush)
{
    const ScopedTimeZone utc("UTC");
    struct Case
    {
        const char* name;
        const char* market;
        std::optional<qint32> lead;
        QStringList tail;
    };
    const Case cases[] = {
        {"stock with lead", "USHA", 150, {"09:35 10 1500 15000", "09:36 10.5 1600 16000 150"}},
        {"stock without field 40", "USHA", std::nullopt, {"09:35 10 1500 15000", "09:36 10.5 1600 16000"}},
        {"stock with the mark", "USHA", -1, {"09:35 10 1500 15000", "09:36 10.5 1600 16000"}},
        {"index with lead", "USHI", 150, {"09:35 10 1500 15000", "09:36 10.5 1600 16000 150"}},
        {"index without field 40", "USHI", std::nullopt, {"09:35 10 1500 15000"}},
        {"index with the mark", "USHI", -1, {"09:35 10 1500 15000", "09:36 10.5 1600 16000"}},
    };
    for (const Case& c : cases) {
        FenShiViewModel model = modelOf(c.market, morning());
        MinutePushBuilder push(shanghai(9, 36));
        push.price(10.5).volume(1600).amount(16000);
        if (c.lead)
            push.lead(*c.lead);
        model.updateDataModel(push.build());
        EXPECT_EQ(describe(model, 5), c.tail) << c.name;
    }
}

TEST(FenShiViewModel, MergeOfAFillerNeedsTheStoredValues)
{
    const ScopedTimeZone utc("UTC");
    FenShiViewModel model = modelOf("USHA", morning());
    PCDBFileDataModel stored = *model.dataModel();
    QList<QuoteRecord> records = stored.arrBody();
    records.last().erase(Id::LatestPrice);
    stored.setArrBody(records);
    model.initDataModel(stored);

    // Two minutes on would need a filler of the stored price: nothing is merged.
    model.updateDataModel(MinutePushBuilder(shanghai(9, 37)).price(10.5).volume(1600).amount(16000).build());
    EXPECT_EQ(describe(model, 5), (QStringList{"09:35 1500 15000"}));
    EXPECT_EQ(model.totalCount(), 5);
    // The next minute needs none.
    model.updateDataModel(MinutePushBuilder(shanghai(9, 36)).price(10.5).volume(1600).amount(16000).build());
    EXPECT_EQ(describe(model, 5), (QStringList{"09:35 1500 15000", "09:36 10.5 1600 16000"}));
}

TEST(FenShiViewModel, MergeCountsTheRecordsItHolds)
{
    const ScopedTimeZone utc("UTC");
    PCDBFileDataModel reply = morning();
    reply.setRecordSum(999);
    FenShiViewModel model = modelOf("USHA", reply);
    model.updateDataModel(MinutePushBuilder(shanghai(9, 36)).price(10.5).volume(1600).amount(16000).build());
    EXPECT_EQ(model.dataModel()->recordSum(), 7);

    reply.setRecordSum(0);
    model.initDataModel(reply);
    model.updateDataModel(MinutePushBuilder(shanghai(9, 35)).price(10.5).volume(1600).amount(16000).build());
    EXPECT_EQ(model.dataModel()->recordSum(), 6);
    EXPECT_EQ(describe(model, 5), (QStringList{"09:35 10.5 1600 16000"}));

    FenShiViewModel empty = modelOf("USHA", Day().previousClose(10).aShareAxis().build());
    empty.updateDataModel(MinutePushBuilder(shanghai(9, 35)).price(10.5).volume(1600).amount(16000).build());
    EXPECT_TRUE(empty.dataModel()->arrBody().isEmpty());
}

TEST(FenShiViewModel, MarketTimesWhateverTheMachinesZone)
{
    const double push = shanghai(9, 31);
    const double summer = secondsAt("UTC", 2024, 7, 1, 14, 0);  // 10:00 in New York (EDT)
    const double winter = secondsAt("UTC", 2024, 1, 15, 15, 0);  // 10:00 in New York (EST)
    for (const char* zone : {"UTC", "Asia/Shanghai", "America/Los_Angeles"}) {
        const ScopedTimeZone machine(zone);
        FenShiViewModel model;
        model.setMarket("USHA");
        EXPECT_EQ(model.getHHmmDateFromDoubleNumber(push), "0931") << zone;
        EXPECT_EQ(model.getDateFromDoubleNumber(push), "2024:03:04:09:31") << zone;
        EXPECT_EQ(model.timeStampToQVTime(push), Day::packedTime(2024, 3, 4, 9, 31)) << zone;
        model.setMarket("UNQS");
        EXPECT_EQ(model.getHHmmDateFromDoubleNumber(summer), "1000") << zone;
        EXPECT_EQ(model.getHHmmDateFromDoubleNumber(winter), "1000") << zone;
        EXPECT_EQ(model.getDateFromDoubleNumber(winter), "2024:01:15:10:00") << zone;
        EXPECT_EQ(model.timeStampToQVTime(summer), Day::packedTime(2024, 7, 1, 10, 0)) << zone;
    }
    const ScopedTimeZone utc("UTC");
    const FenShiViewModel model;
    EXPECT_EQ(model.getHHmmDateFromDoubleNumber(NAN), "");
    EXPECT_EQ(model.timeStampToQVTime(INFINITY), std::nullopt);
    EXPECT_EQ(model.timeStampToQVTime(1e300), std::nullopt);
    EXPECT_EQ(FenShiViewModel::getHHmmDateFromQVTime(Day::packedTime(2024, 3, 4, 13, 5)), "13:05");
}

TEST(FenShiViewModel, USPushesAreReadInNewYorkHours)
{
    const ScopedTimeZone utc("UTC");
    const int day = 1;
    Day reply;
    reply.day(2024, 7, day).previousClose(100).axis({Day::packedTime(2024, 7, day, 9, 30), Day::packedTime(2024, 7, day, 16, 0)});
    reply.minutes(9, 30, 2, 100, 1000, 100000, 100, 10000);
    FenShiViewModel model = modelOf("UNQS", reply.build());
    ASSERT_EQ(model.timeArray_HHmm().size(), 391);
    model.updateDataModel(MinutePushBuilder(secondsAt("America/New_York", 2024, 7, day, 9, 32)).price(101).volume(1200).amount(121000).build());
    EXPECT_EQ(describe(model, 1), (QStringList{"09:31 100 1100 110000", "09:32 101 1200 121000"}));
    // 09:34 in Shanghai is 21:34 of the evening before in New York: closed.
    model.updateDataModel(MinutePushBuilder(secondsAt("Asia/Shanghai", 2024, 7, day + 1, 9, 34)).price(102).volume(1300).amount(130000).build());
    EXPECT_EQ(model.dataModel()->arrBody().size(), 3);
}
