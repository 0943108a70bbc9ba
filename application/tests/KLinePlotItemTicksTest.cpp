/*
 * Tests how KLinePlotItem turns value ranges and bar dates into tick positions and label texts.
 * Price, volume and indicator cases set a range and a step count on the item, then call one
 * calculate method and read its tick sets and label tables. Date and minute cases load bars
 * through the fixture Chart or call reloadData, which sets the window and then the axes. Label
 * tables are keyed by position, so every helper here reads them in ascending position order.
 */
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "KLinePlotItemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using Item = KLinePlotItem;
using kline_fixture::Bars;
using Chart = kline_fixture::Chart<>;

// Copies the ordered set into a vector so that ticks can be indexed in ascending order.
std::vector<double> positionsOf(const std::set<double>& ticks)
{
    return {ticks.begin(), ticks.end()};
}

std::vector<double> numbersOf(const Item::LabelTable& labels)
{
    std::vector<double> numbers;
    for (const auto& entry : labels)
        numbers.push_back(entry.second.toDouble());
    return numbers;
}

// Blanked labels stay as empty strings, so thinning shows up as "" entries in the list.
QStringList textsOf(const Item::LabelTable& labels)
{
    QStringList texts;
    for (const auto& entry : labels)
        texts << entry.second;
    return texts;
}

// Texts of the labelled positions, in position order.
QStringList labelledPositions(const Item::LabelTable& labels)
{
    QStringList texts;
    for (const auto& entry : labels)
        texts << QString("%1 %2").arg(entry.first).arg(entry.second);
    return texts;
}

// Yields `count` values rising by `step` and ending at `top`; (15.0, 0.5, 7) gives 12.0, 12.5, …
// 15.0.
std::vector<double> numbersBetween(double top, double step, int count)
{
    std::vector<double> numbers;
    for (int i = count - 1; i >= 0; --i)
        numbers.push_back(top - i * step);
    return numbers;
}

} // namespace

// The step is the largest 1, 2 or 5 times a power of ten not above the value: 37 gives 20 and
// 0.6054 gives 0.5. Zero, negative and infinite values give 0.
TEST(KLinePlotItem, PriceStepIsOneTwoOrFiveTimesAPowerOfTen)
{
    struct Case
    {
        double v;
        double step;
    };
    for (const Case c : {Case{0.5, 0.5}, Case{0.6054, 0.5}, Case{1, 1}, Case{1.99, 1}, Case{2, 2}, Case{4.9, 2},
                         Case{10, 10}, Case{37, 20}, Case{0.0123, 0.01}, Case{0, 0}, Case{-3, 0}}) {
        EXPECT_DOUBLE_EQ(Item::selectYWithOriginY(c.v), c.step) << c.v;
    }
    EXPECT_EQ(Item::selectYWithOriginY(std::numeric_limits<double>::infinity()), 0);
}

TEST(KLinePlotItem, PriceLabelsRunDownFromTheMaximumOrTheWholeTop)
{
    struct Case
    {
        double minimum;
        double maximum;
        std::int64_t steps;
        std::vector<double> labels;  // ascending
        double origin;
        double length;
    };
    const Case cases[] = {
        // The truncated top 14 lies more than a step below 14.8: labels from the maximum.
        {12.3, 14.8, 5, {12.8, 13.3, 13.8, 14.3, 14.8}, 12.3, 2.5},
        {11.988, 15.015, 7, numbersBetween(15.0, 0.5, 7), 11.515, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        Item item;
        item.setMarket("USHA");
        item.setYxias_min(c.minimum);
        item.setYxias_max(c.maximum);
        item.calculateOHLCY();
        EXPECT_EQ(item.ystepCount(), c.steps);
        ASSERT_EQ(positionsOf(item.yminorTickLocations()).size(), c.labels.size());
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_DOUBLE_EQ(positionsOf(item.yminorTickLocations())[i], c.labels[i]);
            EXPECT_DOUBLE_EQ(numbersOf(item.ylabelTexts())[i], c.labels[i]);
        }
        EXPECT_DOUBLE_EQ(item.ymax_text(), c.labels.back());
        EXPECT_DOUBLE_EQ(item.ohlc_yrange_origin(), c.origin);
        EXPECT_DOUBLE_EQ(item.ohlc_yrange_length(), c.length);
        // The single major tick sits at the maximum divided by 1.001.
        EXPECT_EQ(positionsOf(item.ymajorTickLocations()), std::vector<double>{c.maximum / 1.001});
    }

    // A span of 312.5 takes steps of 50, and its labels carry no decimals.
    Item large;
    large.setMarket("USHA");
    large.setYxias_min(1200);
    large.setYxias_max(1512.5);
    large.calculateOHLCY();
    EXPECT_EQ(textsOf(large.ylabelTexts()), (QStringList{"1200", "1250", "1300", "1350", "1400", "1450", "1500"}));
}

// Equal minimum and maximum give no step, so nothing is labelled.
TEST(KLinePlotItem, NoPriceLabelsWithoutAStepOrPrices)
{
    Item flat;
    flat.setYxias_min(10);
    flat.setYxias_max(10);
    flat.calculateOHLCY();
    EXPECT_EQ(flat.ystepCount(), 0);
    EXPECT_TRUE(flat.ylabelTexts().empty());
    EXPECT_TRUE(flat.yminorTickLocations().empty());

    // The empty window the layout sets (0 ... 10): no labels, a finite range.
    Chart chart;
    // An empty trading-range curve loaded with length 0 leaves the window empty, and the range
    // falls back to 0…10.
    CurveObject none;
    none.setCurveIdentifier("ohlc_data_plot");
    none.setCurveType(CurveObject::CurveType::TradingRange);
    none.setCurveData(std::vector<CurveBar>());
    chart.load({none}, 0);
    ASSERT_TRUE(chart.item.isWindowEmpty());
    EXPECT_EQ(chart.item.ystepCount(), 0);
    EXPECT_TRUE(chart.item.ylabelTexts().empty());
    EXPECT_TRUE(chart.item.yminorTickLocations().empty());
    EXPECT_EQ(chart.item.ohlc_yrange_origin(), 0);
    EXPECT_EQ(chart.item.ohlc_yrange_length(), 10);
}

// With 4 steps, 5e6 is shown in units of 1e4 (500.00, step 125.00), and 2e9 in units of 1e8
// (20.00). The unit text takes the bottom label in place of "0". At 8000 no unit applies, and the
// labels are whole numbers.
TEST(KLinePlotItem, VolumeLabelsCarryTheUnitAtTheBottom)
{
    struct Case
    {
        int height;  // of the whole chart; the volume view has a quarter
        std::int64_t steps;
        double maximum;
        QStringList labels;
    };
    const Case cases[] = {
        {600, 4, 5e6, {"万", "125.00", "250.00", "375.00", "500.00"}},
        {600, 4, 2e9, {"亿", "5.00", "10.00", "15.00", "20.00"}},
        {600, 4, 8000, {"0", "2000", "4000", "6000", "8000"}},
        // 100 points, less the title and date rows, hold fewer than 20 per step.
        {400, 4, 8000, {"0", "", "4000", "", "8000"}},
        {400, 5, 9000, {"0", "", "3600", "", "7200", "9000"}},
        {400, 3, 9000, {"0", "3000", "6000", "9000"}},
        {600, 0, 8000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.join(',').toStdString());
        Chart chart(800, c.height);
        chart.item.setQuotaSapLineCount(c.steps);
        chart.item.setQuota_yxias_max(c.maximum);
        chart.item.calculateVolumeY();
        EXPECT_EQ(textsOf(chart.item.ylabelTexts_quota()), c.labels);
        // Blanked labels still own a tick, so the tick count matches the label count.
        EXPECT_EQ(chart.item.yminorTickLocations_quota().size(), std::size_t(c.labels.size()));
    }
}

// Three steps make four labels. The labels span the range with its 0.1% margin taken off: 100.1 /
// 1.001 = 100 gives 33.33 steps, and 0.6006 / 1.001 = 0.6 gives −0.6, −0.2, 0.2, 0.6. The stored
// range itself keeps the margin.
TEST(KLinePlotItem, IndicatorLabelsDropTheirMargins)
{
    struct Case
    {
        const char* what;
        Item::IndexType type;
        int height;
        QStringList labels;
        double minimum;
        double maximum;
    };
    const Case cases[] = {
        {"KDJ", Item::KDJ, 600, {"0.00", "33.33", "66.67", "100.00"}, 0, 100.1},
        {"RSI", Item::RSI, 600, {"0.00", "33.33", "66.67", "100.00"}, 0, 100.1},
        {"MACD", Item::MACD, 600, {"-0.60", "-0.20", "0.20", "0.60"}, -0.6006, 0.6006},
        {"BOLL", Item::BOLL, 600, {"9.00", "10.00", "11.00", "12.00"}, 9 * 0.999, 12 * 1.001},
        {"short", Item::KDJ, 400, {"0.00", "", "", "100.00"}, 0, 100.1},
        {"MACD rounding outwards", Item::MACD, 600, {"-0.13", "-0.04", "0.04", "0.13"}, -0.1267, 0.1267},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chart chart(800, c.height);
        Item& item = chart.item;
        item.setIndexType(c.type);
        item.setIndexSapLineCount(3);
        item.setIndex_kdj_yxias_min(0);
        item.setIndex_kdj_yxias_max(100.1);
        item.setIndex_rsi_yxias_min(0);
        item.setIndex_rsi_yxias_max(100.1);
        // Only the MACD cases use their own bounds; the other cases leave MACD at ±0.6006.
        item.setIndex_macd_yxias_min(c.type == Item::MACD ? c.minimum : -0.6006);
        item.setIndex_macd_yxias_max(c.type == Item::MACD ? c.maximum : 0.6006);
        item.setIndex_boll_yxias_min(9 * 0.999);
        item.setIndex_boll_yxias_max(12 * 1.001);
        item.calculateIndexY();
        EXPECT_DOUBLE_EQ(item.index_yxias_min(), c.minimum);
        EXPECT_DOUBLE_EQ(item.index_yxias_max(), c.maximum);
        EXPECT_EQ(textsOf(item.ylabelTexts_index()), c.labels);
        const std::vector<double> positions = positionsOf(item.yminorTickLocations_index());
        ASSERT_EQ(positions.size(), 4u);
        // The ends at two decimals, but never outside the range, where the axis would drop them.
        const auto end = [&c](double value) {
            return std::clamp(QString::asprintf("%.2f", value).toDouble(), c.minimum, c.maximum);
        };
        EXPECT_DOUBLE_EQ(positions.front(), end(c.minimum));
        EXPECT_DOUBLE_EQ(positions.back(), end(c.maximum));
    }

    // Type 4 keeps the range it had; no steps yet make no labels.
    Item item;
    item.setIndex_yxias_min(-3);
    item.setIndex_yxias_max(7);
    item.setIndexType(Item::IndexType(4));
    item.setIndexSapLineCount(0);
    item.calculateIndexY();
    EXPECT_EQ(item.index_yxias_min(), -3);
    EXPECT_EQ(item.index_yxias_max(), 7);
    EXPECT_TRUE(item.ylabelTexts_index().empty());
    EXPECT_TRUE(item.yminorTickLocations_index().empty());
}

// reloadData runs while the indicator step count is still 0. The indicator and volume axes stay
// empty, and the price ticks hold no NaN.
TEST(KLinePlotItem, FirstRenderWithoutIndicatorStepsMakesNoNaNPositions)
{
    Bars bars;
    Chart chart;
    chart.item.setCurvesMArray(bars.days(30));
    chart.item.setXxias_length(29);
    chart.item.setQuotaSapLineCount(0);
    chart.item.reloadData();  // indexSapLineCount is still 0
    EXPECT_TRUE(chart.item.yminorTickLocations_index().empty());
    EXPECT_TRUE(chart.item.yminorTickLocations_quota().empty());
    for (const double position : chart.item.yminorTickLocations())
        EXPECT_FALSE(std::isnan(position));
}

// Within two years every month start is labelled, with the year shown on the first label and on
// January. 15 November plus 16 days is 1 December, and plus 47 days is 1 January. The date axis
// has no major ticks.
TEST(KLinePlotItem, DateAxisLabelsMonthStartsWithinTwoYears)
{
    Bars bars;
    Chart chart;
    // 77 days from 15 November 2020: November, December, January.
    chart.load(bars.days(78, QDate(2020, 11, 15)), 78);
    ASSERT_EQ(chart.item.start(), 0);
    EXPECT_EQ(labelledPositions(chart.item.xlabelTexts()), (QStringList{"0 2020/11", "16 12", "47 2021/01"}));
    EXPECT_EQ(positionsOf(chart.item.xminorTickLocations()), (std::vector<double>{0, 16, 47}));
    EXPECT_TRUE(chart.item.xmajorTickLocations().empty());
}

// Over three years only year changes keep a label and a tick.
TEST(KLinePlotItem, DateAxisOverThreeYearsLabelsOnlyYearChanges)
{
    Bars bars;
    Chart chart;
    // A bar every 14 days from 1 January 2020: each a month start or not; years change
    // near bars 27 and 53.
    chart.load(bars.days(78, QDate(2020, 1, 1), 14), 78);
    const Item::LabelTable& labels = chart.item.xlabelTexts();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels.begin()->second, "2020/01");
    EXPECT_TRUE(std::next(labels.begin())->second.startsWith("2021/"));
    EXPECT_TRUE(std::prev(labels.end())->second.startsWith("2022/"));
    EXPECT_EQ(chart.item.xminorTickLocations().size(), 3u) << "month starts without a label are no ticks";

    // A bar every 40 days: years 9 bars (63 points) apart; the left one of each close pair stays.
    Chart dense;
    dense.load(bars.days(78, QDate(2020, 1, 1), 40), 78);
    QStringList kept;
    for (const double position : dense.item.xminorTickLocations())
        kept << dense.item.xlabelTexts().at(position).left(4);
    EXPECT_EQ(kept.first(), "2020");
    for (const auto& [position, text] : dense.item.xlabelTexts()) {
        if (!dense.item.xminorTickLocations().count(position)) {
            EXPECT_EQ(text, "") << position;
        }
    }
    const std::vector<double> ticks = positionsOf(dense.item.xminorTickLocations());
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE((ticks[i] - ticks[i - 1]) * 7, 70);
    EXPECT_LT(ticks.size(), dense.item.xlabelTexts().size());
}

// Four days of five-minute bars give 48 bars a day, so day changes fall at bars 48, 96 and 144.
// Setting cycle 16 for every kind in the environment leaves the item to choose the axis.
TEST(KLinePlotItem, MinuteAxisLabelsDayChanges)
{
    Bars bars;
    EnvironmentVariablesManager environment;
    for (int kind = 0; kind < EnvironmentVariablesManager::KindCount; ++kind)
        environment.setCycle(EnvironmentVariablesManager::Kind(kind), 16);
    Chart chart(800, 600, false, false, &environment);
    chart.item.setMarket("USHA");
    chart.item.setCurvesMArray(bars.fiveMinutes(4));
    chart.item.setXxias_length(191);
    chart.item.setIndexSapLineCount(3);
    // Two points a bar: day changes 96 points apart.
    chart.item.setKLinePlotItemStateWithBarWidth(1, 1, 200);
    chart.item.reloadData();
    ASSERT_EQ(chart.item.start(), 0);
    EXPECT_EQ(labelledPositions(chart.item.xlabelTexts()), (QStringList{"0 06/01", "48 ", "96 06/03", "144 06/04"}));
    EXPECT_EQ(positionsOf(chart.item.xminorTickLocations()), (std::vector<double>{48, 96, 144}));

    // One point a bar: day changes 48 points apart are thinned.
    chart.item.setKLinePlotItemStateWithBarWidth(0.5, 0.5, 200);
    chart.item.reloadData();
    EXPECT_EQ(labelledPositions(chart.item.xlabelTexts()), (QStringList{"0 06/01", "48 ", "96 ", "144 06/04"}));
    EXPECT_EQ(positionsOf(chart.item.xminorTickLocations()), (std::vector<double>{48, 144}));
}

// At the narrowest zoom the bar width is (width − 110) / 200 points. The month gap of 21 bars is
// 72 points at width 800, which keeps both ticks, but 62 points at 700, which keeps one.
TEST(KLinePlotItem, NarrowestZoomSpacesLabelsOverThePlotWidth)
{
    Bars bars;
    // Month starts at bars 0 (2020/12) and 21 (2021/01).
    const std::vector<CurveObject> curves = bars.days(40, QDate(2020, 12, 11));
    struct Case
    {
        int width;
        std::size_t ticks;
    };
    // 21 bars at (800 - 110) / 200 points stay 72 points apart; at (700 - 110) / 200, 62.
    for (const Case c : {Case{800, 2}, Case{700, 1}}) {
        Chart chart(c.width, 600);
        chart.item.setCurvesMArray(curves);
        chart.item.setXxias_length(39);
        chart.item.setKLinePlotItemStateWithBarWidth(1, 0, 200);
        chart.item.reloadData();
        EXPECT_EQ(chart.item.xminorTickLocations().size(), c.ticks) << c.width;
    }
}

// The item's own cycle type 5 still gives month labels such as "2020/11", even though the
// environment sets cycle 16 for every kind.
TEST(KLinePlotItem, DateAxisFollowsTheItemsOwnCycle)
{
    Bars bars;
    EnvironmentVariablesManager environment;
    for (int kind = 0; kind < EnvironmentVariablesManager::KindCount; ++kind)
        environment.setCycle(EnvironmentVariablesManager::Kind(kind), 16);
    Chart chart(800, 600, false, false, &environment);
    chart.item.setKLineCycleType(5);
    chart.load(bars.days(78, QDate(2020, 11, 15)), 78);
    EXPECT_EQ(chart.item.xlabelTexts().begin()->second, "2020/11");
}
