/*
 * Tests for FenshiPlotItem, an item that draws an intraday chart as three stacked graphs: price,
 * volume and an indicator. The Chart fixture renders the item into a shown QWidget after fixing
 * its step and line counts. Most tests then set the day's scale values and optionally a time list
 * and curves, call generateData or reloadData, and check the results. They cover scales and label
 * tables, created plots, data-source answers, colours, visibility, themes and teardown. Axis label
 * tests call axisWillRelabelMinorTicks directly and read the labels it leaves on the axis.
 */
#include "GUI_Layer/Drawing/FenshiPlotItem.h"

#include "ChartPixelProbe.h"
#include "IntradayCurves.h"
#include "ShownAxisLabel.h"
#include "GUI_Layer/Drawing/QVPlotAxisLabel.h"
#include "Platform/ChartAnnotation.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartBarPlot.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

using Series = FenshiPlotItem::Series;
using namespace IntradayCurves;

// An item rendered into a chart view of a fixed size, with the counts the view sets.
struct Chart
{
    // The counts are set before renderInView so the first render and every later reload use them:
    // four price steps each side of the base, four volume lines and three indicator lines.
    explicit Chart(int width = 600, int height = 400)
    {
        view.resize(width, height);
        view.show();
        item.setMarket("USHA");
        item.setYstepCount(4);
        item.setQuotaSapLineCount(4);
        item.setIndexSapLineCount(3);
        // Rendering builds the three graphs and their hosting views. Tests that read graphs, axes
        // or view frames rely on this call having run first.
        item.renderInView(&view, std::nullopt, true);
    }

    // Only stores the four values. Scales and labels change only on a later generateData or
    // reloadData, which is why every test that calls this also calls one of them.
    void setDay(double base, double high, double low, double volumeMax)
    {
        item.setYxias_center(base);
        item.setYxias_max(high);
        item.setYxias_min(low);
        item.setQuota_yxias_max(volumeMax);
    }

    ChartGraph* graph(const char* identifier) const { return item.graphWithIdentifier(identifier); }

    QWidget view;
    FenshiPlotItem item;
};

// Flattens a label table into its texts in key order, so whole columns can be compared with one
// vector.
std::vector<QString> texts(const FenshiPlotItem::LabelTable& table)
{
    std::vector<QString> result;
    for (const auto& [position, text] : table)
        result.push_back(text);
    return result;
}

// Same walk as texts, returning the keys. These are the axis positions the labels stand at, in
// ascending order.
std::vector<double> positions(const FenshiPlotItem::LabelTable& table)
{
    std::vector<double> result;
    for (const auto& [position, text] : table)
        result.push_back(position);
    return result;
}

// Used by the zero-count test to check that no tick location became inf or NaN.
bool hasNonFinite(const std::set<double>& values)
{
    return std::any_of(values.begin(), values.end(), [](double v) { return !std::isfinite(v); });
}

} // namespace

// ---- Layout ------------------------------------------------------------------------

TEST(FenshiPlotItem, RenderStacksThreeGraphsWithTheirPaddingsSpacesAndAxes)
{
    Chart chart(600, 400);
    FenshiPlotItem& item = chart.item;

    // The graph order is fixed: price first, then volume, then indicator. Several tests index
    // graphs() and axes() by position, so they depend on it.
    ASSERT_EQ(item.graphs().size(), 3u);
    EXPECT_EQ(item.graphs()[0]->identifier(), "graph_plot");
    EXPECT_EQ(item.graphs()[1]->identifier(), "graph_volume");
    EXPECT_EQ(item.graphs()[2]->identifier(), "graph_index");
    // With all three views shown, the 400 px height is split 50/25/25. Price takes y 200–400,
    // volume 100–200 and the indicator 0–100, with y counted from the bottom.
    EXPECT_EQ(item.plotView()->frame(), QRectF(0, 200, 600, 200));
    EXPECT_EQ(item.quotaView()->frame(), QRectF(0, 100, 600, 100));
    EXPECT_EQ(item.indexView()->frame(), QRectF(0, 0, 600, 100));

    struct Expected
    {
        const char* graph;
        QMarginsF paddings;
        QStringList spaces;
        QStringList axes;
    };
    // The price graph has no leading empty plot-space identifier, while the volume and indicator
    // graphs start with an unnamed default space. Their bottom padding of 18 leaves room for time
    // labels.
    const Expected table[] = {
        {"graph_plot", QMarginsF(0, 8, 0, 0), {"fenshi_data_plotspace", "plot_cross_space"},
         {"plot_xxias", "plot_yxias", "plot_yxias_right"}},
        {"graph_volume", QMarginsF(0, 0, 0, 18), {"", "volume_data_plot_space", "quota_cross_space"},
         {"quota_xxias", "quota_yxias", "quota_yxias_right"}},
        {"graph_index", QMarginsF(0, 22, 0, 18), {"", "index_data_plot_space", "index_cross_space"},
         {"index_xxias", "index_yxias", "index_yxias_right"}},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.graph);
        const ChartGraph* graph = chart.graph(expected.graph);
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->paddings(), expected.paddings);
        // Every plot area is inset 49 px on both sides. The bar-width checks later derive 600 − 98
        // = 502 usable pixels from this.
        EXPECT_EQ(graph->plotAreaFrame().paddings(), QMarginsF(49, 0, 49, 0));
        EXPECT_FALSE(graph->plotAreaFrame().borderLineStyle().has_value());
        QStringList spaces;
        for (const ChartPlotSpace* space : graph->plotSpaces())
            spaces << space->identifier();
        EXPECT_EQ(spaces, expected.spaces);
        QStringList axes;
        for (const std::shared_ptr<ChartAxis>& axis : graph->axes()) {
            axes << axis->identifier();
            EXPECT_EQ(axis->axisLineStyle(), ChartLineStyle::solid(0.5, QColor(229, 229, 229)));
            EXPECT_EQ(axis->delegate(), &item);
        }
        EXPECT_EQ(axes, expected.axes);
        // The third axis of each graph is the right-hand y axis, and its tick labels face the
        // positive side.
        EXPECT_EQ(graph->axes()[2]->tickLabelDirection(), ChartSign::Positive);
    }
    // yRightAxis is the same object as the price graph's third axis, not a copy.
    EXPECT_EQ(item.yRightAxis(), chart.graph("graph_plot")->axes()[2]);
}

TEST(FenshiPlotItem, AxesAndPlotSpacesFollowTheScales)
{
    Chart chart;
    FenshiPlotItem& item = chart.item;
    chart.setDay(10.00, 10.40, 9.90, 5000);
    item.setTimeArrayHHmm(aShareMinutes());
    item.setCurvesMArray(dayCurves({10.0, 10.1}, {100, 200}));

    // reloadData, unlike generateData, also pushes the computed scales into the plot spaces and
    // axes checked below.
    item.reloadData();

    const ChartGraph* price = chart.graph("graph_plot");
    const ChartRange priceY = price->defaultPlotSpace()->yRange();
    // Base 10.00, high 10.40 and low 9.90 give a largest distance of 0.40. Widened by 1.001 that
    // is 0.4004, so the range is 9.5996 to 10.4004.
    EXPECT_NEAR(priceY.minimum(), 9.5996, 1e-12);
    EXPECT_NEAR(priceY.maximum(), 10.4004, 1e-12);
    // A day of aShareMinutes spans slots 0 to 241 on the x axis.
    EXPECT_EQ(price->defaultPlotSpace()->xRange(), (ChartRange{0, 241}));
    EXPECT_EQ(price->plotSpaceWithIdentifier("plot_cross_space")->yRange(), priceY);
    const std::shared_ptr<ChartAxis> priceX = price->axisWithIdentifier("plot_xxias");
    // The price time axis sits below the plot range: the minimum 9.5996 lowered by half the 0.8008
    // span, 0.4004.
    EXPECT_NEAR(priceX->orthogonalPosition(), 9.5996 - 0.4004, 1e-12);
    EXPECT_EQ(priceX->majorGridLineStyle(), ChartLineStyle::solid(0.5, QColor(229, 229, 229)));
    EXPECT_EQ(priceX->minorTickLocations(), item.xminorTickLocations());
    EXPECT_EQ(price->axisWithIdentifier("plot_yxias")->minorTickLocations(), item.yminorTickLocations());
    // Only the base price is a major tick on the price axis. All the other price lines are minor
    // ticks.
    EXPECT_EQ(price->axisWithIdentifier("plot_yxias")->majorTickLocations(), std::set<double>{10.0});
    // The right y axis is placed at the last slot, 241, so its labels stand at the right edge.
    EXPECT_EQ(item.yRightAxis()->orthogonalPosition(), 241);
    EXPECT_EQ(item.yRightAxis()->minorTickLocations(), item.yminorTickLocations());

    const ChartGraph* volume = chart.graph("graph_volume");
    // The volume range runs from zero to the day's maximum volume widened by 1.001: 5000 × 1.001 =
    // 5005.
    EXPECT_EQ(volume->defaultPlotSpace()->yRange(), (ChartRange{0, 5000 * 1.001}));
    EXPECT_EQ(volume->plotSpaceWithIdentifier("volume_data_plot_space")->yRange(), (ChartRange{0, 5000 * 1.001}));
    EXPECT_EQ(volume->plotSpaceWithIdentifier("quota_cross_space")->xRange(), (ChartRange{0, 241}));
    const ChartGraph* index = chart.graph("graph_index");
    // With MACD values of 0 the bound falls back to 0.001. Widened by 1.001 this gives ±0.001001,
    // and the indicator time axis sits at the lower end.
    EXPECT_DOUBLE_EQ(index->defaultPlotSpace()->yRange().minimum(), -0.001001);
    EXPECT_DOUBLE_EQ(index->defaultPlotSpace()->yRange().maximum(), 0.001001);
    EXPECT_DOUBLE_EQ(index->axisWithIdentifier("index_xxias")->orthogonalPosition(), -0.001001);
}

// ---- Time labels -------------------------------------------------------------------

TEST(FenshiPlotItem, TimeLabelsOfAnAShareDayAreThinnedByTheVolumeViewsWidth)
{
    struct Case
    {
        int width;
        std::vector<double> expectedSlots;
        std::vector<QString> expectedTexts;
    };
    // The threshold lies between widths 547 and 548. The volume view's plot area is the width
    // minus 98, and it needs enough room for a label every 30 slots; otherwise labels come every
    // 60. Afternoon slots are shifted by one: 11:30 is slot 120 but 13:30 is slot 151.
    const Case cases[] = {
        {548, {0, 30, 60, 90, 120, 151, 181, 211, 241},
         {"09:30", "10:00", "10:30", "11:00", "11:30", "13:30", "14:00", "14:30", "15:00"}},
        {547, {0, 60, 120, 181, 241}, {"09:30", "10:30", "11:30", "14:00", "15:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Chart chart(c.width, 400);
        chart.item.setTimeArrayHHmm(aShareMinutes());
        chart.item.generateData();
        // xaxis_length is 242 for slots 0..241, one more than the last slot.
        EXPECT_EQ(chart.item.xaxis_length(), 242);
        EXPECT_EQ(positions(chart.item.xlabelTexts()), c.expectedSlots);
        EXPECT_EQ(texts(chart.item.xlabelTexts()), c.expectedTexts);
        // The minor ticks of the time axis are exactly the label slots, so grid lines and labels
        // line up.
        EXPECT_EQ(std::vector<double>(chart.item.xminorTickLocations().begin(), chart.item.xminorTickLocations().end()),
                  c.expectedSlots);
    }
}

TEST(FenshiPlotItem, WithoutATimeListTheDayHasTheDefaultSlots)
{
    Chart chart(600, 400);
    // No time list is set, yet the x range and labels match a full A-share day. The default slots
    // 0, 60, 120, 181 and 241 are used.
    chart.item.reloadData();

    EXPECT_EQ(chart.graph("graph_volume")->defaultPlotSpace()->xRange(), (ChartRange{0, 241}));
    EXPECT_EQ(positions(chart.item.xlabelTexts()), (std::vector<double>{0, 60, 120, 181, 241}));
    EXPECT_EQ(texts(chart.item.xlabelTexts()), (std::vector<QString>{"09:30", "10:30", "11:30", "14:00", "15:00"}));
}

// ---- Price, volume and indicator scales -------------------------------------------

TEST(FenshiPlotItem, PriceRangeIsSymmetricWithAMarginOrSpansMinimumSteps)
{
    Chart chart;
    FenshiPlotItem& item = chart.item;

    chart.setDay(10.00, 10.40, 9.90, 1000);
    item.generateData();
    // The ±0.4004 range matches the reload test. Four steps of 0.1001 each side give nine lines,
    // whose labels round to 9.60 … 10.40.
    EXPECT_NEAR(item.yxias_max(), 10.4004, 1e-12);
    EXPECT_NEAR(item.yxias_min(), 9.5996, 1e-12);
    EXPECT_EQ(texts(item.ylabelTexts_realLine()),
              (std::vector<QString>{"9.60", "9.70", "9.80", "9.90", "10.00", "10.10", "10.20", "10.30", "10.40"}));
    // The first label's key is the rounded text value 9.6, not the raw 9.5996 line, and ymin_text
    // holds the same value.
    EXPECT_EQ(positions(item.ylabelTexts_realLine()).front(), 9.6);
    EXPECT_EQ(item.ymin_text(), 9.6);
    EXPECT_EQ(item.ymajorTickLocations(), std::set<double>{10.0});

    // Here the largest distance is 0.03, which is less than four minimum steps of 0.01. The range
    // therefore widens to 10.00 ± 0.04 instead.
    chart.setDay(10.00, 10.03, 9.97, 1000);
    item.generateData();
    EXPECT_EQ(item.yxias_max(), 10.00 + 4 * 0.01);
    EXPECT_EQ(item.yxias_min(), 10.00 - 4 * 0.01);
    EXPECT_EQ(texts(item.ylabelTexts_realLine()),
              (std::vector<QString>{"9.96", "9.97", "9.98", "9.99", "10.00", "10.01", "10.02", "10.03", "10.04"}));
}

// At a base of 3000 the step is 40 × 1.001 / 4 ≈ 10.01. Labels print as whole numbers, 2960 …
// 3040.
TEST(FenshiPlotItem, PriceLabelsAboveOneThousandHaveNoDecimals)
{
    Chart chart;
    chart.setDay(3000, 3040, 2990, 1000);
    chart.item.generateData();

    EXPECT_EQ(texts(chart.item.ylabelTexts_realLine()),
              (std::vector<QString>{"2960", "2970", "2980", "2990", "3000", "3010", "3020", "3030", "3040"}));
}

TEST(FenshiPlotItem, WithoutVolumeOrBasePriceTheScalesStayDrawable)
{
    Chart chart;
    FenshiPlotItem& item = chart.item;
    chart.setDay(0, 0, 0, 0);
    item.generateData();

    // A base of zero would give an empty range, so the scale falls back to 0..8 around a center of
    // 4. Nine minor ticks still come out, so the grid lines stay drawn, while the price label
    // table stays empty.
    EXPECT_EQ(item.yxias_max(), 8);
    EXPECT_EQ(item.yxias_center(), 4);
    EXPECT_EQ(item.yxias_min(), 0);
    EXPECT_EQ(item.yminorTickLocations().size(), 9u);
    EXPECT_TRUE(item.ylabelTexts_realLine().empty());
    // A zero volume maximum is replaced by 9999 before the 1.001 widening.
    EXPECT_EQ(item.quota_yxias_max(), 9999 * 1.001);

    // 4294967295 is treated like no data for both the base and the volume maximum, and the same
    // fallbacks result.
    chart.setDay(4294967295.0, 0, 0, 4294967295.0);
    item.generateData();
    EXPECT_EQ(item.yxias_max(), 8);
    EXPECT_EQ(item.quota_yxias_max(), 9999 * 1.001);
}

namespace {

// Pixels of label text (coloured, unlike the grey grid) in the strip left of a pane's plot
// area, above the time labels.
int labelPixels(QWidget& pane)
{
    const QImage image = pane.grab().toImage();
    int text = 0;
    for (int y = 0; y < image.height() - 20; ++y) {
        for (int x = 0; x < std::min(40, image.width()); ++x) {
            const QColor colour = image.pixelColor(x, y);
            const int chroma = std::max({colour.red(), colour.green(), colour.blue()})
                - std::min({colour.red(), colour.green(), colour.blue()});
            text += chroma >= 15;
        }
    }
    return text;
}

} // namespace

// A scale no data gave shows its lines but no numbers: no "7499 / 5000 / 2500 / 0" of volume
// and no "0.00 … 8.00" of price on an empty chart, as a rendered pane shows.
TEST(FenshiPlotItem, WithoutDataTheScalesShowNoMadeUpNumbers)
{
    // Each case sets the base as high, low and center, so only the base and the volume maximum
    // vary. The flags say whether price or volume numbers may be shown.
    const struct
    {
        const char* name;
        double base;
        double volumeMax;
        bool priceLabels;
        bool volumeLabels;
    } cases[] = {
        {"no data", 0, 0, false, false},
        {"no-value marks", 4294967295.0, 4294967295.0, false, false},
        {"base price only", 10, 0, true, false},
        {"both", 10, 123456, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart;
        FenshiPlotItem& item = chart.item;
        chart.setDay(c.base, c.base, c.base, c.volumeMax);
        item.reloadData();
        // The label tables decide what is drawn. The pixel checks below confirm that the rendered
        // panes agree with them.
        EXPECT_EQ(item.ylabelTexts_realLine().empty(), !c.priceLabels);
        EXPECT_EQ(item.ylabelTexts_quota().empty(), !c.volumeLabels);
        // Even without data, the volume minor ticks are kept, so the lines stay while the numbers
        // disappear.
        EXPECT_FALSE(item.yminorTickLocations_quota().empty()) << "the lines stay";
        ASSERT_NE(item.quotaView(), nullptr);
        ASSERT_NE(item.plotView(), nullptr);
        EXPECT_EQ(labelPixels(*item.quotaView()) > 0, c.volumeLabels);
        EXPECT_EQ(labelPixels(*item.plotView()) > 0, c.priceLabels);
    }
}

TEST(FenshiPlotItem, ReloadsWithoutNewValuesGiveTheSameScales)
{
    Chart chart;
    FenshiPlotItem& item = chart.item;
    chart.setDay(10.00, 10.40, 9.90, 123456);
    item.setTimeArrayHHmm(aShareMinutes());
    item.setCurvesMArray(dayCurves({10.0, 10.4, 9.9}, {100, 123456, 50}, {0.01, -0.02, 0.03}, {1, 2, 3}));
    item.reloadData();
    // The tuple captures every scale value and label table that a reload recomputes. Comparing it
    // after five more reloads shows that reloading does not drift or accumulate.
    const auto first = std::make_tuple(item.yxias_max(), item.yxias_min(), item.quota_yxias_max(), item.xlabelTexts(),
                                       item.ylabelTexts_realLine(), item.ylabelTexts_quota(), item.ylabelTexts_index());

    for (int i = 0; i < 5; ++i)
        item.reloadData();

    EXPECT_EQ(std::make_tuple(item.yxias_max(), item.yxias_min(), item.quota_yxias_max(), item.xlabelTexts(),
                              item.ylabelTexts_realLine(), item.ylabelTexts_quota(), item.ylabelTexts_index()),
              first);
}

TEST(FenshiPlotItem, VolumeLabelsTakeTheUnitOfTheSecondHighestLine)
{
    Chart chart;
    chart.setDay(10, 10.4, 9.9, 123456);
    chart.item.generateData();

    // With a maximum of 123456 and four lines, the step is 123456 / 4 = 30864. Lines stand at 0,
    // 30864, 61728 and 92592.
    EXPECT_EQ(positions(chart.item.ylabelTexts_quota()), (std::vector<double>{0, 30864, 61728, 92592}));
    // The lowest line shows the unit instead of 0. The others are divided by 10000 because 92592
    // is at least 10000, so 30864 becomes 3.09, 61728 becomes 6.17 and 92592 becomes 9.26.
    EXPECT_EQ(texts(chart.item.ylabelTexts_quota()), (std::vector<QString>{"万", "3.09", "6.17", "9.26"}));
    EXPECT_EQ(chart.item.yminorTickLocations_quota(), (std::set<double>{0, 30864, 61728, 92592}));
    // The volume axis has no major ticks; all its lines are minor.
    EXPECT_TRUE(chart.item.ymajorTickLocations_quota().empty());
    EXPECT_EQ(chart.item.quota_yxias_max(), 123456 * 1.001);
}

TEST(FenshiPlotItem, MacdBoundIsTheLargestMagnitudeButAtLeastOneThousandth)
{
    Chart chart;
    FenshiPlotItem& item = chart.item;
    // MACD values of ±0.0005 are below the floor, so the bound becomes 0.001 and the range
    // ±0.001001.
    item.setCurvesMArray(dayCurves({10, 10}, {1, 1}, {0.0005, -0.0005}));
    item.generateData();
    EXPECT_EQ(item.index_macd_yxias_max(), 0.001);
    EXPECT_DOUBLE_EQ(item.index_yxias_max(), 0.001001);
    EXPECT_DOUBLE_EQ(item.index_yxias_min(), -0.001001);

    // With values 0.02 and −0.05 the largest magnitude, 0.05, is the bound on both sides.
    item.setCurvesMArray(dayCurves({10, 10}, {1, 1}, {0.02, -0.05}));
    item.generateData();
    EXPECT_EQ(item.index_macd_yxias_max(), 0.05);
    EXPECT_EQ(item.index_macd_yxias_min(), -0.05);
}

TEST(FenshiPlotItem, VolumeRatioWithoutDataSpansZeroToOne)
{
    Chart chart(600, 400);
    // Index type 4 is the volume-ratio indicator, as the title test below shows. Without
    // volume-ratio values its range is 0 to 1 × 1.001.
    chart.item.setIndexType(4);
    chart.item.generateData();

    EXPECT_EQ(chart.item.index_yxias_min(), 0);
    EXPECT_EQ(chart.item.index_yxias_max(), 1.001);
    // Three lines over 0..1.001 give four labels. The top label reads 1.00 but stands at 1.001,
    // the widened end.
    EXPECT_EQ(texts(chart.item.ylabelTexts_index()), (std::vector<QString>{"0.00", "0.33", "0.67", "1.00"}));
    EXPECT_EQ(positions(chart.item.ylabelTexts_index()).back(), 1.001);
}

TEST(FenshiPlotItem, ALowIndicatorAreaKeepsOnlyTheEndLabels)
{
    // At a height of 396 the indicator view is 99 px. Removing the 22 top and 18 bottom paddings
    // leaves 59 px. That is too low for four labels, so the middle two become empty strings while
    // their table entries stay.
    Chart chart(600, 396); // indicator view 99 high: plot area 59
    chart.item.setIndexType(4);
    chart.item.generateData();

    EXPECT_EQ(texts(chart.item.ylabelTexts_index()), (std::vector<QString>{"0.00", "", "", "1.00"}));
}

// ---- Hiding the indicator graph ----------------------------------------------------

TEST(FenshiPlotItem, HidingTheIndicatorGraphRedividesTheChartOnce)
{
    Chart chart(600, 400);
    FenshiPlotItem& item = chart.item;
    const ChartGraph* volume = chart.graph("graph_volume");

    // Only position 2 affects the indicator view; positions 0 and 1 leave the layout as it is.
    item.setCurvePosition(0, true);
    item.setCurvePosition(1, true);
    EXPECT_FALSE(item.indexView()->isHidden());
    EXPECT_EQ(item.plotView()->frame(), QRectF(0, 200, 600, 200));

    item.setCurvePosition(2, true);
    EXPECT_TRUE(item.indexView()->isHidden());
    // With the indicator view hidden, the height is split 70/30: price takes 280 px and volume 120
    // px. Volume keeps its 18 px bottom padding because it now carries the time labels.
    EXPECT_EQ(item.plotView()->frame(), QRectF(0, 120, 600, 280));
    EXPECT_EQ(item.quotaView()->frame(), QRectF(0, 0, 600, 120));
    EXPECT_EQ(volume->paddings().bottom(), 18);

    // The padding is changed between the two hide calls. It survives only if the repeated hide
    // leaves the layout untouched.
    chart.item.setVolumeAreaBottomPadding(5);
    item.setCurvePosition(2, true);
    EXPECT_EQ(volume->paddings().bottom(), 5) << "a second hide must not re-divide";

    item.setCurvePosition(2, false);
    EXPECT_FALSE(item.indexView()->isHidden());
    EXPECT_EQ(item.plotView()->frame(), QRectF(0, 200, 600, 200));
    EXPECT_EQ(item.quotaView()->frame(), QRectF(0, 100, 600, 100));
    EXPECT_EQ(item.indexView()->frame(), QRectF(0, 0, 600, 100));
    // After showing the indicator again, the volume graph's bottom padding returns to 0, since the
    // indicator graph holds the time labels again.
    EXPECT_EQ(volume->paddings().bottom(), 0);

    chart.view.resize(800, 600);
    // The 25% share of the indicator view is kept: 600 × 0.25 = 150.
    EXPECT_EQ(item.indexView()->frame(), QRectF(0, 0, 800, 150)) << "shares are kept on resize";
}

// ---- Plots ---------------------------------------------------------------------------

TEST(FenshiPlotItem, PlotsAreMadeOnceFromTheCurveList)
{
    Chart chart(600, 400);
    FenshiPlotItem& item = chart.item;
    chart.setDay(10, 10.4, 9.9, 300);
    item.setCurvesMArray(dayCurves({10, 10.1}, {100, 300}, {0.01, 0.02}, {1, 2}));

    // The second reload must reuse the plots built by the first, so the plot counts below would
    // show any duplicates.
    item.reloadData();
    item.reloadData();

    EXPECT_TRUE(item.curvesExist());
    // The indicator graph holds the volume-ratio plot and all three MACD plots at once. Switching
    // indicators only changes which of them are visible.
    EXPECT_EQ(item.allCurvesInIndexGraphIdentifierMArr(),
              QStringList({"LiangBi_data_plot", "MACD_MACD_data_plot", "MACD_DIFF_data_plot", "MACD_DEA_data_plot"}));
    EXPECT_EQ(chart.graph("graph_plot")->plots().size(), 2u);
    EXPECT_EQ(chart.graph("graph_volume")->plots().size(), 1u);
    EXPECT_EQ(chart.graph("graph_index")->plots().size(), 4u);

    auto* price = dynamic_cast<ChartLinePlot*>(chart.graph("graph_plot")->plotWithIdentifier("fenshi_data_plot"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->lineStyle().width, 1.5);
    EXPECT_EQ(price->lineStyle().color, QColor(60, 120, 200));
    EXPECT_EQ(price->lineStyle().join, Qt::RoundJoin);
    ASSERT_TRUE(price->areaFill().has_value());
    EXPECT_EQ(price->areaFill()->begin, QColor(180, 229, 250, 51));
    EXPECT_EQ(price->areaFill()->angle, -90);
    // The price area fill reaches down to four price steps below the range minimum: 9.5996 − 4 ×
    // 0.1001 = 9.1992.
    EXPECT_NEAR(*price->areaBaseValue(), 9.5996 - 4 * 0.1001, 1e-12);
    EXPECT_EQ(price->points().size(), 2);

    auto* volume = dynamic_cast<ChartBarPlot*>(chart.graph("graph_volume")->plotWithIdentifier("volume_data_plot"));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->barWidth(), 0.5);
    EXPECT_FALSE(volume->lineStyle().has_value());
    auto* macd = dynamic_cast<ChartBarPlot*>(chart.graph("graph_index")->plotWithIdentifier("MACD_MACD_data_plot"));
    ASSERT_NE(macd, nullptr);
    // MACD bars take one slot's worth of pixels: 242 slots over the 502 px between the 49 px
    // insets.
    EXPECT_EQ(macd->barWidth(), 242.0 / (600 - 98));
}

TEST(FenshiPlotItem, VolumeBarsAreDrawnInTheirColours)
{
    Chart chart(600, 400);
    FenshiPlotItem& item = chart.item;
    chart.setDay(10, 10.4, 9.9, 100);
    // The time list gives six slots, so the four bars land in a wide x range where individual slot
    // centres can be probed.
    item.setTimeArrayHHmm({"09:31", "09:32", "09:33", "09:34", "09:35", "09:36"});
    item.setCurvesMArray(dayCurves({10.00, 10.01, 10.01, 10.00}, {100, 100, 100, 100}));
    item.reloadData();

    const ChartGraph* volume = chart.graph("graph_volume");
    const ChartPixelProbe probe(*volume);
    // The bar at slot 1 follows a rise from 10.00 to 10.01 and is drawn red. The bar at slot 3
    // follows a fall back to 10.00 and is drawn green.
    EXPECT_EQ(probe.colorAtPlotPoint(*volume->defaultPlotSpace(), QPointF(1, 40)), QColor(233, 51, 51));
    EXPECT_EQ(probe.colorAtPlotPoint(*volume->defaultPlotSpace(), QPointF(3, 40)), QColor(68, 169, 80));
}

// ---- Data source -----------------------------------------------------------------

TEST(FenshiPlotItem, DataSourceServesTheCurvesPoints)
{
    Chart chart(600, 400); // volume view 100 high
    FenshiPlotItem& item = chart.item;
    item.setCurvesMArray(dayCurves({10.00, 10.01, 10.01, 10.00}, {0, 1, 60, 3}, {0, -0.1}));
    // reloadData may recompute the volume maximum from the curves, so it is set again afterwards.
    // The lookups below then use 2500 with the 100 px volume view.
    item.setQuota_yxias_max(2500); // 2·Q/H = 50
    item.reloadData();
    item.setQuota_yxias_max(2500);

    // A plot from a separate graph is unknown to the item. It gets zero records and no values.
    ChartGraph unknownGraph;
    const ChartPlot* unknown = unknownGraph.addLinePlot("no_such_plot");
    EXPECT_EQ(item.numberOfRecords(*unknown), 0);
    EXPECT_EQ(item.numberForPlot(*unknown, ChartPlot::FieldY, 0), std::nullopt);

    auto* volume = dynamic_cast<ChartBarPlot*>(chart.graph("graph_volume")->plotWithIdentifier("volume_data_plot"));
    EXPECT_EQ(item.numberOfRecords(*volume), 4);
    EXPECT_EQ(item.numberForPlot(*volume, ChartPlot::FieldX, 2), 2);
    EXPECT_EQ(item.numberForPlot(*volume, ChartPlot::FieldY, 0), 0);
    // A nonzero volume is raised to at least 2 × 2500 / 100 = 50 so that it still shows as a bar.
    // Volume 0 stays 0, and 60 is already above the floor.
    EXPECT_EQ(item.numberForPlot(*volume, ChartPlot::FieldY, 1), 50);
    EXPECT_EQ(item.numberForPlot(*volume, ChartPlot::FieldY, 2), 60);
    // Index 4 is past the four records and gives no value.
    EXPECT_EQ(item.numberForPlot(*volume, ChartPlot::FieldY, 4), std::nullopt);

    // Bar colours follow the price change from the previous minute. The first bar and the
    // unchanged third bar are neutral, bar 1 (up) is red and bar 3 (down) is green.
    const std::optional<QColor> expected[] = {QColor(30, 50, 65), QColor(233, 51, 51), QColor(30, 50, 65),
                                              QColor(68, 169, 80)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(item.barFillForBarPlot(*volume, i), expected[i]) << i;

    auto* macd = dynamic_cast<ChartBarPlot*>(chart.graph("graph_index")->plotWithIdentifier("MACD_MACD_data_plot"));
    // MACD bars are coloured by sign: zero counts as rising, negative falls. Index 7, past the two
    // values, also comes back red.
    EXPECT_EQ(item.barFillForBarPlot(*macd, 0), QColor(233, 51, 51)) << "zero is up";
    EXPECT_EQ(item.barFillForBarPlot(*macd, 1), QColor(68, 169, 80));
    EXPECT_EQ(item.barFillForBarPlot(*macd, 7), QColor(233, 51, 51));
}

// ---- Values of one minute --------------------------------------------------------

TEST(FenshiPlotItem, MinuteLookups)
{
    FenshiPlotItem item;
    // Before any data is set, each lookup returns its own empty marker: an empty string, "--" or
    // nullopt.
    EXPECT_EQ(item.jinEWithXPoint(0), "");
    EXPECT_EQ(item.volumeWithXPoint(0), "");
    EXPECT_EQ(item.newPriceWithXPoint(0), "--");
    EXPECT_EQ(item.MACD_DEA_WithXPoint(0), std::nullopt);
    EXPECT_EQ(item.timeWithXPoint(0), "");

    item.setJinEData(seriesOf({100, 250, 400}));
    item.setTimeArrayHHmm({"09:30", "09:31"});
    item.setCurvesMArray(dayCurves({10.5, 10.25}, {7, 8}, {0.1, 0.2, 0.3}));
    item.setProperties();

    EXPECT_EQ(item.jinEWithXPoint(0), "100");
    // Cumulative amounts 100, 250 and 400 become per-minute amounts: 100, 250 − 100 = 150 and 400
    // − 250 = 150.
    EXPECT_EQ(item.jinEWithXPoint(1), "150");
    EXPECT_EQ(item.jinEWithXPoint(2), "150");
    EXPECT_EQ(item.jinEWithXPoint(3), "--");
    EXPECT_EQ(item.jinEWithXPoint(-1), "--");
    EXPECT_EQ(item.newPriceWithXPoint(1), "10.25");
    EXPECT_EQ(item.newPriceWithXPoint(2), "--");
    EXPECT_EQ(item.junJiaWithXPoint(0), "10.5");
    EXPECT_EQ(item.volumeWithXPoint(1), "8");
    EXPECT_EQ(item.volumeWithXPoint(2), "--");
    EXPECT_EQ(item.timeWithXPoint(1), "09:31");
    EXPECT_EQ(item.timeWithXPoint(2), "");
    EXPECT_EQ(item.MACD_DEA_WithXPoint(1), 0.2);
    // An index past the last MACD value, 9 here, gives the last value, 0.3. A negative index gives
    // nothing.
    EXPECT_EQ(item.MACD_DEA_WithXPoint(9), 0.3);
    EXPECT_EQ(item.MACD_DEA_WithXPoint(-1), std::nullopt);
    // dayCurves is given no volume-ratio values here, so the lookup is empty.
    EXPECT_EQ(item.LiangBiWithXPoint(0), std::nullopt);
    EXPECT_EQ(item.currentDataCount(), 2);

    // For the URFI market the average price is not shown, and every slot gives "--".
    item.setMarket("URFI");
    EXPECT_EQ(item.junJiaWithXPoint(0), "--");
    EXPECT_EQ(item.junJiaWithXPoint(1), "--");
}

TEST(FenshiPlotItem, IndicatorTitleDataStopsAtTheFirstMissingValue)
{
    FenshiPlotItem item;
    std::vector<CurveObject> curves = dayCurves({10, 10}, {1, 1}, {0.5});
    // Curve 6 is emptied. The map built for the title keeps MACD and DIFF and stops where the
    // first value is missing.
    curves[6].setCurveData(Series{}); // no DEA
    item.setCurvesMArray(curves);
    item.setProperties();

    // The lookup is at currentDataCount, one past the last minute, and still returns the last
    // values.
    const std::optional<QVariantMap> macd = item.getIndexIndicatorDataWithXPoint(item.currentDataCount());
    ASSERT_TRUE(macd.has_value());
    EXPECT_EQ(*macd, (QVariantMap{{"Title", "MACD(12,26,9)"}, {"MACD", 0.5}, {"DIFF", 0.5}}));

    item.setIndexType(4);
    EXPECT_EQ(item.getIndexIndicatorDataWithXPoint(0), (QVariantMap{{"Title", "量比"}}));
    item.setIndexType(2);
    // Index type 2 has no title data at all.
    EXPECT_EQ(item.getIndexIndicatorDataWithXPoint(0), std::nullopt);
}

TEST(FenshiPlotItem, Units)
{
    // Below 10000 there is no unit, shown as "0". The unit steps up at 1e4, 1e8 and 1e12.
    EXPECT_EQ(FenshiPlotItem::getUnit(9999), "0");
    EXPECT_EQ(FenshiPlotItem::getUnit(10000), "万");
    EXPECT_EQ(FenshiPlotItem::getUnit(123456789), "亿");
    EXPECT_EQ(FenshiPlotItem::getUnit(2e12), "万亿");
    // The two-argument withUnit divides the first value by the unit of the second. 92592 asks for
    // 万, so 30864 becomes 3.09. 9999 asks for none, so 30864 stays whole.
    EXPECT_EQ(FenshiPlotItem::withUnit("30864", "92592"), "3.09");
    EXPECT_EQ(FenshiPlotItem::withUnit("30864", "9999"), "30864");
    EXPECT_EQ(FenshiPlotItem::withUnit("250000000", "300000000"), "2.50");
    EXPECT_EQ(FenshiPlotItem::withUnit(123456.0), "12.35");
    // Below 10000 the one-argument form rounds to an integer: 9999.4 becomes "9999".
    EXPECT_EQ(FenshiPlotItem::withUnit("9999.4"), "9999");
}

// ---- Visibility and themes -------------------------------------------------------

TEST(FenshiPlotItem, IndicatorSwitchShowsOnlyItsCurves)
{
    Chart chart;
    FenshiPlotItem& item = chart.item;
    item.setCurvesMArray(dayCurves({10, 10.1}, {1, 2}, {0.1, 0.2}, {1, 2}));
    // Setting a volume-ratio bound of 2 lets the later switch to volume ratio be checked against a
    // range of 2 × 1.001.
    item.setIndex_liangbi_yxias_max(2);

    item.showIndex_LiangBi();
    EXPECT_EQ(item.indexType(), 4u);
    // Before the first reload no plots exist, so switching only records the index type and the
    // curve still counts as hidden.
    EXPECT_TRUE(item.isCurveHidden("LiangBi_data_plot")) << "no plots yet: nothing to show";

    item.reloadData();
    for (const char* id : {"LiangBi_data_plot", "MACD_MACD_data_plot", "MACD_DIFF_data_plot", "MACD_DEA_data_plot"})
        EXPECT_FALSE(item.isCurveHidden(id)) << id << ": all visible after the first reload";

    item.showIndex_MACD();
    EXPECT_EQ(item.indexType(), 0u);
    EXPECT_FALSE(item.isCurveHidden("MACD_MACD_data_plot"));
    EXPECT_FALSE(item.isCurveHidden("MACD_DIFF_data_plot"));
    EXPECT_FALSE(item.isCurveHidden("MACD_DEA_data_plot"));
    EXPECT_TRUE(item.isCurveHidden("LiangBi_data_plot"));
    // An unknown identifier counts as hidden, while the price plot is never affected by the
    // indicator switch.
    EXPECT_TRUE(item.isCurveHidden("no_such_plot"));
    EXPECT_FALSE(item.isCurveHidden("fenshi_data_plot"));

    item.showIndex_LiangBi();
    EXPECT_FALSE(item.isCurveHidden("LiangBi_data_plot"));
    EXPECT_TRUE(item.isCurveHidden("MACD_DIFF_data_plot"));
    // Switching to volume ratio rescales the indicator range to its own bound at once, without a
    // reload.
    EXPECT_EQ(item.index_yxias_max(), 1.001 * 2);

    item.hideCurveWithIdentifier("average_data_plot");
    EXPECT_TRUE(item.isCurveHidden("average_data_plot"));
    item.showCurveWithIdentifier("average_data_plot");
    EXPECT_FALSE(item.isCurveHidden("average_data_plot"));
}

TEST(FenshiPlotItem, BothThemesLeaveTheSameColoursAndWhiteFills)
{
    Chart chart;
    FenshiPlotItem& item = chart.item;
    EXPECT_EQ(item.labelColor(), QColor(212, 229, 250));
    EXPECT_EQ(item.crossLineColor(), QColor(178, 201, 230));

    // Collects every colour that a theme could change: the four item colours and each graph's fill
    // and plot-area fill.
    const auto look = [&item] {
        std::vector<QColor> colours{item.labelColor(), item.floatLayerColor(), item.floatLayerTextColor(),
                                    item.crossLineColor()};
        for (const std::unique_ptr<ChartGraph>& graph : item.graphs()) {
            colours.push_back(graph->fill());
            colours.push_back(graph->plotAreaFrame().fill().value_or(QColor()));
        }
        return colours;
    };
    item.resetThemeToBlack();
    const std::vector<QColor> black = look();
    item.resetThemeToWhite();

    // Switching to white after black leaves every collected colour unchanged, and graph fills stay
    // white.
    EXPECT_EQ(look(), black);
    EXPECT_EQ(chart.graph("graph_index")->fill(), QColor(Qt::white));
    EXPECT_EQ(item.floatLayerColor(), QColor(248, 249, 251, 204));
}

TEST(FenshiPlotItem, KillGraphLeavesNoHostingViewAndAFreshRightAxisOnTheNextRender)
{
    Chart chart;
    ChartGraph* price = chart.graph("graph_plot");
    auto annotation = std::make_shared<ChartAnnotation>(price->defaultPlotSpace(), QPointF(1, 10));
    price->addAnnotation(annotation);
    chart.item.setSymbolTextAnnotation(annotation);

    // killGraph must detach the symbol annotation from the price graph, drop the item's reference
    // to it, delete all graphs and clear the cached right axis.
    chart.item.killGraph();
    EXPECT_EQ(annotation->graph(), nullptr) << "taken off the price graph";
    EXPECT_EQ(chart.item.symbolTextAnnotation(), nullptr);
    EXPECT_TRUE(chart.item.graphs().empty());
    EXPECT_EQ(chart.item.yRightAxis(), nullptr);

    // Rendering again builds a new right axis, since the old one went with the killed graphs.
    chart.item.renderInView(&chart.view, std::nullopt, true);
    EXPECT_NE(chart.graph("graph_plot")->axisWithIdentifier("plot_yxias_right"), nullptr);
}

// ---- Zero counts and sizes never give inf or NaN ------------------------------------

TEST(FenshiPlotItem, StepCountsOfZeroGiveEmptyLabelTables)
{
    QWidget view;
    view.resize(600, 400);
    view.show();
    // A default item starts with zero price steps and zero indicator lines, and the volume count
    // is also set to zero. Any step computed by division would then divide by zero.
    FenshiPlotItem item; // counts as after init: ystepCount 0, indexSapLineCount 0
    item.setQuotaSapLineCount(0);
    item.renderInView(&view, std::nullopt, true);
    item.setYxias_center(10);
    item.setYxias_max(10.4);
    item.setYxias_min(9.9);
    item.setQuota_yxias_max(100);
    item.setCurvesMArray(dayCurves({10, 10.1}, {1, 2}, {0.1}));
    item.reloadData();

    // With zero counts every label table is empty, and every range, axis position and tick below
    // must still be finite.
    EXPECT_TRUE(item.ylabelTexts_realLine().empty());
    EXPECT_TRUE(item.ylabelTexts_quota().empty());
    EXPECT_TRUE(item.ylabelTexts_index().empty());
    for (const std::unique_ptr<ChartGraph>& graph : item.graphs()) {
        for (ChartPlotSpace* space : graph->plotSpaces())
            for (const ChartRange& range : {space->xRange(), space->yRange()})
                EXPECT_TRUE(std::isfinite(range.location) && std::isfinite(range.length)) << graph->identifier().toStdString();
        for (const std::shared_ptr<ChartAxis>& axis : graph->axes()) {
            EXPECT_TRUE(std::isfinite(axis->orthogonalPosition()));
            EXPECT_FALSE(hasNonFinite(axis->minorTickLocations()));
        }
    }
    auto* price = dynamic_cast<ChartLinePlot*>(item.graphWithIdentifier("graph_plot")->plotWithIdentifier("fenshi_data_plot"));
    // The price area base, which is the minimum less four steps, must stay finite with a zero
    // step.
    EXPECT_TRUE(std::isfinite(*price->areaBaseValue()));
}

TEST(FenshiPlotItem, AVolumeViewWithoutHeightRaisesNoBar)
{
    QWidget window;
    auto* view = new QWidget(&window);
    // The item is rendered into a zero-size child, so every hosting view has zero height.
    view->resize(0, 0); // every hosting view is empty
    FenshiPlotItem item;
    item.setQuotaSapLineCount(4);
    item.setYstepCount(4);
    item.renderInView(view, std::nullopt, true);
    item.setCurvesMArray(dayCurves({10, 10}, {1, 2}));
    item.setQuota_yxias_max(100);
    item.reloadData();

    const ChartPlot* volume = item.graphWithIdentifier("graph_volume")->plotWithIdentifier("volume_data_plot");
    // The minimum-bar rule divides by the view height. With zero height nothing counts as a very
    // small volume, and volume 1 is served unchanged.
    EXPECT_FALSE(item.isVeryLittleVolume(1));
    EXPECT_EQ(item.numberForPlot(*volume, ChartPlot::FieldY, 0), 1);
}

TEST(FenshiPlotItem, MacdBarsGetTheirWidthAtTheFirstReloadThatFindsOne)
{
    QWidget window;
    auto* view = new QWidget(&window);
    view->resize(0, 0);
    FenshiPlotItem item;
    item.setYstepCount(4);
    item.renderInView(view, std::nullopt, true);
    item.setCurvesMArray(dayCurves({10, 10}, {1, 2}, {0.1, 0.2}));
    item.reloadData();

    auto* macd = dynamic_cast<ChartBarPlot*>(item.graphWithIdentifier("graph_index")->plotWithIdentifier("MACD_MACD_data_plot"));
    ASSERT_NE(macd, nullptr);
    // Without any plot width there is no per-bar width, and the MACD bars are created with width
    // 0.
    EXPECT_EQ(item.perBarWidth(), 0);
    EXPECT_EQ(macd->barWidth(), 0);

    window.resize(600, 400);
    view->resize(600, 400);
    window.show();
    item.reloadData();
    // The first reload with a 600 px view sets 242 / 502, the slots over the width inside the
    // insets.
    EXPECT_EQ(macd->barWidth(), 242.0 / 502);

    view->resize(900, 400);
    item.reloadData();
    // After a positive width is found it is not recomputed: widening the view to 900 px keeps 242
    // / 502.
    EXPECT_EQ(macd->barWidth(), 242.0 / 502) << "kept after the first width";
}

// ---- Axis labels -------------------------------------------------------------------

namespace {

// These are the rise, fall and neutral label colours used by the item in the tests above.
const QColor Rise(233, 51, 51);
const QColor Fall(68, 169, 80);
const QColor Neutral(30, 50, 65);

using ShownLabel = ShownAxisLabel;

// The labels the item gives the axis for its own minor ticks (or the locations given), by text.
std::map<QString, ShownLabel> relabel(FenshiPlotItem& item, ChartAxis& axis,
                                      std::optional<std::set<double>> locations = std::nullopt)
{
    // Relabelling replaces the axis's labels, and ShownAxisLabel::of reads back what is now on the
    // axis.
    item.axisWillRelabelMinorTicks(axis, locations.value_or(axis.minorTickLocations()));
    std::map<QString, ShownLabel> shown;
    for (const ShownLabel& entry : ShownAxisLabel::of(axis))
        shown[entry.text + (shown.count(entry.text) ? QString::number(entry.location) : QString())] = entry;
    return shown;
}

} // namespace

TEST(FenshiPlotItem, PriceAndPercentageLabelsAreColouredAgainstTheBasePrice)
{
    Chart chart;
    FenshiPlotItem& item = chart.item;
    chart.setDay(10.0, 10.2, 9.8, 1000);
    item.reloadData();
    ChartAxis& left = *chart.graph("graph_plot")->axisWithIdentifier("plot_yxias");
    // With base 10.0, high 10.2 and low 9.8 the range is 10 ± 0.2002 in four steps, which gives
    // nine labels.
    const std::map<QString, ShownLabel> prices = relabel(item, left);
    ASSERT_EQ(prices.size(), 9u);
    EXPECT_EQ(prices.at("10.20").colour, Rise);
    EXPECT_EQ(prices.at("10.00").colour, item.floatLayerTextColor());
    EXPECT_EQ(prices.at("9.80").colour, Fall);
    for (const auto& [text, label] : prices) {
        // Only the lowest label is lifted by 5 px so that it stays above the bottom edge. All
        // labels share the axis's label offset horizontally.
        EXPECT_EQ(label.offsetY, text == "9.80" ? 5 : 0) << text.toStdString();
        EXPECT_EQ(label.offsetX, left.labelOffset());
    }

    const std::map<QString, ShownLabel> percentages = relabel(item, *item.yRightAxis());
    EXPECT_EQ(percentages.at("0.00%").colour, item.floatLayerTextColor());
    std::vector<std::pair<QString, QColor>> ends;
    for (const std::shared_ptr<ChartAxisLabel>& label : item.yRightAxis()->axisLabels()) {
        const auto layer = std::dynamic_pointer_cast<ChartTextLayer>(label->contentLayer());
        // The two ends read 2.00% either way, since 0.2 / 10 = 2%. Only their colour shows the
        // sign, so they are found by tick location.
        if (label->tickLocation() == 10.2 || label->tickLocation() == 9.8) {
            ends.emplace_back(layer->text(), layer->textStyle().color);
            EXPECT_EQ(dynamic_cast<const QVPlotAxisLabel&>(*label).offset_y(), label->tickLocation() == 9.8 ? 5 : 0);
        }
    }
    // The labels are in ascending tick order: 9.8 (green) comes before 10.2 (red).
    EXPECT_EQ(ends, (std::vector<std::pair<QString, QColor>>{{"2.00%", Fall}, {"2.00%", Rise}}));
}

TEST(FenshiPlotItem, PriceWithinTwoToTheMinus23OfTheSixDecimalBaseIsLevel)
{
    Chart chart;
    FenshiPlotItem& item = chart.item;
    // The base is compared after rounding to six decimals. Prices within 2⁻²³ ≈ 1.19e-7 of that
    // rounded base count as level.
    item.setYxias_center(10.0000004); // reads 10.000000 at six decimals
    ChartAxis& left = *chart.graph("graph_plot")->axisWithIdentifier("plot_yxias");
    item.axisWillRelabelMinorTicks(left, {10.0, 10.0000001, 10.0000003, 9.9999997});
    std::vector<QColor> colours;
    for (const std::shared_ptr<ChartAxisLabel>& label : left.axisLabels())
        colours.push_back(std::dynamic_pointer_cast<ChartTextLayer>(label->contentLayer())->textStyle().color);
    const QColor level = item.floatLayerTextColor();
    // The set orders the locations ascending. 9.9999997 is 3e-7 below the base (fall), 10.0 and
    // 10.0000001 are within the tolerance (level), and 10.0000003 is above it (rise).
    EXPECT_EQ(colours, (std::vector<QColor>{Fall, level, level, Rise}));
}

TEST(FenshiPlotItem, PercentagesAgainstAZeroBaseShowNoValue)
{
    Chart chart;
    chart.item.setYxias_center(0);
    // A percentage of a zero base cannot be formed, so the labels read "--". Two labels still come
    // back, one per location.
    const std::map<QString, ShownLabel> labels = relabel(chart.item, *chart.item.yRightAxis(), std::set<double>{1.0, -1.0});
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels.begin()->second.text, "--");
}

// Three integer digits and three decimals are wider than the side inset in the default font:
// the labels must still show every digit inside the chart.
TEST(FenshiPlotItem, PriceLabelsStayWholeWithinTheChartsWidth)
{
    Chart chart(320, 400);
    FenshiPlotItem& item = chart.item;
    item.setMarket("UHKM");
    // At a base of 268.4 the labels carry three decimals, for example 281.068. In the default font
    // such text is wider than the 49 px side inset.
    chart.setDay(268.4, 281.068, 255.732, 1000);
    item.reloadData();
    // Grabbing the view forces layout, so the text layer frames below hold their drawn positions.
    chart.view.grab();

    const double width = chart.graph("graph_plot")->bounds().width();
    for (ChartAxis* axis : {item.graphWithIdentifier("graph_plot")->axisWithIdentifier("plot_yxias").get(), &*item.yRightAxis()}) {
        ASSERT_EQ(axis->axisLabels().size(), 9u);
        for (const std::shared_ptr<ChartAxisLabel>& label : axis->axisLabels()) {
            const auto layer = std::dynamic_pointer_cast<ChartTextLayer>(label->contentLayer());
            const QRectF frame = layer->frame();
            EXPECT_GE(frame.left(), 0) << layer->text().toStdString();
            EXPECT_LE(frame.right(), width) << layer->text().toStdString();
            // U+2026 is the ellipsis a cut-off text would show. Its absence means every digit was
            // drawn.
            EXPECT_FALSE(layer->text().contains(QChar(0x2026))) << layer->text().toStdString();
        }
    }
    EXPECT_EQ(item.ylabelTexts_realLine().rbegin()->second, "281.068");
}

TEST(FenshiPlotItem, VolumeLabelsStandAtTheAxisLineWithTheUnitLifted)
{
    Chart chart;
    // A maximum of 1000000 gives four volume labels with a unit. They are checked for placement,
    // not for their values.
    chart.setDay(10, 10.4, 9.9, 1000000);
    chart.item.reloadData();
    ChartAxis& axis = *chart.graph("graph_volume")->axisWithIdentifier("quota_yxias");
    const std::map<QString, ShownLabel> labels = relabel(chart.item, axis);
    ASSERT_EQ(labels.size(), 4u);
    for (const auto& [text, label] : labels) {
        EXPECT_EQ(label.colour, Neutral);
        EXPECT_EQ(label.offsetX, 0);
        EXPECT_EQ(label.offset, axis.labelOffset());
        // Volume labels stand at the axis line with no horizontal shift. Only the unit label is
        // lifted 7 px.
        EXPECT_EQ(label.offsetY, text == "万" ? 7 : 0) << text.toStdString();
    }
    // The right volume axis also gets four labels.
    EXPECT_EQ(relabel(chart.item, *chart.item.yRightAxis_quota()).size(), 4u);
}

TEST(FenshiPlotItem, IndicatorLabelsFollowTheSignAndTheRangeEndsMoveInwards)
{
    Chart chart(600, 800);
    FenshiPlotItem& item = chart.item;
    // Four lines over a range symmetric about zero put lines at both ends, at 0.00, and in
    // between. The 800 px height gives room for all labels.
    item.setIndexSapLineCount(4);
    item.setCurvesMArray(dayCurves({10, 10}, {1, 1}, {0.05, -0.02}));
    item.setIndex_liangbi_yxias_max(2.5);
    item.setIndex_liangbi_yxias_min(0.5);
    item.reloadData();
    ChartAxis& axis = *chart.graph("graph_index")->axisWithIdentifier("index_yxias");
    std::map<QString, ShownLabel> labels = relabel(item, axis);
    ASSERT_TRUE(labels.count("0.05") && labels.count("-0.05") && labels.count("0.00"));
    // The top end moves 7 px down (negative offset) and the bottom end 5 px up, so both stay
    // inside the indicator area. Both are coloured by sign.
    EXPECT_EQ(labels.at("0.05").offsetY, -7);
    EXPECT_EQ(labels.at("0.05").colour, Rise);
    EXPECT_EQ(labels.at("-0.05").offsetY, 5);
    EXPECT_EQ(labels.at("-0.05").colour, Fall);
    EXPECT_EQ(labels.at("0.00").offsetY, 0);
    EXPECT_EQ(labels.at("0.00").colour, item.floatLayerTextColor());
    EXPECT_EQ(labels.at("0.00").offset, axis.labelOffset());

    // Volume-ratio ends are tested whichever indicator is shown.
    item.setIndex_liangbi_yxias_max(0.03);
    item.setIndex_liangbi_yxias_min(-0.03);
    labels = relabel(item, axis);
    EXPECT_EQ(labels.at("0.03").offsetY, -7);
    EXPECT_EQ(labels.at("-0.03").offsetY, 5);
}

TEST(FenshiPlotItem, IndicatorReferencesTakeThreeDecimalsBelowAStepOfOneHundredth)
{
    Chart chart(600, 2000);
    FenshiPlotItem& item = chart.item;
    // With twenty lines over ±0.05 × 1.001 the step is about 0.005, below one hundredth. Labels
    // therefore take three decimals, such as 0.045 and 0.050.
    item.setIndexSapLineCount(20);
    item.setCurvesMArray(dayCurves({10, 10}, {1, 1}, {0.05, -0.05}));
    item.reloadData();
    // The volume-ratio bound 0.045 matches one of the lines, so that label is moved inwards like
    // the 0.050 end.
    item.setIndex_liangbi_yxias_max(0.045);
    ChartAxis& axis = *chart.graph("graph_index")->axisWithIdentifier("index_yxias");
    const std::map<QString, ShownLabel> labels = relabel(item, axis);
    ASSERT_EQ(labels.size(), 21u);
    EXPECT_EQ(labels.at("0.045").offsetY, -7);
    EXPECT_EQ(labels.at("0.050").offsetY, -7);
    EXPECT_EQ(labels.at("-0.050").offsetY, 5);
    EXPECT_EQ(labels.at("0.040").offsetY, 0);
}

TEST(FenshiPlotItem, TimeLabelsStandUnderVolumeAndIndicatorGraphsOnly)
{
    Chart chart;
    chart.item.setTimeArrayHHmm(aShareMinutes());
    chart.item.reloadData();
    for (const char* graph : {"graph_volume", "graph_index"}) {
        ChartAxis& axis = *chart.item.graphWithIdentifier(graph)->axes().front();
        const std::map<QString, ShownLabel> labels = relabel(chart.item, axis);
        ASSERT_TRUE(labels.count("09:30")) << graph;
        // Each minor tick of the time axis gets exactly one label.
        EXPECT_EQ(labels.size(), axis.minorTickLocations().size());
        // Time labels are plain, neutral in colour and have no offset, unlike the price and volume
        // labels.
        EXPECT_TRUE(labels.at("09:30").plain);
        EXPECT_EQ(labels.at("09:30").colour, Neutral);
        EXPECT_EQ(labels.at("09:30").offset, 0);
    }
    ChartAxis& priceTime = *chart.graph("graph_plot")->axisWithIdentifier("plot_xxias");
    chart.item.axisWillRelabelMinorTicks(priceTime, priceTime.minorTickLocations());
    // The price graph's time axis gets no labels, because time labels stand only under the volume
    // and indicator graphs.
    EXPECT_TRUE(priceTime.axisLabels().empty());
}
