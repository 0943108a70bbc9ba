/*
 * Tests the history intraday window controller through a fixture that wires it to a notification
 * center, a fake data service, a recording self-stock list and a fake application state. Each test
 * opens the window the way the main window does: load, then the date, market, code and header
 * setters, then a request for the stored day. The tests check the title, the single data-service
 * request, the view tree, key routing and every path that closes the window. Closing is observed
 * through a spy on one flag notification, which each closed window must post once and only once,
 * however many close triggers follow.
 */
#include "GUI_Layer/WindowController/HistoryFenshiWindowController.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/FenShiTitleView.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/FenshiPlotItem.h"
#include "Platform/ChartCrosshairLine.h"
#include "Platform/ChartGraph.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WindowCloseNotifier.h"
#include "Public/AppNotifications.h"

#include "FakeApplicationStateSource.h"
#include "FakeDataService.h"
#include "InputAtRest.h"
#include "NotificationSpy.h"
#include "RecordingSelfStock.h"
#include "quote/IntradayReplyBuilder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The notification every close path posts; the spy counts it to show that each window is closed
// once.
const QString Flag = AppNotification::closeHistoryFSNotificationAndChangeFlag;
// Written into the plot item before a key press, so a later read shows whether the press wrote its
// own value.
constexpr std::uint64_t Sentinel = 99;

// The header array is name, code and kind in that order; the title strip shows its name and code,
// which the tests read back.
QVariantList header(const QString& name = u"浦发银行"_s, const QString& code = u"600000"_s,
                    const QString& kind = u"SingleStock"_s)
{
    return {name, code, kind};
}

// A history window over the fake data service, self-stock list and application state.
struct HistoryWindow
{
    // Declared first so it is built before, and destroyed after, the spy, the state source and the
    // controller that all take its address.
    NotificationCenter center;
    // Listens only for Flag, so other posts on the center never change its counts.
    NotificationSpy spy{center, {Flag}};
    FakeDataService service;
    RecordingSelfStock selfStocks;
    // Shares the controller's center; setActive(false) on it is one of the close paths tested
    // below.
    FakeApplicationStateSource applicationState{center};
    // Declared last so every dependency whose address it receives is already constructed and
    // outlives it.
    HistoryFenshiWindowController controller{{&center, &service, &selfStocks, &applicationState}};

    // As the main window opens it: load, the four setters, then the day.
    void open(const QString& date = u"20160318"_s, const QString& market = u"USHA"_s,
              const QString& code = u"600000"_s, const QVariantList& titleData = header())
    {
        // The first window() call loads the window; the opening test shows that loading alone
        // sends no request.
        controller.window();
        controller.setDateStr(date);
        controller.setMarket(market);
        controller.setStockCode(code);
        controller.setTitleDataArray(titleData);
        // The day is read back from the controller, so the request uses the date the setter
        // stored.
        controller.requestData(controller.dateStr());
    }

    // Yields an empty title after a close, because the controller then returns a null window.
    QString title() { return controller.window() ? controller.window()->windowTitle() : QString(); }
    // Can be null before the chart has a plot item, which is why the key tests assert on it before
    // use.
    FenshiPlotItem* plotItem() const { return controller.fenshiView()->plotItem(); }
};

// sendEvent is synchronous, so the key has been handled by the time press returns.
void press(QWidget* target, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

// The title is the prefix, then the date cut into year/month/day, a space and the weekday. Cutting
// needs eight characters and the weekday needs a real calendar day, so "20161399" and letters keep
// their slashes but end in a bare space, while "201603" leaves only the two spaces.
TEST(HistoryFenshiWindowController, TitleReadsTheDayAndItsWeekday)
{
    const struct
    {
        QString date;
        QString title;
    } cases[] = {
        {u"20160318"_s, u"历史分时 - 2016/03/18 星期五"_s},
        {u"20160320"_s, u"历史分时 - 2016/03/20 星期天"_s},
        {u"20160314"_s, u"历史分时 - 2016/03/14 星期一"_s},
        {u"20160319"_s, u"历史分时 - 2016/03/19 星期六"_s},
        {QString(), u"历史分时 -  "_s},
        // Too short for a date text.
        {u"201603"_s, u"历史分时 -  "_s},
        // Long enough to cut, but no day: no weekday.
        {u"20161399"_s, u"历史分时 - 2016/13/99 "_s},
        {u"abcdefgh"_s, u"历史分时 - abcd/ef/gh "_s},
    };
    // A fresh window per case, so no title carries over from the case before.
    for (const auto& c : cases) {
        HistoryWindow history;
        history.open(c.date);
        EXPECT_EQ(history.title(), c.title) << c.date.toStdString();
    }
}

// getweek maps 1 to 7 starting from Sunday and returns empty outside that range. getTime accepts
// only an eight-digit yyyyMMdd of a real day; for example 20161231 gives Saturday.
TEST(HistoryFenshiWindowController, WeekdaysCountFromSundayAndUnreadableDaysHaveNone)
{
    const QStringList names = {u"星期天"_s, u"星期一"_s, u"星期二"_s, u"星期三"_s,
                               u"星期四"_s, u"星期五"_s, u"星期六"_s};
    for (int weekday = 1; weekday <= 7; ++weekday)
        EXPECT_EQ(HistoryFenshiWindowController::getweek(weekday), names[weekday - 1]) << weekday;
    for (int outside : {0, 8, -1})
        EXPECT_TRUE(HistoryFenshiWindowController::getweek(outside).isEmpty()) << outside;

    // Seven digits, an impossible 30 February, a dashed form and a trailing letter all fail the
    // parse.
    for (const QString& unreadable : {QString(), u"2016031"_s, u"20160230"_s, u"2016-03-18"_s, u"20160318x"_s})
        EXPECT_TRUE(HistoryFenshiWindowController::getTime(unreadable).isEmpty()) << unreadable.toStdString();
    EXPECT_EQ(HistoryFenshiWindowController::getTime(u"20161231"_s), u"星期六"_s);
}

// Opening sends exactly one request carrying code, market and date. It is tagged with the history
// intraday instance and names the chart as the delegate for the reply.
TEST(HistoryFenshiWindowController, OpeningAsksTheDataServiceForOneCurveOfTheDayUnderTheFixedId)
{
    HistoryWindow history;
    history.controller.window();
    EXPECT_TRUE(history.service.writes().isEmpty()) << "loading alone sends nothing";

    history.open(u"20160318"_s);
    const QList<FakeDataServiceWrite>& writes = history.service.writes();
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].text,
              u"id=3&instance=316543&zipversion=3&code=600000&market=USHA&date=20160318&datatype=1,10,13,19,40"_s);
    EXPECT_EQ(writes[0].instance, QuoteInstanceIds::HistoryIntraday);
    EXPECT_EQ(writes[0].delegate, history.controller.fenshiView());

    // The chart is set up as a past-day view with crosshair and float box, holding the requested
    // date.
    const FenshiGraphView& chart = *history.controller.fenshiView();
    EXPECT_EQ(chart.instanceId(), QuoteInstanceIds::HistoryIntraday);
    EXPECT_EQ(chart.currentFenShiType(), FenshiGraphView::PastDay);
    EXPECT_TRUE(chart.showCrossLine());
    EXPECT_TRUE(chart.showFloatBox());
    EXPECT_EQ(chart.historyFenshiDateString(), u"20160318"_s);
}

// A second open reuses the same window and chart, and it sends a single new request for the new
// stock and day.
TEST(HistoryFenshiWindowController, AnotherOpeningChangesStockDayAndTitleInTheSameWindow)
{
    HistoryWindow history;
    history.open(u"20160318"_s);
    QWidget* window = history.controller.window();
    FenshiGraphView* chart = history.controller.fenshiView();
    // Clearing the records makes the later size check count only the second open's request.
    history.service.clearRecords();

    history.open(u"20150105"_s, u"USZA"_s, u"000001"_s, header(u"平安银行"_s, u"000001"_s));
    EXPECT_EQ(history.controller.window(), window);
    EXPECT_EQ(history.controller.fenshiView(), chart);
    EXPECT_EQ(history.title(), u"历史分时 - 2015/01/05 星期一"_s);
    EXPECT_EQ(history.controller.fenShiTitleView()->stockName()->text(), u"平安银行"_s);
    ASSERT_EQ(history.service.writes().size(), 1);
    EXPECT_TRUE(history.service.writes()[0].text.contains(u"code=000001&market=USZA&date=20150105"_s));
}

TEST(HistoryFenshiWindowController, WindowCarriesTheHeaderStripAndTheChart)
{
    HistoryWindow history;
    history.open();
    QWidget* window = history.controller.window();
    EXPECT_TRUE(window->isVisible());
    // The window is kept above others.
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);

    // The header strip and the content area share this colour; the strip has a one-pixel top
    // border and no bottom border.
    const QColor strip(248, 249, 251);
    QVBaseView* top = history.controller.historyFenshiTitleView();
    EXPECT_EQ(top->backgroundColor().toRgb(), strip);
    EXPECT_TRUE(top->topBorder());
    EXPECT_FALSE(top->bottomBorder());
    EXPECT_DOUBLE_EQ(top->borderWidth(), 1.0);
    EXPECT_EQ(top->borderColor().toRgb(), QColor(85, 85, 85));
    EXPECT_EQ(history.controller.historyFenshiContentView()->backgroundColor().toRgb(), strip);

    // The chart sits in the content view, and the title view's widget sits in the header strip.
    EXPECT_EQ(history.controller.fenshiView()->parentWidget(), history.controller.historyFenshiContentView());
    EXPECT_EQ(history.controller.fenShiTitleView()->view()->parentWidget(), top);
    FenShiTitleView& headerView = *history.controller.fenShiTitleView();
    // The line legend is shown and the price title hidden; name and code come from the header
    // array.
    EXPECT_TRUE(headerView.linesTypeView()->isVisible());
    EXPECT_FALSE(headerView.priceTitleView()->isVisible());
    EXPECT_EQ(headerView.stockName()->text(), u"浦发银行"_s);
    EXPECT_EQ(headerView.stockCode()->text(), u"600000"_s);
    EXPECT_EQ(headerView.zuiXinLineTypeTF()->text(), u"-- 最新"_s);
    EXPECT_EQ(headerView.averageLineTypeTF()->text(), u"-- 均价"_s);
    EXPECT_TRUE(headerView.zuiXinLineTypeTF()->isVisible());
}

// setTitleDataArray skips the array it already holds but applies an equal copy with its own
// storage. That copy then becomes the held array, so handing it over again is skipped.
TEST(HistoryFenshiWindowController, TheSameHeaderArrayDoesNotReloadAnEqualCopyDoes)
{
    HistoryWindow history;
    history.open();
    // A name written over the header shows whether the array was applied again.
    TitleTextField* name = history.controller.fenShiTitleView()->stockName();
    // Writing over the name shows whether the next set reapplied the array.
    const auto overwriteName = [name] { name->setText(u"overwritten"_s); };

    const QVariantList held = history.controller.titleDataArray();
    overwriteName();
    history.controller.setTitleDataArray(held);
    EXPECT_EQ(name->text(), u"overwritten"_s);

    QVariantList copy = held;
    // detach gives the copy its own storage, so it equals the held array in value but shares no
    // data with it.
    copy.detach();
    ASSERT_EQ(copy, held);
    history.controller.setTitleDataArray(copy);
    EXPECT_EQ(name->text(), u"浦发银行"_s);
    overwriteName();
    history.controller.setTitleDataArray(copy);
    EXPECT_EQ(name->text(), u"overwritten"_s);
}

// Left and Right, typed on the chart or on the window, are handled there and never reach the
// key-down block. Each press sets the plot item's type to PastDay.
TEST(HistoryFenshiWindowController, ArrowsMoveTheCrosshairAndNeverReachTheBlock)
{
    InputAtRest input;
    HistoryWindow history;
    history.open();
    QList<int> handed;
    history.controller.setKeyDownEventBlock([&](QKeyEvent* event) { handed.append(event->key()); });
    ASSERT_NE(history.plotItem(), nullptr);

    // Typed on the focused chart or on the window itself.
    for (QWidget* target : {static_cast<QWidget*>(history.controller.fenshiView()), history.controller.window()}) {
        for (Qt::Key arrow : {Qt::Key_Left, Qt::Key_Right}) {
            // Reset to Sentinel before each press, so reading PastDay afterwards shows that this
            // press wrote it.
            history.plotItem()->setCurrentFenShiTypeItem(Sentinel);
            press(target, arrow);
            EXPECT_EQ(history.plotItem()->currentFenShiTypeItem(), FenshiGraphView::PastDay) << arrow;
        }
    }
    EXPECT_TRUE(handed.isEmpty());
}

// With five minutes of data, the first Left lands on index 4, the newest minute. Each further Left
// steps back one and each Right steps forward one, so the vertical line reads 4, 3, 2, 3, 4. Once
// back on the newest minute, the item again moves its crosshair when data reloads.
TEST(HistoryFenshiWindowController, ArrowsStepTheCrosshairOverTheDay)
{
    InputAtRest input;
    HistoryWindow history;
    history.open();
    IntradayReplyBuilder day;
    // The reply is headed with, and injected under, the same instance the chart used for its
    // request.
    day.aShareAxis().stockKey("USHA600000").previousClose(10).head(QuoteInstanceIds::HistoryIntraday, 0);
    // Five minutes of data, matching the count asserted below.
    day.minutes(9, 30, 5, 10.0, 1000, 10000);
    history.service.injectModel(QuoteInstanceIds::HistoryIntraday, std::make_shared<PCDBFileDataModel>(day.build()));
    FenshiPlotItem* item = history.plotItem();
    ASSERT_EQ(item->currentDataCount(), 5);
    const ChartGraph* price = item->graphWithIdentifier(u"graph_plot"_s);

    QList<double> minutes;
    for (Qt::Key arrow : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right}) {
        press(history.controller.fenshiView(), arrow);
        // Only the vertical lines mark a minute; the horizontal ones are skipped.
        for (const auto& line : price->crosshairLines())
            if (line->orientation() == Qt::Vertical)
                minutes.append(line->position());
    }
    EXPECT_EQ(minutes, (QList<double>{4, 3, 2, 3, 4}));
    EXPECT_TRUE(item->isCrossLineShouldMoveWhenDataReload()) << "back on the newest minute";
}

// Without a block, a non-arrow key is dropped and leaves the plot item alone. With a block, every
// non-arrow key, Up and Down included, is handed to it in order.
TEST(HistoryFenshiWindowController, OtherKeysGoToTheBlockOrAreDropped)
{
    HistoryWindow history;
    history.open();
    history.plotItem()->setCurrentFenShiTypeItem(Sentinel);
    press(history.controller.fenshiView(), Qt::Key_A);
    EXPECT_EQ(history.plotItem()->currentFenShiTypeItem(), Sentinel) << "dropped without a block";

    QList<int> handed;
    history.controller.setKeyDownEventBlock([&](QKeyEvent* event) { handed.append(event->key()); });
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape, Qt::Key_F5})
        press(history.controller.fenshiView(), key);
    EXPECT_EQ(handed, (QList<int>{Qt::Key_A, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape, Qt::Key_F5}));
    EXPECT_EQ(history.plotItem()->currentFenShiTypeItem(), Sentinel);
}

// Each of five triggers runs on a fresh window. Each must post Flag once with no object and unload
// the window, which is then deleted later. The chart and header views are kept along with their
// data.
TEST(HistoryFenshiWindowController, EveryCloseTellsTheChartAndLetsGoOfTheWindow)
{
    const struct
    {
        const char* name;
        std::function<void(HistoryWindow&)> close;
    } closes[] = {
        {"deactivation", [](HistoryWindow& h) { h.applicationState.setActive(false); }},
        {"single-stock page", [](HistoryWindow& h) { h.center.post(AppNotification::closeHistoryFSNotification); }},
        {"close button", [](HistoryWindow& h) { h.controller.window()->close(); }},
        {"closeWindow", [](HistoryWindow& h) { h.controller.closeWindow(); }},
        {"historyEscKeyDown", [](HistoryWindow& h) { h.controller.historyEscKeyDown(); }},
    };
    for (const auto& c : closes) {
        HistoryWindow history;
        history.open();
        // A QPointer turns null when its widget is deleted, so the deferred delete can be
        // observed.
        QPointer<QWidget> window = history.controller.window();
        FenshiGraphView* chart = history.controller.fenshiView();
        FenShiTitleView* headerView = history.controller.fenShiTitleView();

        c.close(history);
        EXPECT_EQ(history.spy.count(Flag), 1) << c.name;
        EXPECT_FALSE(history.spy.lastObject(Flag).isValid()) << c.name;
        EXPECT_FALSE(history.controller.isWindowLoaded()) << c.name;
        EXPECT_EQ(history.controller.window(), nullptr) << c.name;
        EXPECT_EQ(history.controller.fenshiView(), chart) << c.name;
        EXPECT_EQ(history.controller.fenShiTitleView(), headerView) << c.name;
        // Runs the deferred deletes, so the window is really destroyed before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << c.name;
        // The chart and the header outlive the window and keep the last stock.
        EXPECT_EQ(chart->stockCode(), u"600000"_s) << c.name;
        EXPECT_EQ(headerView->stockName()->text(), u"浦发银行"_s) << c.name;

        // Gone already: nothing closes twice.
        history.applicationState.setActive(true);
        history.applicationState.setActive(false);
        history.center.post(AppNotification::closeHistoryFSNotification);
        EXPECT_EQ(history.spy.count(Flag), 1) << c.name;
    }
}

// The close of an unrelated window is broadcast on the same center but must not close this one or
// post Flag.
TEST(HistoryFenshiWindowController, AnotherWindowClosingPostsNothingAndLeavesItOpen)
{
    HistoryWindow history;
    history.open();
    QWidget other;
    WindowCloseNotifier::watch(&other, &history.center);
    NotificationSpy closes(history.center, {QString(WindowCloseNotifier::WillCloseNotification)});
    other.show();
    other.close();

    EXPECT_EQ(closes.count(WindowCloseNotifier::WillCloseNotification), 1);
    EXPECT_EQ(history.spy.count(Flag), 0);
    ASSERT_TRUE(history.controller.isWindowLoaded());
    EXPECT_TRUE(history.controller.window()->isVisible());
}

// Opening while inactive and then becoming active must not close the window; isStarted confirms
// the state source is running after the open.
TEST(HistoryFenshiWindowController, BecomingActiveAgainClosesNothing)
{
    HistoryWindow history;
    history.applicationState.setActive(false);
    history.open();
    EXPECT_TRUE(history.applicationState.isStarted());
    history.applicationState.setActive(true);
    EXPECT_TRUE(history.controller.isWindowLoaded());
    EXPECT_EQ(history.spy.count(Flag), 0);
}
