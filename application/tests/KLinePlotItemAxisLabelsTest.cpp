#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "KLinePlotItemFixture.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartAxisLabel.h"
#include "ShownAxisLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Item = KLinePlotItem;
using kline_fixture::Bars;
using Chart = kline_fixture::Chart<>;

const QColor LabelColor(30, 50, 65);

using ShownLabel = ShownAxisLabel;

std::vector<ShownLabel> labelsOf(const ChartAxis& axis)
{
    return ShownAxisLabel::of(axis);
}

// A label's upward shift on the left and the right axis, and its colour.
struct LabelCase
{
    QString text;
    double left;
    double right;
    QColor colour = LabelColor;
};

// The label of that text; a failure when there is none.
ShownLabel labelWithText(const ChartAxis& axis, const QString& text)
{
    for (const ShownLabel& label : labelsOf(axis)) {
        if (label.text == text)
            return label;
    }
    ADD_FAILURE() << "no label " << text.toStdString() << " on " << axis.identifier().toStdString();
    return {};
}

// As the kit asks: major ticks first, then the minor ones given.
void relabel(Item& item, ChartAxis& axis, const std::set<double>& locations)
{
    item.axisWillRelabelMajorTicks(axis, axis.majorTickLocations());
    item.axisWillRelabelMinorTicks(axis, locations);
}

ChartAxis& axisNamed(const Chart& chart, const char* graph, const char* axis)
{
    std::shared_ptr<ChartAxis> found = chart.graph(graph)->axisWithIdentifier(axis);
    EXPECT_NE(found, nullptr) << axis;
    return *found;
}

std::set<double> locationsOf(const Item::LabelTable& table)
{
    std::set<double> locations;
    for (const auto& entry : table)
        locations.insert(entry.first);
    return locations;
}

// A price axis from 9.80 in five steps of 0.20, its top label 10.60.
void setPriceRange(Item& item, std::int64_t steps = 5)
{
    item.setOhlc_yrange_origin(9.80);
    item.setOhlc_yrange_length(1.0);
    item.setYstepCount(steps);
    item.setYmax_text(10.6);
    item.setYlabelTexts({{9.8, "9.80"}, {10.0, "10.00"}, {10.2, "10.20"}, {10.4, "10.40"}, {10.6, "10.60"}});
}

} // namespace

TEST(KLinePlotItem, PriceLabelsRaiseTheBottomAndLowerTheTopOnTheLeftOnly)
{
    Chart chart;
    Item& item = chart.item;
    setPriceRange(item);
    ChartAxis& left = axisNamed(chart, "graph_plot", "plot_yxias");
    ChartAxis& right = *item.yRightAxis();
    relabel(item, left, locationsOf(item.ylabelTexts()));
    relabel(item, right, locationsOf(item.ylabelTexts()));

    for (const LabelCase& c : {LabelCase{"9.80", 5, 5}, LabelCase{"10.00", 0, 0}, LabelCase{"10.40", 0, 0},
                               LabelCase{"10.60", -5, 0}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(labelWithText(left, c.text).offsetY, c.left);
        EXPECT_EQ(labelWithText(right, c.text).offsetY, c.right);
    }
    const ShownLabel bottom = labelWithText(left, "9.80");
    EXPECT_EQ(bottom.colour, LabelColor);
    EXPECT_EQ(bottom.offsetX, left.labelOffset());
    EXPECT_EQ(bottom.location, 9.8);
    EXPECT_EQ(labelsOf(left).size(), 5u);
}

TEST(KLinePlotItem, PriceLabelsWithoutStepsRaiseNothing)
{
    Chart chart;
    Item& item = chart.item;
    setPriceRange(item, 0);
    for (ChartAxis* axis : {&axisNamed(chart, "graph_plot", "plot_yxias"), item.yRightAxis().get()}) {
        relabel(item, *axis, locationsOf(item.ylabelTexts()));
        for (const ShownLabel& label : labelsOf(*axis)) {
            EXPECT_TRUE(std::isfinite(label.offsetY));
            EXPECT_NE(label.offsetY, 5) << label.text.toStdString();
        }
    }
}

TEST(KLinePlotItem, VolumeLabelsLowerTheMaximumAndRaiseTheUnit)
{
    Chart chart;
    Item& item = chart.item;
    item.setQuota_yxias_max(1234567);
    item.setYlabelTexts_quota({{0, "万"}, {617283.5, "61.73"}, {1234567, "123.46"}});
    struct Case
    {
        ChartAxis* axis;
        double unitRaise;
    };
    for (const Case& c : {Case{&axisNamed(chart, "graph_volume", "quota_yxias"), 7},
                          Case{item.yRightAxis_quota().get(), 8}}) {
        SCOPED_TRACE(c.axis->identifier().toStdString());
        relabel(item, *c.axis, locationsOf(item.ylabelTexts_quota()));
        EXPECT_EQ(labelWithText(*c.axis, "123.46").offsetY, -7);
        EXPECT_EQ(labelWithText(*c.axis, "万").offsetY, c.unitRaise);
        EXPECT_EQ(labelWithText(*c.axis, "61.73").offsetY, 0);
        EXPECT_EQ(labelWithText(*c.axis, "61.73").colour, LabelColor);
    }
}

TEST(KLinePlotItem, IndicatorLabelsOfRSILowerTheTopOnBothAxes)
{
    Chart chart;
    Item& item = chart.item;
    item.setIndexType(Item::RSI);
    item.setYlabelTexts_index({{0, "0.00"}, {50, "50.00"}, {100, "100.00"}});
    for (ChartAxis* axis : {&axisNamed(chart, "graph_index", "index_yxias"), item.yRightAxis_index().get()}) {
        SCOPED_TRACE(axis->identifier().toStdString());
        relabel(item, *axis, locationsOf(item.ylabelTexts_index()));
        EXPECT_EQ(labelWithText(*axis, "100.00").offsetY, -7);
        EXPECT_EQ(labelWithText(*axis, "50.00").offsetY, 0);
    }
}

TEST(KLinePlotItem, IndicatorLabelsTakeTheColourOfTheirSign)
{
    Chart chart;
    Item& item = chart.item;
    // MACD from -2 to 2 (margins included); the other indicators' ends elsewhere.
    item.setIndex_macd_yxias_max(2 * 1.001);
    item.setIndex_kdj_yxias_min(-20);
    item.setIndex_boll_yxias_min(9 * 0.999);
    item.setIndex_boll_yxias_max(11 * 1.001);
    item.setIndex_cci_yxias_min(-150 * 0.999);
    item.setIndex_cci_yxias_max(150 * 1.001);
    item.setYlabelTexts_index({{-2, "-2.00"}, {0, "0.00"}, {2, "2.00"}});
    ChartAxis& left = axisNamed(chart, "graph_index", "index_yxias");
    ChartAxis& right = *item.yRightAxis_index();
    relabel(item, left, locationsOf(item.ylabelTexts_index()));
    relabel(item, right, locationsOf(item.ylabelTexts_index()));

    const LabelCase cases[] = {
        {"-2.00", 5, 5, Item::fallColor()},
        {"0.00", 0, 5, item.floatLayerTextColor()},
        {"2.00", -7, -7, Item::riseColor()},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(labelWithText(left, c.text).colour, c.colour);
        EXPECT_EQ(labelWithText(right, c.text).colour, c.colour);
        EXPECT_EQ(labelWithText(left, c.text).offsetY, c.left);
        EXPECT_EQ(labelWithText(right, c.text).offsetY, c.right);
    }
}

TEST(KLinePlotItem, DatesStandUnderTheLowestGraphShown)
{
    Chart chart;
    Item& item = chart.item;
    item.setStart(5);
    item.setXlabelTexts({{5.0, "2021/03"}, {12.0, "04"}, {30.0, "05"}});
    const std::set<double> ticks{12, 30};
    ChartAxis& price = axisNamed(chart, "graph_plot", "plot_xxias");
    ChartAxis& volume = axisNamed(chart, "graph_volume", "quota_xxias");
    ChartAxis& index = axisNamed(chart, "graph_index", "index_xxias");

    for (ChartAxis* axis : {&price, &volume, &index})
        relabel(item, *axis, ticks);
    // The first bar in view carries its date before the ticks.
    const std::vector<ShownLabel> dates = labelsOf(index);
    ASSERT_EQ(dates.size(), 3u);
    EXPECT_EQ(dates[0].location, 5);
    EXPECT_EQ(dates[0].text, "2021/03");
    EXPECT_EQ(dates[2].text, "05");
    EXPECT_TRUE(dates[0].plain);
    EXPECT_EQ(dates[0].offset, index.labelOffset());
    EXPECT_EQ(dates[0].colour, LabelColor);
    for (ChartAxis* axis : {&price, &volume}) {
        ASSERT_EQ(labelsOf(*axis).size(), 2u);
        for (const ShownLabel& label : labelsOf(*axis))
            EXPECT_EQ(label.text, "");
    }

    item.setCurvePosition(2, true);
    relabel(item, volume, ticks);
    const std::vector<ShownLabel> underVolume = labelsOf(volume);
    ASSERT_EQ(underVolume.size(), 3u);
    EXPECT_EQ(underVolume[0].text, "2021/03");
    EXPECT_EQ(underVolume[1].text, "04");
    EXPECT_EQ(underVolume[0].offset, 0);
    const std::vector<std::shared_ptr<ChartAxisLabel>> held = price.axisLabels();
    relabel(item, price, {40});
    EXPECT_EQ(price.axisLabels(), held) << "left alone";
}

TEST(KLinePlotItem, RelabelLeavesNoLabelOfTheOldRange)
{
    Chart chart;
    Item& item = chart.item;
    setPriceRange(item);
    ChartAxis& left = axisNamed(chart, "graph_plot", "plot_yxias");
    relabel(item, left, locationsOf(item.ylabelTexts()));

    item.setOhlc_yrange_origin(20);
    item.setYmax_text(24);
    item.setYlabelTexts({{20, "20.00"}, {22, "22.00"}, {24, "24.00"}});
    relabel(item, left, {20, 22, 23, 24});
    QStringList texts;
    for (const ShownLabel& label : labelsOf(left))
        texts << label.text;
    texts.sort();
    // 23 has no text in the table.
    EXPECT_EQ(texts, QStringList({"", "20.00", "22.00", "24.00"}));
}

TEST(KLinePlotItem, KitDrawsTheItemsLabelsOnEveryAxis)
{
    Bars bars;
    Chart chart;
    chart.load(bars.days(200), 200);
    for (const char* graph : {"graph_plot", "graph_volume", "graph_index"})
        chart.graph(graph)->toPixmap();
    Item& item = chart.item;

    EXPECT_EQ(labelsOf(axisNamed(chart, "graph_plot", "plot_yxias")).size(), item.ylabelTexts().size());
    EXPECT_EQ(labelsOf(*item.yRightAxis()).size(), item.ylabelTexts().size());
    EXPECT_EQ(labelsOf(*item.yRightAxis_quota()).size(), item.ylabelTexts_quota().size());
    const std::vector<ShownLabel> dates = labelsOf(axisNamed(chart, "graph_index", "index_xxias"));
    ASSERT_FALSE(dates.empty());
    EXPECT_EQ(dates.front().location, double(item.start()));
    EXPECT_EQ(dates.front().text, item.xlabelTexts().at(double(item.start())));
}
