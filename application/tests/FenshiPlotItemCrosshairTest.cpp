/*
 * Tests the crosshair of FenshiPlotItem: minute snapping, arrow-key steps, pinning across reloads,
 * the value, time and percentage labels, the floating box, the indicator title row, Escape,
 * leaving the chart, and point conversion, with a closing test of VirtualPointer. The CrossChart
 * fixture builds a 600 x 400 view with a fake text measurer and a fake pointer service, loads a
 * day of ramp data, and turns plot coordinates (minute, value) into global positions to build
 * mouse events. Tests feed the item moves, double clicks and key steps, then check the crosshair
 * lines on each graph and the annotations the item exposes.
 */
#include "GUI_Layer/Drawing/FenshiPlotItem.h"

#include "FakePointerService.h"
#include "FakeTextMeasurer.h"
#include "GUI_Layer/Drawing/IndicatorTitleLayer.h"
#include "GUI_Layer/Drawing/MultiTextLayer.h"
#include "InputAtRest.h"
#include "IntradayCurves.h"
#include "Platform/ChartAnnotation.h"
#include "Platform/ChartCrosshairLine.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/VirtualPointer.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>

#include <cmath>

using namespace IntradayCurves;

namespace {

// Graph identifiers passed to graphWithIdentifier for the price, volume and index graphs; the
// helpers below dereference the result, so only these names may be used.
const char* const Price = "graph_plot";
const char* const Volume = "graph_volume";
const char* const Index = "graph_index";

// Returns count values, from `from` upward in steps of `step`, so ramp(3, 9.8, 0.004) gives 9.8,
// 9.804, 9.808; a count of 0 or less gives an empty vector, which the zero-record test relies on.
std::vector<double> ramp(int count, double from, double step)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(from + step * i);
    return values;
}

// A FenshiPlotItem in a 600 x 400 chart view with both crosshair flags set and an A-share
// day of `minutes` records around a base price of 10.
struct CrossChart
{
    // Both crosshair flags are switched on here, so a test that needs them off must clear them
    // itself. The item is given the fakes and rendered into the view before loadDay calls
    // reloadData.
    explicit CrossChart(int minutes = 100)
    {
        view.resize(600, 400);
        view.move(0, 0);
        view.show();
        item.setTextMeasurer(&measurer);
        item.setPointerService(&pointer);
        item.setMarket("USHA");
        item.setYstepCount(4);
        item.setQuotaSapLineCount(4);
        item.setIndexSapLineCount(3);
        item.setShowCrossLine(true);
        item.setShowFloatBox(true);
        item.renderInView(&view, std::nullopt, true);
        loadDay(minutes);
    }

    // Prices rise from 9.8 by 0.004 a minute, so minute 5 is 9.82, the value the floating-box test
    // reads. The third ramp rises from -0.2 by 0.005, so minute 10 is -0.15, the value the
    // title-row test reads. The axis centre is 10 with a range of 9.5 to 10.5.
    void loadDay(int minutes, const QStringList& times = aShareMinutes())
    {
        item.setTimeArrayHHmm(times);
        item.setCurvesMArray(dayCurves(ramp(minutes, 9.8, 0.004), ramp(minutes, 100, 10), ramp(minutes, -0.2, 0.005)));
        item.setJinEData(seriesOf(ramp(minutes, 1000, 1000)));
        item.setYxias_center(10);
        item.setYxias_max(10.5);
        item.setYxias_min(9.5);
        item.setQuota_yxias_max(2000);
        item.reloadData();
    }

    ChartGraph* graph(const char* identifier) const { return item.graphWithIdentifier(identifier); }

    // Maps a plot point (minute, value) through the graph's default plot space into graph
    // coordinates.
    QPointF graphPointAt(const char* identifier, double x, double y) const
    {
        return graph(identifier)->defaultPlotSpace()->graphPointForPlotPoint(QPointF(x, y));
    }

    // Chains plot point to graph point to widget point to a global screen position, so synthetic
    // events land where a real pointer would be.
    QPointF globalAt(const char* identifier, double x, double y) const
    {
        const ChartGraph* g = graph(identifier);
        return g->widget()->mapToGlobal(g->widgetPointFromGraphPoint(graphPointAt(identifier, x, y)));
    }

    // Builds a MouseMove with no buttons, using a position relative to the view, and hands it
    // straight to mouseMovedEvent without going through Qt's event dispatch.
    void moveTo(const char* identifier, double x, double y)
    {
        const QPointF global = globalAt(identifier, x, y);
        const QMouseEvent move(QEvent::MouseMove, view.mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                               Qt::NoModifier);
        item.mouseMovedEvent(&move);
    }

    // A double click enters through pointerDownInPlotSpace with the graph's default plot space and
    // the graph point, the path the chart's own hit testing uses; the price graph is the only one
    // that switches the crosshair.
    void doubleClick(const char* identifier, double x, double y)
    {
        const QPointF global = globalAt(identifier, x, y);
        const QMouseEvent click(QEvent::MouseButtonDblClick, view.mapFromGlobal(global), global, Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        item.pointerDownInPlotSpace(graph(identifier)->defaultPlotSpace(), &click, graphPointAt(identifier, x, y));
    }

    // Returns the first crosshair line with the given orientation on that graph, or nullptr if the
    // graph has none, which is how tests check that lines were removed.
    std::shared_ptr<ChartCrosshairLine> line(const char* identifier, Qt::Orientation orientation) const
    {
        for (const std::shared_ptr<ChartCrosshairLine>& line : graph(identifier)->crosshairLines())
            if (line->orientation() == orientation)
                return line;
        return nullptr;
    }

    // The minute the vertical line stands on; -1 without one.
    double minute() const
    {
        // Reads the price graph only; OnlyThePriceGraph... checks that the volume and index graphs
        // carry the same vertical position.
        const auto vertical = line(Price, Qt::Vertical);
        return vertical ? vertical->position() : -1;
    }

    // A null annotation counts as not shown, so tests can pass annotations the item has already
    // dropped.
    bool shows(const char* identifier, const std::shared_ptr<ChartAnnotation>& annotation) const
    {
        return annotation && graph(identifier)->containsAnnotation(annotation);
    }

    // The content layer must be a ChartTextLayer, because static_pointer_cast does not check the
    // type; a null annotation gives an empty string.
    static QString textOf(const std::shared_ptr<ChartAnnotation>& annotation)
    {
        return annotation ? std::static_pointer_cast<ChartTextLayer>(annotation->contentLayer())->text() : QString();
    }

    // Members are destroyed in reverse order, so item goes first and the view and both fakes it
    // was handed outlive it.
    FakeTextMeasurer measurer;
    FakePointerService pointer;
    QWidget view;
    FenshiPlotItem item;
};

} // namespace

TEST(FenshiPlotItem, PointerXSnapsToTheNearestMinute)
{
    // Halves round up: 12.4 gives 12 and 12.5 gives 13.
    EXPECT_EQ(FenshiPlotItem::snappedMinute(12.4), 12);
    EXPECT_EQ(FenshiPlotItem::snappedMinute(12.5), 13);

    CrossChart chart;
    chart.doubleClick(Price, 30, 10);
    chart.moveTo(Price, 12.4, 10.1);
    EXPECT_EQ(chart.minute(), 12);
    // At minute 12 the price is 9.8 + 0.004 * 12 = 9.848, but the horizontal line keeps the
    // pointer's 10.1.
    EXPECT_NEAR(chart.line(Price, Qt::Horizontal)->position(), 10.1, 1e-9) << "the raw y, not the minute's price";
    chart.moveTo(Price, 12.6, 10.1);
    EXPECT_EQ(chart.minute(), 13);
}

// Each row starts a 100-record chart (minutes 0 to 99), puts it in a state, presses one key step,
// and expects the crosshair to be shown at a minute and pinned or not. From off, left starts at
// the newest minute 99 and pins, and right starts at 0 unpinned. A pointer beyond the records, as
// at minute 150, is stepped back to 99. In these rows, pinned is expected only where the line ends
// on the newest minute.
TEST(FenshiPlotItem, KeyStepsFromEachState)
{
    struct Case
    {
        const char* name;
        std::function<void(CrossChart&)> before;
        int direction;
        double minute;
        bool pinned;
    };
    // Double click to switch the crosshair on, then move so that the last pointer event stands at
    // that minute.
    const auto pointerOn = [](double minute) {
        return [minute](CrossChart& chart) {
            chart.doubleClick(Price, minute, 10);
            chart.moveTo(Price, minute, 10);
        };
    };
    const Case cases[] = {
        {"left while off", [](CrossChart&) {}, -1, 99, true},
        {"right while off", [](CrossChart&) {}, 1, 0, false},
        {"left at minute 0", pointerOn(0), -1, 0, false},
        {"right onto the newest", pointerOn(98), 1, 99, true},
        {"right at the newest", pointerOn(99), 1, 99, true},
        {"right beyond the newest", pointerOn(150), 1, 99, true},
        {"left from the middle", pointerOn(50), -1, 49, false},
    };
    for (const Case& c : cases) {
        // A new chart for each row keeps crosshair and pin state from leaking between cases.
        CrossChart chart;
        c.before(chart);
        chart.item.resetFenShiCrossLineWithDirection(c.direction, 0);
        EXPECT_TRUE(chart.item.isCrossLineShowed()) << c.name;
        EXPECT_EQ(chart.minute(), c.minute) << c.name;
        EXPECT_EQ(chart.item.isCrossLineShouldMoveWhenDataReload(), c.pinned) << c.name;
    }
}

TEST(FenshiPlotItem, APinnedCrosshairFollowsNewDataAndAPointerMoveUnpinsIt)
{
    CrossChart chart;
    chart.item.resetFenShiCrossLinePositionToLeft(0);
    // The key step also moved the fake pointer, so the item drives the pointer rather than only
    // drawing the line.
    ASSERT_EQ(chart.minute(), 99);
    ASSERT_FALSE(chart.pointer.moves().isEmpty());

    // With 101 records the newest minute is 100, and a pinned line follows it.
    chart.loadDay(101);
    EXPECT_EQ(chart.minute(), 100);
    EXPECT_TRUE(chart.item.isCrossLineShouldMoveWhenDataReload());

    chart.moveTo(Price, 40, 10);
    EXPECT_FALSE(chart.item.isCrossLineShouldMoveWhenDataReload());
    chart.loadDay(110);
    // After a pointer move unpins the line, a reload with 110 records keeps it at minute 40.
    EXPECT_EQ(chart.minute(), 40) << "the last pointer event is replayed";
}

TEST(FenshiPlotItem, KeyStepsStopAtTheNewestRecordAndAtTheEndOfTheAxis)
{
    // 20 records but only 10 time slots: thirteen right steps from off start at 0 and stop at slot
    // 9, the axis end, not at record 19.
    CrossChart chart(20);
    QStringList shortDay = aShareMinutes().mid(0, 10);
    chart.loadDay(20, shortDay);
    chart.item.resetFenShiCrossLinePositionToRight(0);
    for (int step = 0; step < 12; ++step)
        chart.item.resetFenShiCrossLinePositionToRight(0);
    EXPECT_EQ(chart.minute(), 9) << "the axis has ten slots";
}

TEST(FenshiPlotItem, WithoutRecordsALeftKeyStartsAtMinusOneClampedIntoTheRanges)
{
    // With no records a left step aims at count - 1 = -1, which is clamped to minute 0, and the
    // horizontal value 0 is clamped to the bottom of the cross plot space.
    CrossChart chart(0);
    chart.item.resetFenShiCrossLinePositionToLeft(0);
    EXPECT_TRUE(chart.item.isCrossLineShowed());
    EXPECT_EQ(chart.minute(), 0);
    const ChartPlotSpace* cross = chart.graph(Price)->plotSpaceWithIdentifier("plot_cross_space");
    EXPECT_EQ(chart.line(Price, Qt::Horizontal)->position(), cross->yRange().minimum()) << "value 0, clamped";
}

TEST(FenshiPlotItem, ValueLabelTexts)
{
    CrossChart chart;
    // Real fonts: "1000.00" is wider than the fake's 49-point margin allows.
    chart.item.setTextMeasurer(nullptr);
    ChartGraph* price = chart.graph(Price);
    // Sets the axis to base ±5%, reloads, shows the price at minute 5 and returns the left and
    // right label texts. As checked below, 1234.56 on base 1230 shows "1235", 12.344 on 12.3 shows
    // "12.34", and 1000 shows "1000.00". The right label is the distance from the base, unsigned:
    // 10.15 and 9.85 on base 10 both give "1.50%".
    const auto priceLabels = [&](double base, double y) {
        chart.item.setYxias_center(base);
        chart.item.setYxias_max(base * 1.05);
        chart.item.setYxias_min(base * 0.95);
        chart.item.reloadData();
        chart.item.displayPriceAndDataAtPoint(5, y, price, price->defaultPlotSpace());
        return std::pair(CrossChart::textOf(chart.item.yValueTextAnnotation()),
                         CrossChart::textOf(chart.item.yRightValueTextAnnotation()));
    };
    EXPECT_EQ(priceLabels(1230, 1234.56).first, "1235");
    EXPECT_EQ(priceLabels(12.3, 12.344).first, "12.34");
    EXPECT_EQ(priceLabels(1000, 1000).first, "1000.00");
    EXPECT_EQ(priceLabels(10, 10.15).second, "1.50%");
    EXPECT_EQ(priceLabels(10, 9.85).second, "1.50%");

    ChartGraph* index = chart.graph(Index);
    // Index labels show the same text on both sides; 0.004 keeps three decimals and 0.25 two.
    for (const auto& [value, text] : {std::pair(0.004, "0.004"), std::pair(0.25, "0.25")}) {
        chart.item.displayPriceAndDataAtPoint(5, value, index, index->defaultPlotSpace());
        EXPECT_EQ(CrossChart::textOf(chart.item.yValueTextAnnotation_index()), text);
        EXPECT_EQ(CrossChart::textOf(chart.item.yRightValueTextAnnotation_index()), text);
    }
    // Showing an index value takes the price label off the price graph, but the item keeps the
    // object.
    EXPECT_FALSE(chart.shows(Price, chart.item.yValueTextAnnotation())) << "taken off, kept for reuse";
    EXPECT_NE(chart.item.yValueTextAnnotation(), nullptr);

    ChartGraph* volume = chart.graph(Volume);
    // The volume value 1500 is shown without decimals, and the index label comes off the index
    // graph.
    chart.item.displayPriceAndDataAtPoint(5, 1500, volume, volume->defaultPlotSpace());
    EXPECT_EQ(CrossChart::textOf(chart.item.yValueTextAnnotation_quota()), "1500");
    EXPECT_FALSE(chart.shows(Index, chart.item.yValueTextAnnotation_index()));
}

TEST(FenshiPlotItem, ValueLabelsStandOverTheAxisMargins)
{
    CrossChart chart;
    ChartGraph* price = chart.graph(Price);
    // With the fake measurer, the labels fill the 49-point axis margins: the left one ends at x
    // 49, the right one starts at 600 - 49 = 551, and both are centred on the value's y.
    chart.item.displayPriceAndDataAtPoint(5, 10.1, price, price->defaultPlotSpace());
    const QRectF left = chart.item.yValueTextAnnotation()->contentFrameInGraph();
    const QRectF right = chart.item.yRightValueTextAnnotation()->contentFrameInGraph();
    EXPECT_NEAR(left.right(), 49, 1e-6);
    EXPECT_NEAR(right.left(), 600 - 49, 1e-6);
    EXPECT_NEAR(left.center().y(), chart.graphPointAt(Price, 5, 10.1).y(), 1e-6);
}

// Three integer digits and three decimals are wider than the margin in the default font: the
// label shrinks to stay whole inside the chart, and the next short value is full size again.
TEST(FenshiPlotItem, AWideValueLabelIsFittedIntoTheMargin)
{
    // Real fonts and an axis range of 255.732 to 281.068, so the top value needs seven characters.
    CrossChart chart;
    chart.item.setTextMeasurer(nullptr);
    chart.item.setMarket("UHKM");
    chart.item.setYxias_center(268.4);
    chart.item.setYxias_max(281.068);
    chart.item.setYxias_min(255.732);
    chart.item.reloadData();
    ChartGraph* price = chart.graph(Price);
    const auto layerOf = [](const std::shared_ptr<ChartAnnotation>& label) {
        return std::static_pointer_cast<ChartTextLayer>(label->contentLayer());
    };

    chart.item.displayPriceAndDataAtPoint(5, 281.068, price, price->defaultPlotSpace());
    const QRectF left = chart.item.yValueTextAnnotation()->contentFrameInGraph();
    EXPECT_EQ(CrossChart::textOf(chart.item.yValueTextAnnotation()), "281.068");
    EXPECT_GE(left.left(), 0);
    EXPECT_NEAR(left.right(), 49, 1e-6);
    // The label stays inside the chart (left edge at 0 or more, right edge at 49) by shrinking its
    // font below 12.
    const double fittedSize = layerOf(chart.item.yValueTextAnnotation())->textStyle().fontSize;
    EXPECT_LT(fittedSize, 12);

    chart.item.setYxias_center(10);
    chart.item.setYxias_max(10.5);
    chart.item.setYxias_min(9.5);
    chart.item.reloadData();
    chart.item.displayPriceAndDataAtPoint(5, 10.1, price, price->defaultPlotSpace());
    // A short value gets the full font size of 12 again, so the shrink does not carry over to the
    // next label.
    EXPECT_EQ(layerOf(chart.item.yValueTextAnnotation())->textStyle().fontSize, 12);
}

TEST(FenshiPlotItem, AZeroBasePriceShowsNoDistance)
{
    CrossChart chart;
    chart.item.setYxias_center(0);
    ChartGraph* price = chart.graph(Price);
    // With a base of 0 the right label shows "--" instead of a percentage.
    chart.item.displayPriceAndDataAtPoint(5, 10.1, price, price->defaultPlotSpace());
    EXPECT_EQ(CrossChart::textOf(chart.item.yRightValueTextAnnotation()), "--");
}

TEST(FenshiPlotItem, TimeLabelStandsUnderTheLowestShownGraphAndGoesWithoutText)
{
    CrossChart chart;
    ChartGraph* price = chart.graph(Price);
    // The time label reads the time array at the minute (3 gives "09:33") and stands on the index
    // graph, the lowest one here.
    chart.item.displayPriceAndDataAtPoint(3, 10, price, price->defaultPlotSpace());
    EXPECT_EQ(CrossChart::textOf(chart.item.xValueTextAnnotation()), "09:33");
    EXPECT_TRUE(chart.shows(Index, chart.item.xValueTextAnnotation()));

    // After setCurvePosition(2, true) the time label moves to the volume graph as a separate
    // annotation, xValueTextAnnotation_withoutIndex.
    chart.item.setCurvePosition(2, true);
    chart.item.displayPriceAndDataAtPoint(4, 10, price, price->defaultPlotSpace());
    EXPECT_TRUE(chart.shows(Volume, chart.item.xValueTextAnnotation_withoutIndex()));
    EXPECT_EQ(CrossChart::textOf(chart.item.xValueTextAnnotation_withoutIndex()), "09:34");

    chart.item.setCurvePosition(2, false);
    chart.item.displayPriceAndDataAtPoint(4, 10, price, price->defaultPlotSpace());
    // With an empty time array no time label is shown on either graph, and the volume graph
    // carries no annotations at all.
    chart.item.setTimeArrayHHmm({});
    chart.item.displayPriceAndDataAtPoint(5, 10, price, price->defaultPlotSpace());
    EXPECT_FALSE(chart.shows(Index, chart.item.xValueTextAnnotation()));
    EXPECT_EQ(chart.item.xValueTextAnnotation_withoutIndex(), nullptr);
    EXPECT_TRUE(chart.graph(Volume)->annotations().empty());
}

TEST(FenshiPlotItem, TheFloatingBoxChangesSidesOnlyWhenThePointerComesUnderIt)
{
    CrossChart chart;
    ChartGraph* price = chart.graph(Price);
    // Shows the box for a pointer at that graph x and returns the box centre rounded to three
    // decimals, so that float noise does not break the exact checks.
    const auto boxAt = [&](double pointerX) {
        chart.item.displayDetailDataAtPoint(QPointF(pointerX, 100), QPointF(5, 10), price, price->defaultPlotSpace());
        return std::round(chart.item.floatAnnotation()->contentFrameInGraph().center().x() * 1000) / 1000;
    };
    // The box is 110 wide. On the right it spans 441 to 551, centre 496. A pointer at 440 is
    // outside it and the box stays; at 441 the pointer is under it and the box moves left to span
    // 49 to 159, centre 104.
    EXPECT_EQ(boxAt(300), 600 - 49 - 55) << "a box 110 wide starts on the right";
    ASSERT_EQ(chart.item.floatAnnotation()->contentLayer()->size().width(), 110);
    EXPECT_EQ(boxAt(440), 496);
    EXPECT_EQ(boxAt(441), 49 + 55);
    EXPECT_EQ(chart.item.floatBox_x(), 104);
    // On the left the box stays while the pointer is at 160 or more, and moves back right only
    // when the pointer reaches 159, under it.
    EXPECT_EQ(boxAt(300), 104);
    EXPECT_EQ(boxAt(160), 104);
    EXPECT_EQ(boxAt(159), 496);
    const QRectF frame = chart.item.floatAnnotation()->contentFrameInGraph();
    // The box's bottom edge sits at the graph height minus the top padding.
    EXPECT_NEAR(frame.top() + frame.height(), price->size().height() - price->paddings().top(), 1e-6);

    auto* box = static_cast<MultiTextLayer*>(chart.item.floatAnnotation()->contentLayer().get());
    // Label and value pairs: the time 09:35 and the latest price 9.82 at minute 5.
    EXPECT_EQ(box->texts().mid(0, 4), (QStringList{"时间", "09:35", "最新", "9.82"}));
    EXPECT_EQ(box->borderColor(), QColor(214, 221, 227));
}

TEST(FenshiPlotItem, TheIndicatorTitleRowFollowsTheCrosshairFromThePlotAreaFramesCorner)
{
    CrossChart chart;
    auto title = chart.item.indexIndicatorTitleAnnotation();
    ASSERT_NE(title, nullptr) << "made by the reload";
    auto* layer = static_cast<IndicatorTitleLayer*>(title->contentLayer().get());
    // The title row may be as wide as twice the 600-point view.
    EXPECT_EQ(layer->widthMax(), 2 * 600);
    EXPECT_EQ(layer->texts().front(), "MACD(12,26,9)");

    chart.doubleClick(Price, 10, 10);
    EXPECT_EQ(chart.item.indexIndicatorTitleAnnotation(), title) << "made once";
    // The double click updates the same annotation in place with the index value at minute 10,
    // -0.2 + 0.005 * 10 = -0.15.
    EXPECT_EQ(layer->texts().at(1), "MACD:-0.15");
    const QRectF frame = title->contentFrameInGraph();
    const QRectF plotAreaFrame = chart.graph(Index)->plotAreaFrameRect();
    // Its lower-left corner (y up) on the frame's top-left corner.
    EXPECT_EQ(frame.x(), plotAreaFrame.x());
    EXPECT_EQ(frame.y(), plotAreaFrame.y() + plotAreaFrame.height());
}

TEST(FenshiPlotItem, WithoutCrossLinesADoubleClickShowsOnlyBoxAndTitleAndNothingSwitchesItOff)
{
    CrossChart chart;
    // With lines disallowed, a double click shows only the floating box and the title row, and no
    // value labels are made.
    chart.item.setShowCrossLine(false);
    chart.doubleClick(Price, 10, 10);
    EXPECT_TRUE(chart.shows(Price, chart.item.floatAnnotation()));
    EXPECT_TRUE(chart.shows(Index, chart.item.indexIndicatorTitleAnnotation()));
    EXPECT_TRUE(chart.graph(Price)->crosshairLines().empty());
    EXPECT_EQ(chart.item.yValueTextAnnotation(), nullptr);

    // A second double click, Escape and leaving the chart all leave the crosshair flagged as shown
    // with its box.
    chart.doubleClick(Price, 10, 10);
    EXPECT_FALSE(chart.item.escToCancelCross());
    chart.item.mouseExitedEvent(nullptr);
    EXPECT_TRUE(chart.item.isCrossLineShowed());
    EXPECT_TRUE(chart.shows(Price, chart.item.floatAnnotation()));
}

TEST(FenshiPlotItem, EscapeSwitchesAShownCrosshairOffAndKeepsTheTitleRow)
{
    CrossChart chart;
    // Escape returns false while the crosshair is off, and while lines are disallowed even though
    // it is shown.
    EXPECT_FALSE(chart.item.escToCancelCross()) << "off";
    chart.doubleClick(Price, 10, 10);
    chart.item.setShowCrossLine(false);
    EXPECT_FALSE(chart.item.escToCancelCross()) << "lines not allowed";
    EXPECT_TRUE(chart.item.isCrossLineShowed());
    chart.item.setShowCrossLine(true);
    chart.moveTo(Price, 12, 10);
    ASSERT_NE(chart.item.xValueTextAnnotation(), nullptr);

    // With lines shown, Escape clears the lines on all three graphs, the value and time labels and
    // the box, but the title row stays.
    EXPECT_TRUE(chart.item.escToCancelCross());
    EXPECT_FALSE(chart.item.isCrossLineShowed());
    for (const char* graph : {Price, Volume, Index})
        EXPECT_TRUE(chart.graph(graph)->crosshairLines().empty()) << graph;
    EXPECT_EQ(chart.item.yValueTextAnnotation(), nullptr);
    EXPECT_EQ(chart.item.yRightValueTextAnnotation(), nullptr);
    EXPECT_EQ(chart.item.xValueTextAnnotation(), nullptr);
    EXPECT_EQ(chart.item.floatAnnotation(), nullptr);
    EXPECT_TRUE(chart.shows(Index, chart.item.indexIndicatorTitleAnnotation()));
}

TEST(FenshiPlotItem, OnlyThePriceGraphSwitchesTheCrosshairButMovesOverEveryGraphAreFollowed)
{
    CrossChart chart;
    // Double clicks on the volume or index graph do not switch the crosshair on.
    chart.doubleClick(Volume, 10, 500);
    chart.doubleClick(Index, 10, 0);
    EXPECT_FALSE(chart.item.isCrossLineShowed());

    chart.doubleClick(Price, 10, 10);
    ASSERT_TRUE(chart.item.isCrossLineShowed());
    // Each value lies inside its graph's axis range, and the label text is what the index value
    // 0.1 should show.
    const std::tuple<const char*, double, QString> moves[] = {{Volume, 20, "1500"}, {Index, 30, "0.10"}};
    for (const auto& [graph, minute, label] : moves) {
        chart.moveTo(graph, minute, graph == Volume ? 1500 : 0.1);
        EXPECT_EQ(chart.minute(), minute) << graph;
        for (const char* each : {Price, Volume, Index}) {
            // The vertical line follows the pointer's minute on every graph, but only the graph
            // under the pointer gets a horizontal line.
            EXPECT_EQ(chart.line(each, Qt::Vertical)->position(), minute) << each;
            EXPECT_EQ(chart.line(each, Qt::Horizontal) != nullptr, each == graph) << each;
        }
    }
    EXPECT_EQ(CrossChart::textOf(chart.item.yValueTextAnnotation_index()), "0.10");
    EXPECT_EQ(chart.line(Index, Qt::Vertical)->lineStyle().dashPattern, (QList<qreal>{3.5, 1}));
    EXPECT_EQ(chart.item.defaultLayerHostingView()->cursor().shape(), Qt::CrossCursor);
}

TEST(FenshiPlotItem, LeavingTheChartHidesTheCrosshairUntilThePointerComesBack)
{
    CrossChart chart;
    chart.doubleClick(Price, 10, 10);
    // Leaving hides the lines and the box but keeps both the shown flag and the will-show flag
    // set.
    chart.item.mouseExitedEvent(nullptr);
    EXPECT_TRUE(chart.item.isCrossLineShowed());
    EXPECT_TRUE(chart.item.isCrossLineWillShow());
    EXPECT_TRUE(chart.graph(Price)->crosshairLines().empty());
    EXPECT_EQ(chart.item.floatAnnotation(), nullptr);

    chart.loadDay(100);
    EXPECT_TRUE(chart.graph(Price)->crosshairLines().empty()) << "a reload draws nothing while hidden";

    // Entering alone draws nothing; the next move redraws at the pointer's minute and clears the
    // will-show flag.
    chart.item.mouseEnteredEvent(nullptr);
    chart.moveTo(Price, 20, 10);
    EXPECT_FALSE(chart.item.isCrossLineWillShow());
    EXPECT_EQ(chart.minute(), 20);
    EXPECT_TRUE(chart.shows(Price, chart.item.floatAnnotation()));
}

TEST(FenshiPlotItem, KeyStepsMoveThePointerOntoTheMinuteAndAtLeastOnePointRight)
{
    // 242 records. The first right step from off moves the fake pointer once, and the item's
    // current event and pointer both report that target.
    CrossChart chart(242);
    chart.item.resetFenShiCrossLinePositionToRight(0);
    ASSERT_EQ(chart.pointer.moves().size(), 1);
    const QPointF first = chart.pointer.moves().back();
    EXPECT_EQ(chart.item.currentEvent()->globalPosition(), first);
    EXPECT_EQ(chart.item.pointer().globalPosition(), first);

    // On a narrow chart a minute is less than a point wide.
    chart.view.resize(200, 400);
    chart.item.reloadData();
    chart.item.resetFenShiCrossLinePositionToRight(0);
    const QPointF start = chart.item.pointer().globalPosition();
    chart.item.resetFenShiCrossLinePositionToRight(0);
    const double moved = chart.pointer.moves().back().x() - chart.item.cursor_position_x();
    EXPECT_GE(moved, 1.0);
    EXPECT_NE(chart.pointer.moves().back(), start);
}

TEST(FenshiPlotItem, DataPointsConvertIntoTheHostingViewAndASingleSlotAxisStaysFinite)
{
    CrossChart chart;
    const ChartGraph* price = chart.graph(Price);
    // Minute 120 on the price graph converts to about the same view point as the graph mapping: y
    // within 1e-6, x within a small tolerance.
    const QPointF view = chart.item.convertPointToView(chart.item.plotView(), QPointF(120, 10));
    EXPECT_NEAR(view.x(), chart.graphPointAt(Price, 120, 10).x(), price->plotAreaRect().height() / (2 * 241.0));
    EXPECT_NEAR(view.y(), chart.graphPointAt(Price, 120, 10).y(), 1e-6);

    // With a one-slot axis, minute 0 maps to x 49, the left margin edge, and y stays finite.
    chart.item.setXaxis_length(1);
    const QPointF single = chart.item.convertPointToView(chart.item.plotView(), QPointF(0, 10));
    EXPECT_EQ(single.x(), 49);
    EXPECT_TRUE(std::isfinite(single.y()));
}

TEST(FenshiPlotItem, AKeyStepDrawsAtTheTargetWhereThePointerCannotMove)
{
    InputAtRest input;
    QWidget view;
    view.resize(600, 400);
    view.show();
    // No setPointerService call, so the item uses the system pointer, and offscreen Qt does not
    // move it.
    FenshiPlotItem item; // the system pointer, which offscreen Qt does not move
    item.setShowCrossLine(true);
    item.setYstepCount(4);
    item.renderInView(&view, std::nullopt, true);
    item.setTimeArrayHHmm(aShareMinutes());
    item.setCurvesMArray(dayCurves(ramp(50, 10, 0.01), ramp(50, 100, 1)));
    item.reloadData();

    // Three right steps from off go to minutes 0, 1 and 2; the line is drawn at the stepped
    // target, not where the pointer is.
    item.resetFenShiCrossLinePositionToRight(0);
    item.resetFenShiCrossLinePositionToRight(0);
    item.resetFenShiCrossLinePositionToRight(0);
    const ChartGraph* price = item.graphWithIdentifier(Price);
    const auto vertical = std::find_if(price->crosshairLines().begin(), price->crosshairLines().end(),
                                       [](const auto& line) { return line->orientation() == Qt::Vertical; });
    ASSERT_NE(vertical, price->crosshairLines().end());
    EXPECT_EQ((*vertical)->position(), 2);
}

TEST(VirtualPointer, KeepsTheTargetOfAMoveAndKnowsItsEcho)
{
    FakePointerService system;
    // Before any move, the virtual pointer reports the system position.
    system.setPosition(QPointF(5, 5));
    VirtualPointer pointer(&system);
    EXPECT_EQ(pointer.globalPosition(), QPointF(5, 5));

    // moveTo forwards the target to the system pointer once and reports the target whether or not
    // the system pointer actually moved.
    pointer.moveTo(QPointF(100, 200));
    EXPECT_EQ(system.moves(), QList<QPointF>{QPointF(100, 200)});
    EXPECT_EQ(pointer.globalPosition(), QPointF(100, 200)) << "whether or not the system pointer moved";
    // An event within a fraction of a point of the target counts as the echo of that move, and it
    // is recognised only once.
    EXPECT_TRUE(pointer.isEchoOfMove(QPointF(100.2, 199.9)));
    EXPECT_FALSE(pointer.isEchoOfMove(QPointF(100, 200))) << "once";

    pointer.track(QPointF(300, 40));
    EXPECT_EQ(pointer.globalPosition(), QPointF(300, 40));
    // Flips y within a height of 900: 700 from the bottom is 200 from the top, and the conversion
    // maps back the other way.
    EXPECT_EQ(VirtualPointer::convertDownLeftToUpperLeft(QPointF(10, 700), 900), QPointF(10, 200));
    EXPECT_EQ(VirtualPointer::convertDownLeftToUpperLeft(QPointF(10, 200), 900), QPointF(10, 700));
}
