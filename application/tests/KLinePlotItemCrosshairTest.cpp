/*
 * Checks how KLinePlotItem draws its crosshair and read-outs over the price, volume and index
 * graphs: the lines, the value and time labels, the floating detail box, the title rows and the
 * box data. CrossChart builds the fixture chart with the fake text measurer and pointer service
 * attached and loads 100 day bars. Its helpers fire the item's read-out calls and inspect the
 * crosshair lines and annotations that each graph holds. Each test drives the item through
 * drawCrossLine, displayPriceAndDataAtPoint or displayDetailDataAtPoint, then reads the item's
 * CrosshairOverlay, whose annotations are null until shown and go back to null once released.
 */
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "FakePointerService.h"
#include "FakeTextMeasurer.h"
#include "GUI_Layer/Drawing/IndicatorTitleLayer.h"
#include "KLinePlotItemFixture.h"
#include "Platform/ChartAnnotation.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartCrosshairLine.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLayer.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"

#include <gtest/gtest.h>

namespace {

using kline_fixture::Bar;
using kline_fixture::Bars;

// The item's graph identifiers. The tests also compare these pointers directly, which works only
// because every case uses these same constants.
const char* const Price = "graph_plot";
const char* const Volume = "graph_volume";
const char* const Index = "graph_index";

// Day bars whose closes are given; open equals close, volume 1000. Without indicator series.
std::vector<CurveObject> barsClosingAt(Bars& bars, const std::vector<double>& closes)
{
    QList<Bar> list;
    // Dates run from 2021-03-01, one day apart; high and low sit 0.5 either side of the close.
    for (std::size_t i = 0; i < closes.size(); ++i)
        list.append({kline_fixture::dateNumber(QDate(2021, 3, 1).addDays(qint64(i))), closes[i], closes[i] + 0.5,
                     closes[i] - 0.5, closes[i], 1000, 1e4, 1});
    // Passing false leaves out the indicator series, so the index graph has no values to read.
    return bars.curvesOf(list, false);
}

// 100 day bars (closes 10.00 ... 10.99, window 22 ... 99) on an A-share chart with both
// crosshair flags set; texts measured 7 points a character.
struct CrossChart
{
    // The fourth argument disables the setting buttons. The fakes are attached before load, so the
    // reload that load runs already goes through them.
    explicit CrossChart(int width = 800, bool disableTitles = false)
        : chart(width, 600, disableTitles, true)
    {
        chart.item.setTextMeasurer(&measurer);
        chart.item.setPointerService(&pointer);
        chart.item.setMarket("USHA");
        chart.item.setKLineCycleType(5);
        chart.item.setShowCrossLine(true);
        chart.item.setShowFloatBox(true);
        // With the zoom state that load sets, 77 bars are drawn, so the window starts at 99 − 77 =
        // 22.
        chart.load(bars.days(100), 100);
    }

    ChartGraph* graph(const char* identifier) const { return chart.graph(identifier); }
    KLinePlotItem& item() { return chart.item; }

    // x is a bar position and y a value in the graph's default plot space, not graph points.
    void readOut(const char* identifier, double x, double y)
    {
        item().displayPriceAndDataAtPoint({x, y}, graph(identifier), graph(identifier)->defaultPlotSpace());
    }

    // The detail read-out with the pointer at x points in the price graph.
    void detailAt(double pointerX, double bar = 60)
    {
        // The bar and the value 10.5 are plot coordinates; only the pointer's x is in graph
        // points.
        ChartGraph* price = graph(Price);
        item().displayDetailDataAtPoint({pointerX, 100}, {bar, 10.5}, price, price->defaultPlotSpace());
    }

    // Orientations come in the order the graph lists its lines, so the tests also check which line
    // came first.
    std::vector<Qt::Orientation> linesIn(const char* identifier) const
    {
        std::vector<Qt::Orientation> lines;
        for (const auto& line : graph(identifier)->crosshairLines())
            lines.push_back(line->orientation());
        return lines;
    }

    double linePosition(const char* identifier, Qt::Orientation orientation) const
    {
        for (const auto& line : graph(identifier)->crosshairLines())
            if (line->orientation() == orientation)
                return line->position();
        // -1 means there is no line of that orientation; no position the tests expect is -1.
        return -1;
    }

    bool shows(const char* identifier, const std::shared_ptr<ChartAnnotation>& annotation) const
    {
        // A null annotation counts as not shown, so overlay entries that were released read false.
        return annotation && graph(identifier)->containsAnnotation(annotation);
    }

    static QString textOf(const std::shared_ptr<ChartAnnotation>& annotation)
    {
        // The cast takes the content layer to be a text layer. A null annotation yields an empty
        // string, so the comparison with the expected text fails instead of dereferencing null.
        return annotation ? std::static_pointer_cast<ChartTextLayer>(annotation->contentLayer())->text() : QString();
    }

    Bars bars;
    FakeTextMeasurer measurer;
    FakePointerService pointer;
    // Declared after the fakes, so the chart is built after them and destroyed before them, and
    // its item never outlives the objects it was handed.
    kline_fixture::Chart<> chart;
};

} // namespace

TEST(KLinePlotItem, TheVerticalLineCrossesEveryGraphAndTheHorizontalOneOnlyThePointersGraph)
{
    CrossChart c;
    // The pointer is in the volume graph, so only that graph gets the horizontal line; every graph
    // gets the vertical one.
    c.item().drawCrossLine(40.3, 500, c.graph(Volume));
    EXPECT_EQ(c.linesIn(Volume), (std::vector{Qt::Vertical, Qt::Horizontal}));
    EXPECT_EQ(c.linesIn(Price), std::vector{Qt::Vertical});
    EXPECT_EQ(c.linesIn(Index), std::vector{Qt::Vertical});
    EXPECT_EQ(c.linePosition(Index, Qt::Vertical), 40.3) << "the line follows the pointer, not the bar";

    // Out-of-range points are clamped. x = 1e6 stops at the upper end of the x range, 21.5 + 81 =
    // 102.5, and y = −5 stops at the volume space's lower end, 0.
    c.item().drawCrossLine(1e6, -5, c.graph(Volume));
    EXPECT_EQ(c.linePosition(Price, Qt::Vertical), 22 - 0.5 + 81) << "start - 0.5 over 81 places";
    EXPECT_EQ(c.linePosition(Volume, Qt::Horizontal), 0);
    // Clamped the other way: x = −1e6 stops at start − 0.5 = 21.5, and y = 1e9 at the top of
    // plot_cross_space. Moving into the price graph drops the volume graph's horizontal line.
    c.item().drawCrossLine(-1e6, 1e9, c.graph(Price));
    EXPECT_EQ(c.linePosition(Price, Qt::Vertical), 21.5);
    const ChartRange priceRange = c.graph(Price)->plotSpaceWithIdentifier("plot_cross_space")->yRange();
    EXPECT_EQ(c.linePosition(Price, Qt::Horizontal), priceRange.location + priceRange.length);
    EXPECT_EQ(c.linesIn(Volume), std::vector{Qt::Vertical});

    // Cancelling removes every line but keeps the three axes, with the right y axis still third.
    c.item().cancelCrossLine();
    for (const char* id : {Price, Volume, Index}) {
        EXPECT_TRUE(c.graph(id)->crosshairLines().empty()) << id;
        ASSERT_EQ(c.graph(id)->axes().size(), 3u) << id;
        EXPECT_TRUE(c.graph(id)->axes()[2]->identifier().endsWith("_yxias_right")) << id;
    }
}

TEST(KLinePlotItem, ValueLabelTexts)
{
    struct Case
    {
        const char* graph;
        bool keyboard;
        double bar;
        double y;
        QString text;
    };
    // Pointer cases read the y given. A large price loses its decimals (1234.5678 reads 1235), and
    // a volume of 9999 shows as is while 123456 reads 12.35. Keyboard cases ignore y and show bar
    // 50's value: the close 10 + 0.01 × 50 = 10.50, whatever y is.
    const Case cases[] = {
        {Price, false, 50, 1234.5678, "1235"},
        {Price, false, 50, 12.345, "12.35"},
        {Volume, false, 50, 123456, "12.35"},
        {Volume, false, 50, 9999, "9999"},
        {Index, false, 50, -0.05, "-0.05"},
        {Index, false, 50, 100, "100.00"},
        {Price, true, 50, 10.9, "10.50"},
        {Price, true, 50, 10.1, "10.50"},
        {Volume, true, 50, 1, "10"}, // 1000 shares in lots
    };
    CrossChart c;
    for (const char* id : {Price, Volume, Index}) // room for every case's height
        c.graph(id)->plotSpaceWithIdentifier(id == Price ? "plot_cross_space" : id == Volume ? "quota_cross_space"
                                                                                             : "index_cross_space")
            ->setYRange({-10, 1e6});
    for (const Case& k : cases) {
        // Set for each case because the one chart is reused. It decides whether a label takes the
        // pointer's y or the bar's own value.
        c.item().setIsCrossMovedByKBLeftRight(k.keyboard);
        c.readOut(k.graph, k.bar, k.y);
        // Read again after each read-out, since the labels may be created on first use.
        const CrosshairOverlay& cross = c.item().crosshair();
        // Graphs are picked by pointer comparison. Both the left and the right label of a graph
        // must carry the same text.
        const auto& left = k.graph == Price    ? cross.yValueTextAnnotation()
                           : k.graph == Volume ? cross.yValueTextAnnotation_quota()
                                               : cross.yValueTextAnnotation_index();
        const auto& right = k.graph == Price    ? cross.yRightValueTextAnnotation()
                            : k.graph == Volume ? cross.yRightValueTextAnnotation_quota()
                                                : cross.yRightValueTextAnnotation_index();
        EXPECT_EQ(CrossChart::textOf(left), k.text) << k.graph << " " << k.y;
        EXPECT_EQ(CrossChart::textOf(right), k.text) << k.graph << " " << k.y;
    }
}

TEST(KLinePlotItem, KeyboardLabelsOfABarWithoutAValueShowNoValue)
{
    Bars bars;
    kline_fixture::Chart<> chart;
    // All closes are 10.0 and there are no indicator series, so the index graph has nothing at bar
    // 50 to show.
    chart.load(barsClosingAt(bars, std::vector<double>(100, 10.0)), 100);
    chart.item.setIsCrossMovedByKBLeftRight(true);
    ChartGraph* index = chart.graph(Index);
    chart.item.displayPriceAndDataAtPoint({50, 0.4}, index, index->defaultPlotSpace());
    EXPECT_EQ(CrossChart::textOf(chart.item.crosshair().yValueTextAnnotation_index()), "--") << "no MACD series";
    EXPECT_EQ(CrossChart::textOf(chart.item.crosshair().yRightValueTextAnnotation_index()), "--");
}

TEST(KLinePlotItem, LabelsStandOverTheAxisMarginsAndThoseOfOtherGraphsAreKept)
{
    // A width of 1000 puts the right margin at 1000 − 55 = 945.
    CrossChart c(1000);
    c.readOut(Price, 50, 10.4);
    const CrosshairOverlay& cross = c.item().crosshair();
    const QRectF left = cross.yValueTextAnnotation()->contentFrameInGraph();
    const QRectF right = cross.yRightValueTextAnnotation()->contentFrameInGraph();
    // The labels end at the 55-point plot-area margins: the left one's right edge at 55 and the
    // right one's left edge at 945, both centred on the horizontal line's y.
    EXPECT_DOUBLE_EQ(left.right(), 55);
    EXPECT_DOUBLE_EQ(right.left(), 1000 - 55);
    const double lineY = c.graph(Price)->defaultPlotSpace()->graphPointForPlotPoint({50, 10.4}).y();
    EXPECT_DOUBLE_EQ(left.center().y(), lineY);

    const std::shared_ptr<ChartAnnotation> priceLabel = cross.yValueTextAnnotation();
    // A read-out in the volume graph takes the price label off its graph, while the overlay keeps
    // the object.
    c.readOut(Volume, 50, 500);
    EXPECT_FALSE(c.shows(Price, priceLabel));
    EXPECT_TRUE(c.shows(Volume, cross.yValueTextAnnotation_quota()));
    c.readOut(Price, 51, 10.2);
    // Coming back to the price graph puts back the same label object and takes the volume label
    // away.
    EXPECT_EQ(cross.yValueTextAnnotation(), priceLabel) << "kept for reuse";
    EXPECT_TRUE(c.shows(Price, priceLabel));
    EXPECT_FALSE(c.shows(Volume, cross.yValueTextAnnotation_quota()));
}

TEST(KLinePlotItem, TimeLabelStandsUnderTheLowestShownGraphAndGoesWithoutText)
{
    CrossChart c;
    // x = 50.2 lands on bar 50, whose date is 2021-03-01 plus 50 days, 20210420. With every panel
    // shown, the label hangs under the index graph.
    c.readOut(Price, 50.2, 10.4);
    const CrosshairOverlay& cross = c.item().crosshair();
    EXPECT_TRUE(c.shows(Index, cross.xValueTextAnnotation()));
    EXPECT_EQ(CrossChart::textOf(cross.xValueTextAnnotation()), "20210420") << "bar 50";

    // Hiding the index panel moves the time label to the volume graph, into a separate annotation
    // shifted 9 points down from its anchor.
    c.item().setCurvePosition(2, true);
    c.readOut(Price, 50.2, 10.4);
    const auto& underVolume = cross.xValueTextAnnotation_withoutIndex();
    ASSERT_TRUE(c.shows(Volume, underVolume));
    EXPECT_EQ(underVolume->displacement(), QPointF(0, -9));
    const QPointF anchor = c.graph(Volume)->defaultPlotSpace()->graphPointForPlotPoint(*underVolume->anchorPlotPoint());
    EXPECT_DOUBLE_EQ(underVolume->contentFrameInGraph().center().y(), anchor.y() - 9);

    c.item().setCurvePosition(2, false);
    c.readOut(Price, 50, 10.4);
    // The volume-graph variant stays null as well, since the index panel is shown again.
    c.readOut(Price, 1e6, 10.4); // past the newest bar: no time
    EXPECT_FALSE(c.shows(Index, cross.xValueTextAnnotation()));
    EXPECT_EQ(cross.xValueTextAnnotation_withoutIndex(), nullptr);
}

TEST(KLinePlotItem, CancellingTheReadOutLetsGoOfWhatWasShownAndKeepsTheTitleRows)
{
    CrossChart c;
    // Puts labels in the volume graph, then the floating box and the title rows in the price
    // graph.
    c.readOut(Volume, 50, 500);
    c.detailAt(500);
    const CrosshairOverlay& cross = c.item().crosshair();
    const std::shared_ptr<ChartAnnotation> title = cross.titleAnnotation(CrosshairOverlay::PriceTitle);
    ASSERT_TRUE(c.shows(Price, cross.floatAnnotation()));
    // Cancelling sets the box, value and time labels back to null, while the title row stays in
    // the price graph.
    c.item().cancelDisplayPriceAndData();
    EXPECT_EQ(cross.floatAnnotation(), nullptr);
    EXPECT_EQ(cross.yValueTextAnnotation_quota(), nullptr);
    EXPECT_EQ(cross.xValueTextAnnotation(), nullptr);
    EXPECT_TRUE(c.shows(Price, title));
}

TEST(KLinePlotItem, TheFloatingBoxChangesSidesOnlyWhenThePointerComesUnderIt)
{
    CrossChart c(1000);
    c.detailAt(500);
    const auto& box = c.item().crosshair().floatAnnotation();
    ASSERT_TRUE(c.shows(Price, box));
    // The box width comes from the fake measurer's text widths. The two expected positions centre
    // the box just inside the 55-point margins on either side.
    const double w = box->contentLayer()->size().width();
    ASSERT_GE(w, 110);
    const double right = 1000 - 55 - w / 2;
    const double left = 55 + w / 2;
    EXPECT_DOUBLE_EQ(c.item().floatBox_x(), right) << "starts on the right";
    EXPECT_DOUBLE_EQ(box->contentFrameInGraph().center().x(), right);

    // The box switches only when the pointer reaches it. One point left of its left edge keeps it
    // on the right; the edge itself, right − w/2, sends it left.
    c.detailAt(right - w / 2 - 1);
    EXPECT_DOUBLE_EQ(c.item().floatBox_x(), right);
    c.detailAt(right - w / 2);
    EXPECT_DOUBLE_EQ(c.item().floatBox_x(), left);
    // Back in the middle the box keeps its last side; the pointer at its right edge, left + w/2,
    // sends it right again.
    c.detailAt(500);
    EXPECT_DOUBLE_EQ(c.item().floatBox_x(), left) << "stays left";
    c.detailAt(left + w / 2);
    EXPECT_DOUBLE_EQ(c.item().floatBox_x(), right);

    const ChartGraph* price = c.graph(Price);
    // These frames are bottom-up, so bottom() is the box's upper edge. It sits under the 22-point
    // title padding and the 8-point plot-area padding.
    EXPECT_DOUBLE_EQ(box->contentFrameInGraph().bottom(), price->size().height() - 22 - 8)
        << "its top edge at the plot-area frame's top";
}

TEST(KLinePlotItem, WithoutTitleRowsTheBoxSitsHigherAndNoRowIsDrawn)
{
    CrossChart titled(1000);
    // Same width, with the title rows disabled.
    CrossChart plain(1000, true);
    titled.detailAt(500);
    plain.detailAt(500);
    const QRectF titledBox = titled.item().crosshair().floatAnnotation()->contentFrameInGraph();
    const QRectF plainBox = plain.item().crosshair().floatAnnotation()->contentFrameInGraph();
    // Without titles the graph drops its 22-point top padding, so the box sits 22 points higher.
    EXPECT_DOUBLE_EQ(plainBox.bottom() - titledBox.bottom(), 22);
    for (const auto row : {CrosshairOverlay::PriceTitle, CrosshairOverlay::VolumeTitle, CrosshairOverlay::IndexTitle})
        EXPECT_EQ(plain.item().crosshair().titleAnnotation(row), nullptr) << row;
}

TEST(KLinePlotItem, TitleRowsFollowTheBarFromThePlotAreaFramesCorner)
{
    CrossChart c;
    // Bar 70.4 is read as bar 70.
    c.detailAt(300, 70.4);
    const std::pair<const char*, CrosshairOverlay::TitleRow> rows[] = {
        {Price, CrosshairOverlay::PriceTitle}, {Volume, CrosshairOverlay::VolumeTitle}, {Index, CrosshairOverlay::IndexTitle}};
    for (const auto& [id, row] : rows) {
        const auto& title = c.item().crosshair().titleAnnotation(row);
        ASSERT_TRUE(c.shows(id, title)) << id;
        const auto layer = std::static_pointer_cast<IndicatorTitleLayer>(title->contentLayer());
        // A title row may run to twice the graph's width.
        EXPECT_EQ(layer->widthMax(), 2 * c.graph(id)->bounds().width()) << id;
        const QRectF frame = c.graph(id)->plotAreaFrameRect();
        EXPECT_DOUBLE_EQ(title->contentFrameInGraph().left(), frame.left()) << id;
        // In bottom-up frames, top() is the row's lower edge and bottom() the frame's upper edge.
        EXPECT_DOUBLE_EQ(title->contentFrameInGraph().top(), frame.bottom()) << id << ": right above the frame";
    }
    const auto price = std::static_pointer_cast<IndicatorTitleLayer>(
        c.item().crosshair().titleAnnotation(CrosshairOverlay::PriceTitle)->contentLayer());
    // MA5 at bar 70 averages the closes of bars 66 to 70, 10.66 to 10.70, which gives 10.68.
    EXPECT_TRUE(price->texts().join("|").contains("MA5:10.68")) << price->texts().join("|").toStdString() << ": bar 70";
}

TEST(KLinePlotItem, PreviousCloseIsTheBarBeforesAndBarZerosOwn)
{
    CrossChart c;
    // Bar 0 has no bar before it, so its own close of 10.00 serves as the previous close and shows
    // as "10".
    EXPECT_EQ(c.item().floatBoxDataWithXPoint(0, 10).value("昨收"), "10");
    // Reloads with 200 bars and moves 72 back, so the new start is 122 − 72 = 50.
    c.chart.load(c.bars.days(200), 200);
    c.item().setMoveCount(-72);
    c.item().reloadData();
    ASSERT_EQ(c.item().start(), 50);
    // Bar 50's previous close is bar 49's close, 10 + 0.01 × 49 = 10.49, even though bar 49 is
    // outside the view.
    EXPECT_EQ(c.item().floatBoxDataWithXPoint(50, 10).value("昨收"), "10.49") << "the first bar in view";
    const QVariantMap box = c.item().floatBoxDataWithXPoint(50, 10.25);
    EXPECT_EQ(box.value("收盘"), "10.5");
    // The close drops trailing zeros (10.5), while the pointer's value keeps six decimals; the
    // time is bar 50's date.
    EXPECT_EQ(box.value("数值"), "10.250000");
    EXPECT_EQ(box.value("时间"), "20210420");
}
