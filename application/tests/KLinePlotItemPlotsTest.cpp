/*
 * Checks how KLinePlotItem serves curve data to the chart plots it makes. It covers which records
 * fall in the visible window, how flat candles and tiny volume bars are adjusted, which colours
 * bars take, and how plots are created and styled once per graph. Helpers build candle and point
 * curves directly or through the shared fixture. shownPositions asks the item for a plot's x
 * values through numberOfRecords and numberForPlot, as a chart would. Some tests drive the item
 * with no view and set the window fields by hand; others load a Chart and inspect its graphs, plot
 * styles or drawn pixels.
 */
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "ChartPixelProbe.h"
#include "KLinePlotItemFixture.h"
#include "Platform/ChartBarPlot.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTradingRangePlot.h"

#include <gtest/gtest.h>

namespace {
using Item = KLinePlotItem;
using Type = CurveObject::CurveType;
using kline_fixture::Bars;
using Chart = kline_fixture::Chart<>;

// The rising and falling colours that the expectations use for candle outlines, fills and bars.
const QColor rise(233, 51, 51);
const QColor fall(68, 169, 80);

CurveObject candles(const std::vector<CurveBar>& bars, const QString& identifier = "ohlc_data_plot",
                    std::int64_t position = 0)
{
    CurveObject curve;
    curve.setCurveIdentifier(identifier);
    curve.setCurveType(Type::TradingRange);
    curve.setCurvePosition(position);
    curve.setCurveData(bars);
    return curve;
}

// Every bar opens at 10 and closes at 10.5 within a range of 9 to 11, so none is flat.
std::vector<CurveBar> flatBars(int count)
{
    std::vector<CurveBar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back({double(20210301 + i), 10, 11, 9, 10.5});
    return bars;
}

// A series of `count` points standing at the last positions of `total` bars.
CurveObject points(const QString& identifier, int count, int total, Type type = Type::Line, std::int64_t position = 0,
                   std::optional<CurveProperty> property = CurveProperty{1.0f, Qt::blue, true})
{
    // Points sit at x = total - count up to total - 1, with y = k. For example, count 3 of total
    // 10 gives x values 7, 8 and 9.
    std::vector<CurvePoint> series;
    for (int k = 0; k < count; ++k)
        series.push_back({total - count + k, double(k), {}});
    CurveObject curve;
    curve.setCurveIdentifier(identifier);
    curve.setCurveType(type);
    curve.setCurvePosition(position);
    curve.setCurveData(series);
    // Only line curves carry a property. The default is width 1, blue and shown.
    curve.setCurveProperty(type == Type::Line ? property : std::nullopt);
    return curve;
}

// The x values an item serves a plot of that identifier.
std::vector<double> shownPositions(Item& item, const QString& identifier)
{
    // A separate graph holds a plot with that identifier, so the answer depends on the identifier
    // and not on any plot the item made.
    ChartGraph graph(QSizeF(100, 100));
    const ChartPlot* plot = graph.addLinePlot(identifier);
    std::vector<double> positions;
    for (qsizetype r = 0; r < item.numberOfRecords(*plot); ++r)
        positions.push_back(item.numberForPlot(*plot, ChartPlot::FieldX, r).value_or(-1));
    return positions;
}

std::vector<double> range(double first, double last)
{
    std::vector<double> values;
    // Both ends are included, so range(9, 16) gives the eight values 9 to 16.
    for (double v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

ChartLinePlot* linePlot(const Chart& chart, const char* graph, const char* identifier)
{
    return dynamic_cast<ChartLinePlot*>(chart.graph(graph)->plotWithIdentifier(identifier));
}

} // namespace

TEST(KLinePlotItem, WindowMapsRecordsOntoElements)
{
    struct Case
    {
        const char* what;
        int bars;       // N
        int points;     // C of the MA line; 0: no line
        std::int64_t start;
        std::int64_t shown;  // E
        std::int32_t moveCount;
        std::vector<double> candles;
        std::vector<double> line;
    };
    // Traced from the rows: with 20 bars, start 8 and moveCount 0, the candles serve records 9 to
    // 16, one past start. With start 0 and moveCount -1 they begin at 0. A line serves only window
    // records where it has points, so 10 points at 10 to 19 give 10 to 16. Past the last bar the
    // index is clamped, so start 5 of 10 bars gives 6 to 9 and then 9 four more times.
    const Case cases[] = {
        {"start 0 at the oldest bar", 10, 0, 0, 8, -1, range(0, 7), {}},
        {"start 1 leaves position 1 empty", 12, 0, 1, 8, -2, range(2, 9), {}},
        {"one bar more than the window, at the newest end", 9, 0, 0, 8, 0, range(1, 8), {}},
        {"one bar more than the window, scrolled to the oldest", 9, 0, 0, 8, -1, range(0, 7), {}},
        {"a line with lead below start shifts like the candles", 20, 15, 8, 8, 0, range(9, 16), range(9, 16)},
        {"a line starting inside the window reaches the newest candle", 20, 10, 8, 8, 0, range(9, 16), range(10, 16)},
        {"a line starting at start", 20, 12, 8, 8, 0, range(9, 16), range(9, 16)},
        {"a line starting inside a window from 0", 10, 6, 0, 8, -1, range(0, 7), range(4, 7)},
        {"an index past the end reads the last element", 10, 0, 5, 8, 0, {6, 7, 8, 9, 9, 9, 9, 9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item item;
        std::vector<CurveObject> curves{candles(flatBars(c.bars))};
        if (c.points > 0)
            curves.push_back(points("MA1_data_plot", c.points, c.bars));
        item.setCurvesMArray(curves);
        item.setProperties();
        // No view computes the window here, so start, shown count and move count are set directly.
        item.setStart(c.start);
        item.setExistBarCount(c.shown);
        item.setMoveCount(c.moveCount);
        EXPECT_EQ(shownPositions(item, "ohlc_data_plot"), c.candles);
        EXPECT_EQ(shownPositions(item, "MA1_data_plot"), c.line);
        EXPECT_EQ(shownPositions(item, "MA2_data_plot"), std::vector<double>()) << "no matching curve";
    }
}

TEST(KLinePlotItem, NewestBarIsShownWhenTheRecordsExceedTheWindowByOne)
{
    Bars bars;
    Chart chart;
    // 78 bars against a window of 77 leaves one bar over. With start 0, the candles must run from
    // location 1 to 77, dropping the oldest bar rather than the newest.
    chart.load(bars.days(78), 78);
    ASSERT_EQ(chart.item.existBarCount(), 77);
    ASSERT_EQ(chart.item.start(), 0);
    const ChartTradingRangePlot* candles = chart.item.ohlcPlot();
    ASSERT_NE(candles, nullptr);
    ASSERT_EQ(candles->bars().size(), 77);
    EXPECT_EQ(candles->bars().front().location, 1);
    EXPECT_EQ(candles->bars().back().location, 77);
    const ChartLinePlot* ma5 = linePlot(chart, "graph_plot", "MA5_data_plot");
    ASSERT_NE(ma5, nullptr);
    EXPECT_EQ(ma5->points().back()->x(), 77) << "lines end at the newest candle too";
}

TEST(KLinePlotItem, FlatBarsAreWidenedByTheirCloseAgainstThePreviousOne)
{
    Chart chart;  // a volume view 150 high
    // A doji first, a bar without range above it, a doji below that.
    const std::vector<CurveBar> bars{{1, 10, 11, 9, 10}, {2, 10.5, 10.5, 10.5, 10.5}, {3, 10.2, 11, 9, 10.2},
                                     {4, 10, 11, 9, 10.8}};
    chart.load({candles(bars)}, 4);
    Item& item = chart.item;
    const ChartPlot& plot = *item.ohlcPlot();
    // Here d is an eighth of the price span per point of the 150-point view. A bar with no body is
    // opened and closed d apart so it still draws, and fields 1 and 4 are read as open and close.
    // Bar 2's 10.5 is above the previous close of 10, so it is widened as rising.
    const double d = (item.yxias_max() - item.yxias_min()) / 150 * 0.125;
    ASSERT_GT(d, 0);
    const auto field = [&](int record, int f) { return *item.numberForPlot(plot, f, record); };
    EXPECT_DOUBLE_EQ(field(0, 1), 10 - d) << "the first bar counts as up";
    EXPECT_DOUBLE_EQ(field(0, 4), 10 + d);
    EXPECT_DOUBLE_EQ(field(0, 2), 11) << "high and low stay";
    EXPECT_DOUBLE_EQ(field(1, 1), 10.5 - d);
    EXPECT_DOUBLE_EQ(field(1, 4), 10.5 + d);
    EXPECT_DOUBLE_EQ(field(2, 1), 10.2 + d) << "below the previous close: down";
    EXPECT_DOUBLE_EQ(field(2, 4), 10.2 - d);
    EXPECT_DOUBLE_EQ(field(3, 1), 10) << "a bar with range and body is served as it is";
    EXPECT_DOUBLE_EQ(field(3, 4), 10.8);
    // With this window, the served location equals the record index.
    EXPECT_DOUBLE_EQ(field(3, ChartTradingRangePlot::FieldLocation), 3);
}

TEST(KLinePlotItem, VolumeAndMacdBarsTakeTheirColoursAndHeights)
{
    Chart chart;  // a volume view 150 high
    const std::vector<CurveBar> bars{{1, 10, 11, 9, 10}, {2, 10, 11, 9, 9.5}, {3, 10, 11, 9, 10.5}};
    // points makes a bar curve with no property at position 1. Its data is then replaced with one
    // large value, one tiny value and one zero.
    CurveObject volume = points("volume_data_plot", 3, 3, Type::Bar, 1);
    volume.setCurveData(std::vector<CurvePoint>{{0, 1000, {}}, {1, 0.5, {}}, {2, 0, {}}});
    CurveObject macd = points("MACD_MACD_data_plot", 3, 3, Type::Bar, 2);
    macd.setCurveData(std::vector<CurvePoint>{{0, 0, {}}, {1, -0.2, {}}, {2, 0.3, {}}});
    chart.load({candles(bars), volume, macd}, 3);
    Item& item = chart.item;
    ASSERT_NE(item.volumePlot(), nullptr);
    ASSERT_NE(item.macd_macdPlot(), nullptr);
    const ChartBarPlot& volumes = *item.volumePlot();
    const ChartBarPlot& macds = *item.macd_macdPlot();

    // Volume colour follows the candle at the same index: close 10 against open 10 counts as
    // rising, and 9.5 below 10 as falling. An index with no candle falls back to the rising
    // colour.
    EXPECT_EQ(item.barFillForBarPlot(volumes, 0), rise) << "close equal to open";
    EXPECT_EQ(item.barFillForBarPlot(volumes, 1), fall);
    EXPECT_EQ(item.barFillForBarPlot(volumes, 2), rise);
    EXPECT_EQ(item.barFillForBarPlot(volumes, 5), rise) << "past the end";
    // MACD colour follows the sign of the value, and 0 reads as rising.
    EXPECT_EQ(item.barFillForBarPlot(macds, 0), rise) << "MACD at 0";
    EXPECT_EQ(item.barFillForBarPlot(macds, 1), fall);
    EXPECT_EQ(item.barFillForBarPlot(macds, 9), rise);

    // least is two points of height in the 150-point view, scaled by the index axis maximum. A
    // positive volume below it, such as 0.5, is raised to it so the bar stays visible.
    const double least = 2 * item.quota_yxias_max() / 150;
    EXPECT_DOUBLE_EQ(*item.numberForPlot(volumes, ChartPlot::FieldY, 0), 1000);
    EXPECT_DOUBLE_EQ(*item.numberForPlot(volumes, ChartPlot::FieldY, 1), least) << "too small to see";
    EXPECT_DOUBLE_EQ(*item.numberForPlot(volumes, ChartPlot::FieldY, 2), 0) << "zero stays zero";
    EXPECT_DOUBLE_EQ(*item.numberForPlot(macds, ChartPlot::FieldY, 1), -0.2);
    EXPECT_EQ(volumes.bars().size(), 3);
    EXPECT_EQ(volumes.baseValue(), 0);
}

TEST(KLinePlotItem, PlotsAreMadeOnceInTheirCurvesGraphs)
{
    Bars bars;
    Chart chart;
    chart.load(bars.days(120), 120);
    const Item& item = chart.item;
    ASSERT_TRUE(item.curvesExist());
    EXPECT_EQ(chart.graph("graph_plot")->plots().size(), 9u);    // candles and 8 averages
    EXPECT_EQ(chart.graph("graph_volume")->plots().size(), 6u);  // bars and 5 averages
    EXPECT_EQ(chart.graph("graph_index")->plots().size(), 14u);
    EXPECT_EQ(item.allCurvesInIndexGraphIdentifierMArr(),
              (QStringList{"MACD_MACD_data_plot", "MACD_DIFF_data_plot", "MACD_DEA_data_plot", "KDJ_K_data_plot",
                           "KDJ_D_data_plot", "KDJ_J_data_plot", "RSI_RSI6_data_plot", "RSI_RSI12_data_plot",
                           "RSI_RSI24_data_plot", "BOLL_OHLC_data_plot", "BOLL_MID_data_plot", "BOLL_UPPER_data_plot",
                           "BOLL_LOWER_data_plot", "CCI_CCI_data_plot"}));
    EXPECT_EQ(chart.graph("graph_plot")->plotWithIdentifier("ohlc_data_plot"), item.ohlcPlot());
    EXPECT_EQ(chart.graph("graph_index")->plotWithIdentifier("BOLL_OHLC_data_plot"), item.bollOHLCPlot());
    // Price candles draw as candlesticks and the BOLL bars as open-high-low-close ticks. Rising
    // candles have no fill, only an outline in the rising colour.
    EXPECT_EQ(item.ohlcPlot()->barStyle(), ChartTradingRangePlot::BarStyle::Candlestick);
    EXPECT_EQ(item.bollOHLCPlot()->barStyle(), ChartTradingRangePlot::BarStyle::OpenHighLowClose);
    EXPECT_FALSE(item.ohlcPlot()->increaseFill().has_value());
    EXPECT_EQ(item.ohlcPlot()->decreaseFill(), fall);
    EXPECT_EQ(item.ohlcPlot()->increaseLineStyle(), ChartLineStyle::solid(1, rise));
    EXPECT_EQ(item.ohlcPlot()->decreaseLineStyle(), ChartLineStyle::solid(1, fall));

    EXPECT_FALSE(linePlot(chart, "graph_plot", "MA1_data_plot")->isHidden());
    EXPECT_EQ(linePlot(chart, "graph_plot", "MA1_data_plot")->lineStyle().join, Qt::RoundJoin);
    EXPECT_TRUE(linePlot(chart, "graph_index", "MACD_DIFF_data_plot")->isHidden()) << "indicator lines start hidden";

    // Widths follow the zoom state: body and tick in points, bars in slots.
    const auto widths = [&] {
        // Traced for state (9, 3, 60): the body is 9 points, the tick is half of that, and a slot
        // is 9 + 3 = 12 points. Volume bars fill 9/12 of a slot and MACD bars 1/12. The first
        // values, 5/7 and 1/7, fit a 5-point body in a 7-point slot.
        return std::vector<double>{item.ohlcPlot()->barWidth(), item.bollOHLCPlot()->stickLength(),
                                   item.volumePlot()->barWidth(), item.macd_macdPlot()->barWidth()};
    };
    EXPECT_EQ(widths(), (std::vector<double>{5, 2.5, 5.0 / 7, 1.0 / 7}));
    chart.item.setKLinePlotItemStateWithBarWidth(9, 3, 60);
    EXPECT_EQ(widths(), (std::vector<double>{9, 4.5, 9.0 / 12, 1.0 / 12}));

    chart.item.reloadData();
    EXPECT_EQ(chart.graph("graph_plot")->plots().size(), 9u) << "a reload makes no new plots";
}

TEST(KLinePlotItem, AHiddenAverageIsRestyledWhenTurnedOn)
{
    Bars bars;
    std::vector<CurveObject> curves = bars.days(60);
    // MA3 is loaded with its shown flag off. After it is turned on with a new width and colour,
    // the same plot object must be restyled, with no plot added.
    const auto ma3 = std::find_if(curves.begin(), curves.end(),
                                  [](const CurveObject& c) { return c.curveIdentifier() == "MA3_data_plot"; });
    ASSERT_NE(ma3, curves.end());
    ma3->setCurveProperty(CurveProperty{1.0f, Qt::blue, false});
    Chart chart;
    chart.load(curves, 60);
    ChartLinePlot* plot = linePlot(chart, "graph_plot", "MA3_data_plot");
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->isHidden());
    const std::size_t plotCount = chart.graph("graph_plot")->plots().size();

    ma3->setCurveProperty(CurveProperty{2.5f, Qt::red, true});
    chart.item.setCurvesMArray(curves);
    chart.item.reloadData();
    EXPECT_EQ(linePlot(chart, "graph_plot", "MA3_data_plot"), plot);
    EXPECT_EQ(chart.graph("graph_plot")->plots().size(), plotCount);
    EXPECT_FALSE(plot->isHidden());
    EXPECT_EQ(plot->lineStyle().width, 2.5);
    EXPECT_EQ(plot->lineStyle().color, QColor(Qt::red));

    // Removing the property altogether must hide the line again.
    ma3->setCurveProperty(std::nullopt);
    chart.item.setCurvesMArray(curves);
    chart.item.reloadData();
    EXPECT_TRUE(plot->isHidden()) << "no shown flag reads as hidden";
}

TEST(KLinePlotItem, RisingCandlesAreHollowRedAndFallingOnesFilledGreen)
{
    // Alternate rising and falling bars with tall bodies.
    std::vector<CurveBar> bars;
    // Even bars rise from 10 to 14 and odd bars fall from 14 to 10, all within 9 to 15, so 12.5
    // lies inside every body.
    for (int i = 0; i < 20; ++i) {
        const bool up = i % 2 == 0;
        bars.push_back({double(20210301 + i), up ? 10.0 : 14.0, 15, 9, up ? 14.0 : 10.0});
    }
    Chart chart;
    chart.item.setMarket("USHA");
    chart.load({candles(bars)}, 20);
    const ChartGraph& price = *chart.graph("graph_plot");
    const ChartPixelProbe probe(price);
    const ChartPlotSpace& space = *price.defaultPlotSpace();
    // Between two bodies, and off the price grid lines (whole numbers here).
    const QColor background = probe.colorAtPlotPoint(space, {0.5, 12.5});
    // The window starts at 0 and shows every bar: bar 4 rises, bar 5 falls.
    EXPECT_EQ(probe.colorAtPlotPoint(space, {4, 12.5}), background) << "hollow body";
    EXPECT_EQ(probe.colorAtPlotPoint(space, {5, 12.5}), fall) << "filled body";
    // Somewhere near the rising body's left edge its red outline is drawn (blended with
    // the background where it covers part of a pixel).
    const double pointsPerUnit = price.plotAreaRect().width() / space.xRange().length;
    // The rising body's left edge lies half of the 5-point body width to the left of bar 4's
    // centre.
    const double edge = 4 - 2.5 / pointsPerUnit;
    bool outlined = false;
    // The scan covers one point on each side in quarter-point steps. A pixel counts as outline
    // when its red exceeds its green by more than 60, which also accepts pixels the outline only
    // partly covers.
    for (double x = edge - 1 / pointsPerUnit; x <= edge + 1 / pointsPerUnit; x += 0.25 / pointsPerUnit) {
        const QColor colour = probe.colorAtPlotPoint(space, {x, 12.5});
        outlined = outlined || colour.red() - colour.green() > 60;
    }
    EXPECT_TRUE(outlined);
}
