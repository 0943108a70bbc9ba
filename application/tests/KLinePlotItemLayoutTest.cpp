/*
 * Checks how KLinePlotItem lays out its window and graphs: the zoom state, where the bar window
 * starts, the scanned price and indicator extremes, the three stacked host views with their
 * paddings, plot spaces, axes and setting buttons, the x ranges, and the order in which reload
 * runs its steps. RecordingItem overrides the hooks that reload calls and logs each one in call
 * order. Its generateData still runs the real code; the other hooks log and return no data or do
 * nothing. The log is mutable because the const data getters write to it too.
 */
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "KLinePlotItemFixture.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/FrameConversion.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>

namespace {
using Item = KLinePlotItem;
using kline_fixture::Bar;
using kline_fixture::Bars;
using kline_fixture::dateNumber;

// The named hooks of later members, recorded in call order.
class RecordingItem : public KLinePlotItem
{
public:
    using KLinePlotItem::KLinePlotItem;

    // Only generation delegates, so the window and range values are real while axes, titles,
    // markers and the pointer are stubbed.
    void generateData() override
    {
        calls << "generate";
        KLinePlotItem::generateData();
    }
    void addPlotToGraph() override { calls << "axes"; }
    // Each getter logs the bar asked for and gives no data.
    std::optional<QVariantMap> getOHLCIndicatorDataWithXPoint(std::int32_t x) const override
    {
        calls << QString("price data %1").arg(x);
        return std::nullopt;
    }
    std::optional<QVariantMap> getVolumeIndicatorDataWithXPoint(std::int32_t x) const override
    {
        calls << QString("volume data %1").arg(x);
        return std::nullopt;
    }
    std::optional<QVariantMap> getIndexIndicatorDataWithXPoint(std::int32_t x) const override
    {
        calls << QString("index data %1").arg(x);
        return std::nullopt;
    }
    // graph can be null here: the title test calls initOHLCTitle(nullptr) and expects "none".
    void resetOHLCIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>&,
                                             const std::optional<QVariantMap>&) override
    {
        calls << "price title " + (graph ? graph->identifier() : QString("none"));
    }
    void resetVolumeIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>&,
                                               const std::optional<QVariantMap>&) override
    {
        calls << "volume title " + graph->identifier();
    }
    void resetIndexIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>&,
                                              const std::optional<QVariantMap>&) override
    {
        calls << "index title " + graph->identifier();
    }
    void showYMaxYMinInGraph(ChartGraph* graph, ChartPlotSpace* space) override
    {
        // " other space" marks a call for any space other than the graph's default one.
        calls << "markers " + graph->identifier() + (space == graph->defaultPlotSpace() ? "" : " other space");
    }
    void mouseMovedEvent(const QMouseEvent*) override { calls << "pointer"; }
    void resetKLineCrossLinePositionToRight() override { calls << "to newest"; }

    mutable QStringList calls;
};

using Chart = kline_fixture::Chart<RecordingItem>;

// A null space name means the graph's default plot space.
ChartRange xRangeOf(const ChartGraph* graph, const char* space = nullptr)
{
    return (space ? graph->plotSpaceWithIdentifier(space) : graph->defaultPlotSpace())->xRange();
}
}

TEST(KLinePlotItem, ZoomStateDrawsThreeBarsFewerThanSlots)
{
    Item unrendered;
    unrendered.setStart(9);
    unrendered.setXxias_length(199);
    unrendered.setKLinePlotItemStateWithBarWidth(5, 2, 80);
    // The zoom state leaves room for 80 bars and draws three fewer, 77.
    EXPECT_EQ(unrendered.existBarCount(), 77);
    EXPECT_EQ(unrendered.visibleBarCount(), 80);
    EXPECT_EQ(unrendered.barWidth(), 5);
    EXPECT_EQ(unrendered.barInterval(), 2);
    // While unrendered, the start stays where it was set.
    EXPECT_EQ(unrendered.start(), 9) << "no graphs, no window";

    Chart chart;
    chart.item.setXxias_length(199);
    chart.item.setKLinePlotItemStateWithBarWidth(5, 2, 80);
    // Once rendered, the window ends on the newest bar: 199 − 77 = 122. With 51 bars, fewer than
    // 77, the start is 0.
    EXPECT_EQ(chart.item.start(), 122);
    chart.item.setXxias_length(50);
    chart.item.setKLinePlotItemStateWithBarWidth(5, 2, 80);
    EXPECT_EQ(chart.item.start(), 0);
}

TEST(KLinePlotItem, WindowEndsAtTheNewestBarAndStopsAtTheOldest)
{
    Bars bars;
    Chart chart;
    chart.load(bars.days(200), 200);
    EXPECT_EQ(chart.item.existBarCount(), 77);
    EXPECT_EQ(chart.item.start(), 122);
    struct Case
    {
        std::int32_t moveCount;
        std::int64_t start;
    };
    // Moving forward past the newest bar keeps 122. A move of −72 gives 50, −122 reaches 0, and
    // any move further back stays at 0.
    const Case cases[] = {{0, 122}, {5, 122}, {-72, 50}, {-122, 0}, {-500, 0}};
    for (const Case& c : cases) {
        chart.item.setMoveCount(c.moveCount);
        chart.item.reloadData();
        EXPECT_EQ(chart.item.start(), c.start) << c.moveCount;
    }

    Chart few;
    few.load(bars.days(50), 50);
    few.item.setMoveCount(-10);
    few.item.reloadData();
    // With 50 bars the item draws all 50 and starts at 0, even after a move back.
    EXPECT_EQ(few.item.existBarCount(), 50);
    EXPECT_EQ(few.item.start(), 0);

    // Before the first render nothing is placed.
    Item unrendered;
    unrendered.setCurvesMArray(bars.days(200));
    unrendered.setXxias_length(199);
    unrendered.setExistBarCount(77);
    unrendered.setStart(33);
    // Without graphs, generateData leaves the start where it was set.
    unrendered.generateData();
    EXPECT_EQ(unrendered.start(), 33);
}

TEST(KLinePlotItem, ExtremesScanOneBarMoreThanDrawnWithMargins)
{
    Bars bars;
    QList<Bar> list;
    for (int i = 0; i < 100; ++i)
        list.append({dateNumber(QDate(2021, 3, 1).addDays(i)), 10, 11, 9, 10, 1000, 1e4, 1});
    // Bar 99 is the newest: start 22, E 77, so the scan ends on it.
    list[99].high = 20;
    // Bar 21's low of 1 would set the minimum if the scan began left of the window.
    list[21].low = 1;  // left of the window
    Chart chart;
    chart.load(bars.curvesOf(list, false), 100);
    ASSERT_EQ(chart.item.start(), 22);
    // Bars 22 through 99 are scanned, 78 bars, one more than the 77 drawn. The maximum gets a 0.1%
    // margin above and the minimum 0.1% below.
    EXPECT_DOUBLE_EQ(chart.item.yxias_max(), 20 * 1.001);
    // Averages of 0 (lines not started) never lower the minimum; the lows of 9 do.
    EXPECT_DOUBLE_EQ(chart.item.yxias_min(), 9 * 0.999);
    EXPECT_EQ(chart.item.quota_yxias_max(), 10);  // 1000 shares in hands of 100
    // The MACD range is ±0.1 with the same 0.1% margin.
    EXPECT_DOUBLE_EQ(chart.item.index_macd_yxias_max(), 0.1 * 1.001);
    EXPECT_DOUBLE_EQ(chart.item.index_macd_yxias_min(), -0.1 * 1.001);
    // Without BOLL lines the BOLL range still covers the prices.
    EXPECT_DOUBLE_EQ(chart.item.index_boll_yxias_max(), 20 * 1.001);
    EXPECT_DOUBLE_EQ(chart.item.index_boll_yxias_min(), 9 * 0.999);
    EXPECT_FALSE(chart.item.isWindowEmpty());

    // A window that would run past the records keeps every range.
    chart.item.setStart(90);
    chart.item.setYxias_max(123);
    // Start 90 with 77 bars would end at bar 166, past bar 99, so the 123 set here survives.
    chart.item.calcuMaxMinValue();
    EXPECT_EQ(chart.item.yxias_max(), 123);
}

TEST(KLinePlotItem, AVolumeMaximumOfZeroOrTheMarkBecomes9999)
{
    Bars bars;
    // A zero volume and this large value both fall back to 9999.
    for (const double volume : {0.0, 4294967295.0 * 100}) {
        QList<Bar> list;
        for (int i = 0; i < 5; ++i)
            list.append({20210301 + i, 10, 11, 9, 10, volume, 1e4, 1});
        Chart chart;
        chart.load(bars.curvesOf(list, false), 5);
        EXPECT_EQ(chart.item.quota_yxias_max(), 9999) << volume;
    }
}

TEST(KLinePlotItem, AWindowWithoutCandlesIsEmptyWithAFixedPriceRange)
{
    Chart chart;
    // First an empty list is reloaded, then a list with a price curve but no bars.
    chart.item.setCurvesMArray({});
    chart.item.reloadData();
    CurveObject none;
    none.setCurveIdentifier("ohlc_data_plot");
    none.setCurveData(std::vector<CurveBar>());
    // A count of 0 makes xxias_length −1.
    chart.load({none}, 0);
    EXPECT_TRUE(chart.item.isWindowEmpty());
    // With an empty window, the price range is fixed at 0 to 10 and the volume maximum at 9999.
    EXPECT_EQ(chart.item.yxias_min(), 0);
    EXPECT_EQ(chart.item.yxias_max(), 10);
    EXPECT_EQ(chart.item.quota_yxias_max(), 9999);
}

TEST(KLinePlotItem, RenderStacksThreeHostingViewsThatKeepTheirShares)
{
    Chart chart;
    ASSERT_EQ(chart.item.graphs().size(), 3u);
    EXPECT_EQ(chart.item.graphs()[0]->identifier(), "graph_plot");
    EXPECT_EQ(chart.item.graphs()[1]->identifier(), "graph_volume");
    EXPECT_EQ(chart.item.graphs()[2]->identifier(), "graph_index");
    // In bottom-up frames, price takes the top half, and volume and index a quarter each.
    EXPECT_EQ(chart.item.plotView()->frame(), QRectF(0, 300, 800, 300));
    EXPECT_EQ(chart.item.quotaView()->frame(), QRectF(0, 150, 800, 150));
    EXPECT_EQ(chart.item.indexView()->frame(), QRectF(0, 0, 800, 150));
    // After a resize the views keep those shares: 200, 100 and 100 of the 400.
    chart.view.resize(1000, 400);
    EXPECT_EQ(chart.item.plotView()->frame(), QRectF(0, 200, 1000, 200));
    EXPECT_EQ(chart.item.indexView()->frame(), QRectF(0, 0, 1000, 100));
}

TEST(KLinePlotItem, GraphsHaveTheirPaddingsSpacesAndAxes)
{
    struct Expected
    {
        const char* graph;
        QMarginsF paddings;
        QMarginsF untitled;
        double plotAreaTop;
        QStringList spaces;
        QStringList axes;
    };
    // Titled graphs reserve 22 points at the top for the title row; untitled ones drop it and keep
    // only the bottom padding. Each graph has the default space (empty name), a data space and a
    // cross space.
    const Expected table[] = {
        {"graph_plot", QMarginsF(0, 22, 0, 8), QMarginsF(0, 0, 0, 0), 8,
         {"", "ohlc_data_plot_space", "plot_cross_space"}, {"plot_xxias", "plot_yxias", "plot_yxias_right"}},
        {"graph_volume", QMarginsF(0, 22, 0, 22), QMarginsF(0, 0, 0, 22), 0,
         {"", "volume_data_plot_space", "quota_cross_space"}, {"quota_xxias", "quota_yxias", "quota_yxias_right"}},
        {"graph_index", QMarginsF(0, 22, 0, 18), QMarginsF(0, 0, 0, 18), 0,
         {"", "index_data_plot_space", "index_cross_space"}, {"index_xxias", "index_yxias", "index_yxias_right"}},
    };
    Chart titled;
    Chart untitled(800, 600, true);
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.graph);
        const ChartGraph* graph = titled.graph(expected.graph);
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->paddings(), expected.paddings);
        EXPECT_EQ(untitled.graph(expected.graph)->paddings(), expected.untitled);
        // Every plot-area frame has 55-point side margins; only the price frame has a top padding,
        // of 8.
        EXPECT_EQ(graph->plotAreaFrame().paddings(), QMarginsF(55, expected.plotAreaTop, 55, 0));
        EXPECT_FALSE(graph->plotAreaFrame().borderLineStyle().has_value());
        QStringList spaces;
        for (const ChartPlotSpace* space : graph->plotSpaces())
            spaces << space->identifier();
        EXPECT_EQ(spaces, expected.spaces);
        QStringList axes;
        for (const std::shared_ptr<ChartAxis>& axis : graph->axes()) {
            axes << axis->identifier();
            EXPECT_EQ(axis->delegate(), &titled.item);
        }
        EXPECT_EQ(axes, expected.axes);
        // The third axis is the right y axis, with its tick labels on the positive side.
        EXPECT_EQ(graph->axes()[2]->tickLabelDirection(), ChartSign::Positive);
        EXPECT_EQ(graph->axes()[2]->axisLineStyle()->width, graph->identifier() == "graph_index" ? 1.0 : 0.5);
    }
}

TEST(KLinePlotItem, RenderingTwiceKeepsOneSetOfRightAxes)
{
    Bars bars;
    Chart chart;
    chart.load(bars.days(30), 30);
    // A new render over the curve list the item already holds.
    chart.item.renderInView(&chart.view, std::nullopt, true);
    // Re-rendering must leave three axes per graph rather than add a second right axis, and the
    // left y axis keeps its name and delegate.
    for (const std::unique_ptr<ChartGraph>& graph : chart.item.graphs()) {
        ASSERT_EQ(graph->axes().size(), 3u) << graph->identifier().toStdString();
        EXPECT_FALSE(graph->axes()[1]->identifier().isEmpty()) << graph->identifier().toStdString();
        EXPECT_EQ(graph->axes()[1]->delegate(), &chart.item);
    }
    // The item's right-axis accessors point at the axes now in the graphs.
    EXPECT_EQ(chart.item.yRightAxis(), chart.graph("graph_plot")->axes()[2]);
    EXPECT_EQ(chart.item.yRightAxis_index(), chart.graph("graph_index")->axes()[2]);
    ASSERT_NE(chart.item.kLineMASettingBtn(), nullptr);
    // After the re-render, the button belongs to the current price view.
    EXPECT_EQ(chart.item.kLineMASettingBtn()->parentWidget(), chart.item.plotView());
}

TEST(KLinePlotItem, SettingButtonsStandTopRightUnlessDisabled)
{
    Chart chart;
    struct Expected
    {
        QPushButton* button;
        ChartHostView* view;
        int tag;
    };
    // The price view's MA button has tag 0 and the volume view's button tag 1.
    for (const Expected& e : {Expected{chart.item.kLineMASettingBtn(), chart.item.plotView(), 0},
                              Expected{chart.item.kLineVOLMASettingBtn(), chart.item.quotaView(), 1}}) {
        ASSERT_NE(e.button, nullptr);
        EXPECT_EQ(e.button->parentWidget(), e.view);
        EXPECT_EQ(e.button->property("tag").toInt(), e.tag);
        // Converted to bottom-up frames, each 18-point button sits 2 points from the right edge
        // and 1 point from the top: x = w − 20 and y = h − 19.
        const QRectF frame = FrameConversion::fromQt(QRectF(e.button->geometry()), e.view->height());
        EXPECT_EQ(frame, QRectF(e.view->width() - 20, e.view->height() - 19, 18, 18));
        const QLabel* image = e.button->findChild<QLabel*>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixmap().size(), QSize(18, 18));
        EXPECT_EQ(image->geometry(), QRect(0, 0, 18, 18));
    }
    // The buttons follow a resize.
    chart.view.resize(1000, 800);
    const ChartHostView* price = chart.item.plotView();
    EXPECT_EQ(FrameConversion::fromQt(QRectF(chart.item.kLineMASettingBtn()->geometry()), price->height()),
              QRectF(price->width() - 20, price->height() - 19, 18, 18));

    // The fourth argument disables the buttons, so none are created.
    Chart plain(800, 600, false, true);
    EXPECT_EQ(plain.item.kLineMASettingBtn(), nullptr);
    EXPECT_EQ(plain.item.kLineVOLMASettingBtn(), nullptr);
    EXPECT_TRUE(plain.item.plotView()->findChildren<QPushButton*>().isEmpty());
}

TEST(KLinePlotItem, AxesAndCrossSpacesFollowTheWindow)
{
    Bars bars;
    Chart chart;
    // Before a curve list the x range runs over xxias_length.
    EXPECT_EQ(xRangeOf(chart.graph("graph_plot")), (ChartRange{0, 10}));
    chart.load(bars.days(200), 200);
    chart.item.setMoveCount(-72);
    chart.item.reloadData();
    ASSERT_EQ(chart.item.start(), 50);
    for (const char* id : {"graph_plot", "graph_volume", "graph_index"}) {
        SCOPED_TRACE(id);
        const ChartGraph* graph = chart.graph(id);
        // The window from start 50 begins at 49.5 and has a length of 81. The left y axis sits at
        // its start and the right one at its end, 49.5 + 81 = 130.5.
        EXPECT_EQ(xRangeOf(graph), (ChartRange{49.5, 81}));
        EXPECT_EQ(graph->axes()[1]->orthogonalPosition(), 49.5);
        EXPECT_EQ(graph->axes()[2]->orthogonalPosition(), 130.5);
        const char* cross = QString(id) == "graph_plot" ? "plot_cross_space" : QString(id) == "graph_volume"
                                                                                   ? "quota_cross_space"
                                                                                   : "index_cross_space";
        EXPECT_EQ(xRangeOf(graph, cross), (ChartRange{49.5, 81}));
    }
    EXPECT_EQ(xRangeOf(chart.graph("graph_volume"), "volume_data_plot_space"), (ChartRange{49.5, 81}));
    // The volume cross space's y range runs from 0 to the volume maximum.
    EXPECT_EQ(chart.graph("graph_volume")->plotSpaceWithIdentifier("quota_cross_space")->yRange(),
              (ChartRange{0, chart.item.quota_yxias_max()}));
}

TEST(KLinePlotItem, DashedDayLinesOnlyOnShortMinuteCycles)
{
    Bars bars;
    struct Case
    {
        quint64 cycle;
        bool dashed;
    };
    // Cycles 15, 16 and 18 give the price x axis dashed minor grid lines; cycles 19 and 5 do not.
    for (const Case c : {Case{15, true}, Case{16, true}, Case{18, true}, Case{19, false}, Case{5, false}}) {
        Chart chart;
        chart.item.setKLineCycleType(c.cycle);
        chart.load(bars.days(30), 30);
        const auto style = chart.graph("graph_plot")->axes()[0]->minorGridLineStyle();
        EXPECT_EQ(style.has_value(), c.dashed) << c.cycle;
        if (style) {
            EXPECT_EQ(style->width, 0.25);
            EXPECT_EQ(style->dashPattern, (QList<qreal>{5, 5}));
        }
        // The volume graph's x axis never gets them.
        EXPECT_FALSE(chart.graph("graph_volume")->axes()[0]->minorGridLineStyle()) << c.cycle;
    }
}

TEST(KLinePlotItem, ReloadRunsGenerationAxesTitlesMarkersThenThePointer)
{
    Bars bars;
    Chart chart;
    chart.load(bars.days(30), 30);
    chart.item.calls.clear();
    chart.item.reloadData();
    // Each graph gets its axes before its title. The data getters ask for bar 29, the newest of
    // 30, markers go only to the price graph's default space, and the pointer step comes last.
    EXPECT_EQ(chart.item.calls, (QStringList{"generate", "axes", "price data 29", "price title graph_plot",
                                             "markers graph_plot", "axes", "volume data 29",
                                             "volume title graph_volume", "axes", "index data 29",
                                             "index title graph_index", "pointer"}));

    // With both flags set, the list below drops all three data getters and title resets and ends
    // with "to newest" instead of the pointer step.
    chart.item.setIsCrossLineShouldMoveWhenDataReload(true);
    chart.item.setIsCrossLineShowed(true);
    chart.item.calls.clear();
    chart.item.reloadData();
    // A drawn crosshair keeps the title rows; it follows the newest bar.
    EXPECT_EQ(chart.item.calls, (QStringList{"generate", "axes", "markers graph_plot", "axes", "axes", "to newest"}));

    // After a move of 3 back from the newest bar, the reload ends with the pointer step again.
    chart.item.setMoveCount(-3);
    chart.item.calls.clear();
    chart.item.reloadData();
    EXPECT_EQ(chart.item.calls.last(), "pointer");
}

TEST(KLinePlotItem, TitleRowsAskForTheNewestBarUnlessACrosshairIsDrawn)
{
    RecordingItem item;
    // The title rows ask for bar xxias_length, here 41.
    item.setXxias_length(41);
    item.initOHLCTitle(nullptr);
    EXPECT_EQ(item.calls, (QStringList{"price data 41", "price title none"}));

    // A drawn crosshair turns the volume and index title inits into no-ops.
    item.setIsCrossLineShowed(true);
    item.calls.clear();
    item.initVolumeTitle(nullptr);
    item.initIndexTitle(nullptr);
    EXPECT_TRUE(item.calls.isEmpty());

    // With the crosshair about to show, the price title init asks for data again, even though one
    // is drawn.
    item.setIsCrossLineWillShow(true);
    item.initOHLCTitle(nullptr);
    EXPECT_EQ(item.calls, (QStringList{"price data 41", "price title none"}));
}
