/*
 * Drives a KLinePlotItem's crosshair through Qt mouse events, keyboard steps and a fake pointer
 * service, over a loaded chart of day or five-minute bars. PointerChart turns a plot point (record
 * index, value) into graph, widget and global coordinates. It then either sends the event to the
 * graph's canvas widget (press, doubleClick) or hands it straight to mouseMovedEvent (moveTo).
 * Each test reads the result back through the vertical line in the price graph, the horizontal
 * line in each graph, the fake pointer's recorded moves, and the spy's count of history-window
 * requests.
 */
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "FakePointerService.h"
#include "FakeQuoteLoginService.h"
#include "FakeTextMeasurer.h"
#include "InputAtRest.h"
#include "KLinePlotItemFixture.h"
#include "NotificationSpy.h"
#include "Platform/ChartAnnotation.h"
#include "Platform/ChartCrosshairLine.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/NotificationCenter.h"
#include "Platform/VirtualPointer.h"
#include "Public/AppNotifications.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>

namespace {

using kline_fixture::Bars;

// Identifiers the chart fixture gives its price, volume and index graphs; graph() looks them up by
// these strings, so a different name yields a graph that is not found.
const char* const Price = "graph_plot";
const char* const Volume = "graph_volume";
const char* const Index = "graph_index";
// Only this notification is recorded by the spy; every pop-up assertion counts or reads it.
const QString Pop = QString(AppNotification::PopHistoryFenshiGraphNotification);
// Cycle values handed to setKLineCycleType. In these tests only DayCycle lets a double click or
// two quick clicks in the price graph post Pop.
constexpr quint64 DayCycle = 5;
constexpr quint64 FiveMinuteCycle = 16;

// Day bars closing at 10 without indicator series.
std::vector<CurveObject> flatDays(Bars& bars, int count)
{
    // Dates run from 1 March 2021 plus i days, so record n always falls n days after 1 March.
    QList<kline_fixture::Bar> list;
    for (int i = 0; i < count; ++i)
        list.append({kline_fixture::dateNumber(QDate(2021, 3, 1).addDays(i)), 10, 10.5, 9.5, 10, 1000, 1e4, 1});
    // The false argument asks the fixture for curves without indicator series;
    // KeyStepsOfABarWithoutAValue relies on this to get a "--" read-out in the index graph.
    return bars.curvesOf(list, false);
}

// 100 day bars (closes 10.00 ... 10.99, or flat ones without indicators; window 22 ... 99)
// on an 800 x 600 chart with both crosshair flags set, a fake pointer, a fake server clock
// and a spy on the pop-up.
struct PointerChart
{
    // The measurer, pointer, login service, market, cycle and crosshair flags are all set before
    // chart.load, so the first layout already runs with them in place.
    explicit PointerChart(quint64 cycle = DayCycle, bool indicators = true)
    {
        item().setTextMeasurer(&measurer);
        item().setPointerService(&pointer);
        item().setLoginService(&login);
        item().setMarket("USHA");
        item().setKLineCycleType(cycle);
        item().setShowCrossLine(true);
        item().setShowFloatBox(true);
        chart.load(indicators ? bars.days(100) : flatDays(bars, 100), 100);
    }

    KLinePlotItem& item() { return chart.item; }
    ChartGraph* graph(const char* identifier) const { return chart.graph(identifier); }

    // Maps a plot point in the graph's default plot space (x a record index, y a value on that
    // graph's scale) to graph coordinates.
    QPointF graphPointAt(const char* identifier, double x, double y) const
    {
        return graph(identifier)->defaultPlotSpace()->graphPointForPlotPoint({x, y});
    }

    // Chains graph point to canvas widget point to screen point, so events built from it land
    // where the item's own conversions expect.
    QPointF globalAt(const char* identifier, double x, double y) const
    {
        const ChartGraph* g = graph(identifier);
        return g->widget()->mapToGlobal(g->widgetPointFromGraphPoint(graphPointAt(identifier, x, y)));
    }

    // Moves carry no button; presses and double clicks carry the left button as both the button
    // and the button state. The local position is recomputed from the global one relative to the
    // canvas.
    std::unique_ptr<QMouseEvent> event(QEvent::Type type, const char* identifier, double x, double y)
    {
        const QWidget* canvas = graph(identifier)->widget();
        const QPointF global = globalAt(identifier, x, y);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        auto made = std::make_unique<QMouseEvent>(type, canvas->mapFromGlobal(global), global, button, button,
                                                  Qt::NoModifier);
        // The pre-increment gives the first event timestamp 1001, and every later event a larger
        // one.
        made->setTimestamp(++clock);
        return made;
    }

    // Presses as the graph's canvas reports them.
    void press(QEvent::Type type, const char* identifier, double x, double y)
    {
        const std::unique_ptr<QMouseEvent> pressed = event(type, identifier, x, y);
        // sendEvent delivers synchronously to the canvas, so the item sees the press just as the
        // graph reports it before the call returns.
        QCoreApplication::sendEvent(graph(identifier)->widget(), pressed.get());
    }

    void doubleClick(const char* identifier, double x, double y) { press(QEvent::MouseButtonDblClick, identifier, x, y); }

    void moveTo(const char* identifier, double x, double y)
    {
        // Unlike press, this bypasses the canvas and calls the item's move handler directly.
        item().mouseMovedEvent(event(QEvent::MouseMove, identifier, x, y).get());
    }

    std::shared_ptr<ChartCrosshairLine> line(const char* identifier, Qt::Orientation orientation) const
    {
        // Returns the first line of the requested orientation, or null when the graph draws none.
        for (const auto& each : graph(identifier)->crosshairLines())
            if (each->orientation() == orientation)
                return each;
        return nullptr;
    }

    // The bar the vertical line stands on; -1 without one.
    double bar() const
    {
        // Only the price graph is asked, since the tests compare its vertical line with the bar
        // under the pointer.
        const auto vertical = line(Price, Qt::Vertical);
        return vertical ? vertical->position() : -1;
    }

    bool drawsAnything() const
    {
        // True as soon as any graph holds a crosshair line; otherwise the float annotation alone
        // decides.
        for (const char* id : {Price, Volume, Index})
            if (!graph(id)->crosshairLines().empty())
                return true;
        return bool(chart.item.crosshair().floatAnnotation());
    }

    Bars bars;
    FakeTextMeasurer measurer;
    FakePointerService pointer;
    FakeQuoteLoginService login;
    // Members are built in declaration order, so center exists before spy and chart take it, and
    // is destroyed after both.
    NotificationCenter center;
    NotificationSpy spy{center, {Pop}};
    // The chart is given the center, which is how the item's pop-up requests reach the spy.
    kline_fixture::Chart<> chart{800, 600, false, true, nullptr, &center};
    // Shared event clock; event() advances it by one for every event built.
    quint64 clock = 1000;
};

} // namespace

// In each graph the first double click at x 100.3 turns the crosshair on and snaps to record 100.
// The second turns it off and removes every line and the float annotation. On the five-minute
// cycle neither click posts a pop-up.
TEST(KLinePlotItem, ADoubleClickInAnyGraphSwitchesTheCrosshairOnAndASecondOneOff)
{
    PointerChart p(FiveMinuteCycle);
    p.chart.load(p.bars.fiveMinutes(3), 144);
    for (const char* id : {Price, Volume, Index}) {
        p.doubleClick(id, 100.3, id == Price ? 10.5 : 0);
        ASSERT_TRUE(p.item().isCrossLineShowed()) << id;
        EXPECT_TRUE(p.line(id, Qt::Horizontal)) << id;
        EXPECT_EQ(p.bar(), 100) << id << ": a double click takes the nearest bar";
        p.doubleClick(id, 100.3, 0);
        EXPECT_FALSE(p.item().isCrossLineShowed()) << id;
        EXPECT_FALSE(p.drawsAnything()) << id;
    }
    EXPECT_EQ(p.spy.count(Pop), 0);
}

// The first double click, in the index graph, turns the crosshair on. The second, in the price
// graph on the day cycle, posts Pop for record 60 (1 March + 60 days = 30 April) instead of
// toggling. The third, back in the index graph, turns it off without another post.
TEST(KLinePlotItem, OnTheDayCycleADoubleClickInThePriceGraphAsksForTheHistoryWindow)
{
    PointerChart p;
    p.doubleClick(Index, 60, 0);
    ASSERT_TRUE(p.item().isCrossLineShowed());
    p.doubleClick(Price, 60, 10.5);
    EXPECT_TRUE(p.item().isCrossLineShowed()) << "the crosshair stays";
    EXPECT_EQ(p.spy.count(Pop), 1);
    EXPECT_EQ(p.spy.lastObject(Pop).toMap().value("dateStr"), "20210430") << "bar 60 under the pointer";
    EXPECT_EQ(p.bar(), 60);

    p.doubleClick(Index, 60, 0);
    EXPECT_FALSE(p.item().isCrossLineShowed());
    EXPECT_EQ(p.spy.count(Pop), 1);
}

TEST(KLinePlotItem, APressDeliveredTwiceCountsOnce)
{
    PointerChart p;
    // One event object is delivered twice to the plot-space handler; both calls report the press
    // as handled.
    const std::unique_ptr<QMouseEvent> click = p.event(QEvent::MouseButtonDblClick, Volume, 50, 500);
    ChartPlotSpace* space = p.graph(Volume)->defaultPlotSpace();
    const QPointF point = p.graphPointAt(Volume, 50, 500);
    EXPECT_TRUE(p.item().pointerDownInPlotSpace(space, click.get(), point));
    EXPECT_TRUE(p.item().pointerDownInPlotSpace(space, click.get(), point));
    EXPECT_TRUE(p.item().isCrossLineShowed()) << "not switched off again";

    // A right-button double click; the handler ignores it whatever it returns.
    const QMouseEvent right(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::RightButton,
                            Qt::RightButton, Qt::NoModifier);
    p.item().pointerDownInPlotSpace(space, &right, point);
    EXPECT_TRUE(p.item().isCrossLineShowed()) << "only the left button counts";
}

// Clicks are timed by the login service's local clock. On the day cycle a 300 ms gap posts Pop and
// a 500 ms gap does not; the five-minute cycle never posts.
TEST(KLinePlotItem, TwoQuickBarClicksOnTheDayCycleAskForTheHistoryWindow)
{
    const QDateTime first(QDate(2024, 3, 4), QTime(10, 0), Qt::UTC);
    struct Case
    {
        quint64 cycle;
        int gapMilliseconds;
        bool asks;
    };
    for (const Case& k : {Case{DayCycle, 300, true}, Case{DayCycle, 500, false}, Case{FiveMinuteCycle, 300, false}}) {
        PointerChart p(k.cycle);
        p.login.setLocalNow(first);
        p.press(QEvent::MouseButtonPress, Price, 60, 10.6);
        EXPECT_EQ(p.item().clickDate(), first);
        p.login.setLocalNow(first.addMSecs(k.gapMilliseconds));
        p.press(QEvent::MouseButtonDblClick, Price, 60, 10.6);
        // After a post, clickDate is reset to two seconds past the epoch. A slow day-cycle click
        // replaces it with its own time. On the five-minute cycle the double click leaves it
        // unchanged.
        EXPECT_EQ(p.spy.count(Pop), k.asks ? 1 : 0) << k.cycle << " " << k.gapMilliseconds;
        if (k.asks) {
            EXPECT_TRUE(p.item().isCrossLineShowed());
            EXPECT_EQ(p.item().clickDate(), QDateTime::fromSecsSinceEpoch(2, Qt::UTC)) << "the next click is a first";
        } else if (k.cycle == FiveMinuteCycle) {
            EXPECT_EQ(p.item().clickDate(), first) << "kept from the first click";
        } else {
            EXPECT_EQ(p.item().clickDate(), first.addMSecs(k.gapMilliseconds));
        }
    }
}

// The constructor sets only showCrossLine, so the crosshair is not yet shown. A move then clears
// the three flags, draws nothing and records no current event.
TEST(KLinePlotItem, AMoveWithTheCrosshairOffOnlyClearsTheFlags)
{
    PointerChart p;
    p.item().setIsFocusOnKLine(true);
    p.item().setIsCrossMovedByKBLeftRight(true);
    p.item().setIsCrossLineShouldMoveWhenDataReload(true);
    p.moveTo(Price, 50, 10.5);
    EXPECT_FALSE(p.item().isFocusOnKLine());
    EXPECT_FALSE(p.item().isCrossMovedByKBLeftRight());
    EXPECT_FALSE(p.item().isCrossLineShouldMoveWhenDataReload());
    EXPECT_FALSE(p.drawsAnything());
    EXPECT_EQ(p.item().currentEvent(), nullptr);
}

// A move in the volume graph at 70.3 puts the vertical line at 70.3 unrounded, unlike the snapping
// double click. The horizontal line follows the graph under the pointer, and the time label shows
// record 70 (1 March + 70 days = 10 May).
TEST(KLinePlotItem, MovesAreFollowedInTheGraphUnderThePointer)
{
    PointerChart p;
    p.doubleClick(Price, 40, 10.5);
    p.moveTo(Volume, 70.3, 5);
    EXPECT_NEAR(p.bar(), 70.3, 1e-6) << "the vertical line follows the pointer";
    EXPECT_TRUE(p.line(Volume, Qt::Horizontal));
    EXPECT_FALSE(p.line(Price, Qt::Horizontal));
    EXPECT_EQ(p.item().currentEvent()->type(), QEvent::MouseMove);
    const auto time = p.item().crosshair().xValueTextAnnotation();
    EXPECT_EQ(std::static_pointer_cast<ChartTextLayer>(time->contentLayer())->text(), "20210510") << "bar 70";

    // Leaving hides every line but keeps the crosshair switched on; moves draw nothing until
    // mouseEnteredEvent.
    p.item().mouseExitedEvent(nullptr);
    EXPECT_TRUE(p.item().isCrossLineShowed());
    EXPECT_FALSE(p.drawsAnything());
    p.moveTo(Price, 60, 10.5);
    EXPECT_FALSE(p.drawsAnything()) << "hidden until the pointer comes back";
    p.item().mouseEnteredEvent(nullptr);
    p.moveTo(Price, 60, 10.5);
    EXPECT_NEAR(p.bar(), 60, 1e-6);
}

// With the crosshair off, a left step starts at the newest record 99, sets the reload-follow and
// focus flags, and moves the pointer once. A right step starts at the first record in view, 22,
// and leaves reload-follow off.
TEST(KLinePlotItem, KeyStepsWithTheCrosshairOffStartAtTheNewestOrTheFirstBarInView)
{
    PointerChart left;
    left.item().resetKLineCrossLinePositionToLeft();
    EXPECT_TRUE(left.item().isCrossLineShowed());
    EXPECT_EQ(left.bar(), 99);
    EXPECT_TRUE(left.item().isCrossLineShouldMoveWhenDataReload());
    EXPECT_TRUE(left.item().isFocusOnKLine());
    EXPECT_EQ(left.pointer.moves().size(), 1);

    PointerChart right;
    right.item().resetKLineCrossLinePositionToRight();
    EXPECT_EQ(right.bar(), 22);
    EXPECT_FALSE(right.item().isCrossLineShouldMoveWhenDataReload());
    EXPECT_EQ(right.item().focusPointXIndex(), 22);
}

// A left step from 22, the first record in view, scrolls instead: moveCount -1 gives start 21, and
// moveCount -2 gives bar 20. With moveCount -22 the start is 22 - 22 = 0, so a left step from
// record 0 neither moves the pointer nor changes the index.
TEST(KLinePlotItem, KeyStepsPastTheFirstBarInViewScrollOneBarEach)
{
    PointerChart p;
    p.item().resetKLineCrossLinePositionToRight();
    p.item().resetKLineCrossLinePositionToLeft();
    EXPECT_EQ(p.item().moveCount(), -1);
    EXPECT_EQ(p.item().start(), 21);
    EXPECT_EQ(p.bar(), 21);
    p.item().resetKLineCrossLinePositionToLeft();
    EXPECT_EQ(p.item().moveCount(), -2);
    EXPECT_EQ(p.bar(), 20);
    EXPECT_TRUE(p.item().isCrossMovedByKBLeftRight()) << "the scroll's reload leaves the step alone";

    p.item().setMoveCount(-22);
    p.item().reloadData();
    p.item().setFocusPointXIndex(0);
    p.item().setIsFocusOnKLine(true);
    const qsizetype moves = p.pointer.moves().size();
    p.item().resetKLineCrossLinePositionToLeft();
    EXPECT_EQ(p.pointer.moves().size(), moves) << "no step left of record 0";
    EXPECT_EQ(p.item().focusPointXIndex(), 0);
    EXPECT_EQ(p.item().start(), 0);
}

// Stepping right from 98 onto the newest record 99 sets reload-follow. Loading 101 records then
// moves the line to the new newest, 100. With the flag cleared, reloadData replays the last
// pointer move at 80.
TEST(KLinePlotItem, AStepOntoTheNewestBarFollowsTheNextNewBar)
{
    PointerChart p;
    p.item().resetKLineCrossLinePositionToRight();
    p.item().setFocusPointXIndex(98);
    p.item().resetKLineCrossLinePositionToRight();
    ASSERT_EQ(p.bar(), 99);
    EXPECT_TRUE(p.item().isCrossLineShouldMoveWhenDataReload());

    p.chart.load(p.bars.days(101), 101);
    EXPECT_EQ(p.bar(), 100);
    EXPECT_TRUE(p.item().isCrossLineShouldMoveWhenDataReload());

    p.item().setIsCrossLineShouldMoveWhenDataReload(false);
    p.moveTo(Price, 80, 10.5);
    p.item().reloadData();
    EXPECT_NEAR(p.bar(), 80, 1e-6) << "otherwise the last pointer event is replayed";
}

// With the history flag set, the step from 22 to 23 posts Pop for 1 March + 23 days = 24 March.
TEST(KLinePlotItem, AnOpenHistoryWindowFollowsKeySteps)
{
    PointerChart p;
    p.item().resetKLineCrossLinePositionToRight();
    p.item().setIsHistoryFenShiPoped(true);
    p.item().resetKLineCrossLinePositionToRight();
    ASSERT_EQ(p.spy.count(Pop), 1);
    EXPECT_EQ(p.spy.lastObject(Pop).toMap().value("dateStr"), "20210324") << "bar 23";
}

TEST(KLinePlotItem, KeyStepsMoveThePointerOntoTheBarAndAtLeastOnePointRight)
{
    PointerChart p;
    p.doubleClick(Price, 40, 10.5);
    // Field 4 is the close, so the target is record 41's close converted into window coordinates.
    const double value = p.item().ohlcWithXPoint(41, 4).toDouble();
    const auto target = KLinePlotItem::convertPointToWindowWithPoint(
        *p.item().convertPointToView(p.item().plotView(), QPointF(41, value)), p.item().plotView());
    // The pointer rests 0.4 points left of the target. The step moves it to at least one point
    // right of where it stood, not onto the target, and records the old x in cursor_position_x.
    const QPointF nearBy(target.x() - 0.4, target.y());
    const QMouseEvent move(QEvent::MouseMove, p.graph(Price)->widget()->mapFromGlobal(nearBy), nearBy, Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    p.item().mouseMovedEvent(&move);
    p.item().setIsFocusOnKLine(true);
    p.item().setFocusPointXIndex(40);

    p.item().resetKLineCrossLinePositionToRight();
    EXPECT_EQ(p.pointer.moves().back(), QPointF(nearBy.x() + 1, target.y()));
    EXPECT_EQ(p.item().cursor_position_x(), nearBy.x());
    EXPECT_EQ(p.item().currentEvent()->globalPosition(), target) << "the step's own move event";
    EXPECT_EQ(p.bar(), 41);
}

TEST(KLinePlotItem, KeyStepsOfABarWithoutAValueShowNoValueAndStayInTheGraph)
{
    // Flat bars without indicators give the index graph no values for the step's bar.
    PointerChart p(DayCycle, false);
    p.item().resetKLineCrossLinePositionToRight();
    p.moveTo(Index, 40, 0);
    p.item().setIsFocusOnKLine(true);
    p.item().resetKLineCrossLinePositionToRight();
    const auto& label = p.item().crosshair().yValueTextAnnotation_index();
    ASSERT_TRUE(label);
    EXPECT_EQ(std::static_pointer_cast<ChartTextLayer>(label->contentLayer())->text(), "--");
    const ChartRange range = p.graph(Index)->plotSpaceWithIdentifier("index_cross_space")->yRange();
    const double y = p.line(Index, Qt::Horizontal)->position();
    // The range length may be negative, so both ends are taken with min and max before bounding
    // the line.
    EXPECT_GE(y, std::min(range.location, range.location + range.length));
    EXPECT_LE(y, std::max(range.location, range.location + range.length));
}

// A chart 810 wide gives a 700-wide plot area; with bar width 5, interval 2 and 100 visible bars,
// that is 100 × 7 = 700.
TEST(KLinePlotItem, DataPointsConvertIntoTheHostingViewAndNoSlotsMoveNoPointer)
{
    Bars bars;
    FakePointerService pointer;
    kline_fixture::Chart<> chart(810, 600, false, true);
    chart.item.setPointerService(&pointer);
    chart.item.setShowCrossLine(true);
    chart.load(bars.days(200), 200);
    chart.item.setKLinePlotItemStateWithBarWidth(5, 2, 100);
    chart.item.reloadData();
    ASSERT_EQ(chart.graph(Price)->plotAreaRect().width(), 700);
    const double start = double(chart.item.start());
    const auto view = chart.item.convertPointToView(chart.item.plotView(), QPointF(start + 10, 10.5));
    ASSERT_TRUE(view);
    EXPECT_DOUBLE_EQ(view->x(), 127.8);

    // With zero visible bars the conversion gives nothing. moveCursorCenterTo then moves no
    // pointer, yet still draws the vertical line at the clamped end of the cross space's x range.
    chart.item.setVisibleBarCount(0);
    EXPECT_FALSE(chart.item.convertPointToView(chart.item.plotView(), QPointF(start + 10, 10.5)));
    chart.item.setIsCrossLineShowed(true);
    chart.item.moveCursorCenterTo(chart.graph(Price)->defaultPlotSpace(), QPointF(1e6, 10.5));
    EXPECT_TRUE(pointer.moves().empty());
    const auto& lines = chart.graph(Price)->crosshairLines();
    ASSERT_FALSE(lines.empty());
    const ChartRange x = chart.graph(Price)->plotSpaceWithIdentifier("plot_cross_space")->xRange();
    EXPECT_EQ(lines.front()->position(), x.location + x.length) << "drawn at the clamped point";
}

// Three right steps go 22 to 23 to 24. The system pointer stays where it was, so the replay in
// reloadData must still land on 24.
TEST(KLinePlotItem, AKeyStepDrawsAtTheTargetWhereThePointerCannotMove)
{
    InputAtRest input;
    Bars bars;
    kline_fixture::Chart<> chart; // the system pointer, which offscreen Qt does not move
    chart.item.setShowCrossLine(true);
    chart.load(bars.days(100), 100);
    chart.item.resetKLineCrossLinePositionToRight();
    chart.item.resetKLineCrossLinePositionToRight();
    chart.item.resetKLineCrossLinePositionToRight();
    chart.item.reloadData(); // replays the step's move at the pointer
    const auto& lines = chart.graph(Price)->crosshairLines();
    const auto vertical = std::find_if(lines.begin(), lines.end(),
                                       [](const auto& line) { return line->orientation() == Qt::Vertical; });
    ASSERT_NE(vertical, lines.end());
    EXPECT_EQ(std::lround((*vertical)->position()), 24);
}
