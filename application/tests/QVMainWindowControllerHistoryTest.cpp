/*
 * Drives the main window controller's history intraday window through the notification center,
 * then checks where the window opens, what it requests and how it closes. The History fixture
 * builds the controller with a fake application state, shows it and clicks from the market page to
 * the single-stock page, so every test starts with the recording container on show. Tests post a
 * map payload through pop. They read the results back through history and historyWindow, through
 * historyRequests for the service's writes, and through the closes spy for the close
 * notifications. historyWindow returns null both when no controller exists and when its window is
 * not loaded, and the close tests rely on this.
 */
#include "MainWindowFixture.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenShiTitleView.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/FenshiPlotItem.h"
#include "GUI_Layer/ViewController/个股控制器/个股/GeGuViewController.h"
#include "GUI_Layer/ViewController/StateBarLeftViewController.h"
#include "GUI_Layer/WindowController/HistoryFenshiWindowController.h"
#include "GUI_Layer/WindowController/QVKeyboardSpiritWindowController.h"

#include "FakeApplicationStateSource.h"
#include "InputAtRest.h"
#include "WaitFor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// These are the two notifications the closes spy records; the Escape tests compare their order as
// well as their count.
const QString Flag = AppNotification::closeHistoryFSNotificationAndChangeFlag;
const QString CloseByEscape = AppNotification::ShouldCloseWindowWhenESCKeyDownNotification;

// Builds the map the pop handler reads. Most tests vary only the date, so market, code and title
// default to one stock. The first entry of titleData is the name the title view is expected to
// show.
QVariantMap payload(const QString& date, const QString& market = u"USHA"_s, const QString& code = u"600000"_s,
                    const QVariantList& titleData = {u"浦发银行"_s, u"600000"_s, u"SingleStock"_s})
{
    return {{u"dateStr"_s, date}, {u"market"_s, market}, {u"stockCode"_s, code}, {u"titleData"_s, titleData}};
}

// Sends the event straight to the target widget without going through the window system. Only
// Key_A carries text, so it takes the typed-text path, while the arrow keys carry no text at all.
void press(QWidget* target, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? u"a"_s : QString());
    QApplication::sendEvent(target, &event);
}

// A shown main window on the single-stock page (the market page before it), with a fake
// application state for the history window.
struct History : MainWindowFixture
{
    // The application-state collaborator is swapped in before the controller is built, because the
    // controller only gets its collaborators at construction. Clicking HuShen and then GeGu leaves
    // a page history of market then single stock, which the second Escape goes back through.
    History()
    {
        QVMainWindowController::Collaborators with = collaborators();
        with.applicationState = &applicationState;
        controller = std::make_unique<QVMainWindowController>(with);
        controller->showWindow();
        click(QVMainWindowController::HuShen);
        click(QVMainWindowController::GeGu);
        geGu = &geGuContainer();
    }

    void pop(const QVariantMap& object) { center.post(AppNotification::PopHistoryFenshiGraphNotification, object); }
    HistoryFenshiWindowController* history() const { return controller->historyFenshiWC(); }
    QWidget* historyWindow() const { return history() && history()->isWindowLoaded() ? history()->window() : nullptr; }
    QStringList historyRequests() const
    {
        QStringList texts;
        // Only writes to the history-intraday instance are counted, so the main window's own quote
        // requests never change these lists.
        for (const FakeDataServiceWrite& write : service.writes()) {
            if (write.instance == QuoteInstanceIds::HistoryIntraday)
                texts.append(write.text);
        }
        return texts;
    }

    // Posts activity changes on the fixture's center. setActive(false) is how a test simulates the
    // application losing focus.
    FakeApplicationStateSource applicationState{center};
    NotificationSpy closes{center, {Flag, CloseByEscape}};
    // Set in the constructor to the single-stock page's recording container; its calls show which
    // keys and Escapes reached the page.
    RecordingAGuPageContainer* geGu = nullptr;
};

} // namespace

TEST(QVMainWindowController, HistoryRequestOpensTheDayInTheBottomRightCornerAboveTheTickers)
{
    History h;
    h.pop(payload(u"20160318"_s));
    QWidget* history = h.historyWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->windowTitle(), u"历史分时 - 2016/03/18 星期五"_s);
    EXPECT_EQ(h.history()->fenShiTitleView()->stockName()->text(), u"浦发银行"_s);
    EXPECT_EQ(h.history()->market(), u"USHA"_s);
    EXPECT_EQ(h.history()->stockCode(), u"600000"_s);

    // The window is expected flush with the main window's right edge, with its bottom raised by
    // the ticker bar's height so it sits just above the tickers.
    const QRect main = h.controller->window()->frameGeometry();
    const int tickers = h.controller->indexStateVC()->view()->height();
    EXPECT_GT(tickers, 0);
    const QRect placed = history->frameGeometry();
    EXPECT_EQ(placed.right(), main.right());
    EXPECT_EQ(placed.bottom(), main.bottom() - tickers);
    // Activation goes through the window system's queue.
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == h.controller->window(); }))
        << "the main window is key again";

    // Exactly one request, for the posted date, market and code, compared as the whole text.
    EXPECT_EQ(h.historyRequests(),
              QStringList{u"id=3&instance=316543&zipversion=3&code=600000&market=USHA&date=20160318&datatype=1,10,13,19,40"_s});
    EXPECT_EQ(h.history()->fenshiView()->currentFenShiType(), FenshiGraphView::PastDay);
}

TEST(QVMainWindowController, SecondHistoryRequestReusesTheWindowWhereItIs)
{
    History h;
    h.pop(payload(u"20160318"_s));
    HistoryFenshiWindowController* first = h.history();
    QWidget* window = h.historyWindow();
    // The window is moved here so the checks below can show that the second request leaves its
    // position alone.
    window->move(window->pos() - QPoint(40, 30));
    const QPoint moved = window->pos();

    // A different day and stock: the title, the name and a second request change, while the
    // controller and the window stay the same objects.
    h.pop(payload(u"20150105"_s, u"USZA"_s, u"000001"_s, {u"平安银行"_s, u"000001"_s, u"SingleStock"_s}));
    EXPECT_EQ(h.history(), first);
    EXPECT_EQ(h.historyWindow(), window);
    EXPECT_EQ(window->pos(), moved);
    EXPECT_EQ(window->windowTitle(), u"历史分时 - 2015/01/05 星期一"_s);
    EXPECT_EQ(h.history()->fenShiTitleView()->stockName()->text(), u"平安银行"_s);
    ASSERT_EQ(h.historyRequests().size(), 2);
    EXPECT_TRUE(h.historyRequests().last().contains(u"code=000001&market=USZA&date=20150105"_s));
}

TEST(QVMainWindowController, HistoryRequestAfterACloseMakesANewWindow)
{
    History h;
    h.pop(payload(u"20160318"_s));
    // Making the application inactive closes the history window and posts the close flag exactly
    // once.
    h.applicationState.setActive(false);
    EXPECT_EQ(h.historyWindow(), nullptr);
    EXPECT_EQ(h.closes.count(Flag), 1);

    // After that close, a new pop has to build and show a fresh window and send a second request.
    h.applicationState.setActive(true);
    h.pop(payload(u"20160317"_s));
    ASSERT_NE(h.historyWindow(), nullptr);
    EXPECT_TRUE(h.historyWindow()->isVisible());
    EXPECT_EQ(h.historyWindow()->windowTitle(), u"历史分时 - 2016/03/17 星期四"_s);
    EXPECT_EQ(h.historyRequests().size(), 2);
}

TEST(QVMainWindowController, EscapeWithTheHistoryWindowOpenOnlyClosesIt)
{
    History h;
    h.pop(payload(u"20160318"_s));
    h.spy.clear();

    // The first Escape only closes the history window: the page container gets no call and the
    // page stays where it was.
    h.controller->ESCKeyDown();
    EXPECT_EQ(h.historyWindow(), nullptr);
    EXPECT_EQ(h.closes.names(), QStringList{Flag});
    EXPECT_TRUE(h.geGu->calls.isEmpty());
    EXPECT_EQ(h.shownPage(), QVMainWindowController::GeGu);

    // The next one goes on to the single-stock page, then back.
    h.controller->ESCKeyDown();
    EXPECT_EQ(h.geGu->calls, QStringList{u"ESCKeyDown"_s});
    EXPECT_EQ(h.closes.names(), (QStringList{Flag, CloseByEscape}));
    EXPECT_EQ(h.shownPage(), QVMainWindowController::HuShen);
}

TEST(QVMainWindowController, HistoryWindowHandsItsOtherKeysToTheMainWindow)
{
    InputAtRest input;
    History h;
    h.pop(payload(u"20160318"_s));
    FenshiGraphView* chart = h.history()->fenshiView();
    ASSERT_NE(chart->plotItem(), nullptr);

    // Puts the plot's type item at an arbitrary value so the Left key visibly brings it back to
    // PastDay.
    chart->plotItem()->setCurrentFenShiTypeItem(99);
    press(chart, Qt::Key_Left);
    EXPECT_EQ(chart->plotItem()->currentFenShiTypeItem(), FenshiGraphView::PastDay);
    EXPECT_TRUE(h.geGu->calls.isEmpty()) << "arrows never reach the main window";

    // The chart does not keep Up, so it reaches the single-stock page as upArrowKeyDown. The typed
    // 'a' then opens the keyboard spirit on the main window.
    press(chart, Qt::Key_Up);
    EXPECT_EQ(h.geGu->calls, QStringList{u"upArrowKeyDown"_s});
    press(chart, Qt::Key_A);
    ASSERT_NE(h.controller->qvKBSpriritWC(), nullptr);
    EXPECT_TRUE(h.controller->qvKBSpriritWC()->window()->isVisible());
}

TEST(QVMainWindowController, HistoryKeyBlockDoesNotKeepTheMainWindow)
{
    History h;
    h.pop(payload(u"20160318"_s));
    // The block is copied out before the main controller is destroyed. The QPointer shows the
    // history controller went with it, and calling the block afterwards checks that it does not
    // hold on to either controller.
    const HistoryFenshiWindowController::KeyDownEventBlock block = h.history()->keyDownEventBlock();
    ASSERT_TRUE(block);
    QPointer<HistoryFenshiWindowController> history = h.history();
    h.controller.reset();
    EXPECT_TRUE(history.isNull());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    block(&key);
}

TEST(QVMainWindowController, HistoryRequestWithoutItsMapOpensNothing)
{
    History h;
    // None of these objects is a map (empty, a string, a list), so no history controller is
    // created and nothing is requested.
    for (const QVariant& object : {QVariant(), QVariant(u"20160318"_s), QVariant(QVariantList{u"20160318"_s})})
        h.center.post(AppNotification::PopHistoryFenshiGraphNotification, object);
    EXPECT_EQ(h.history(), nullptr);
    EXPECT_TRUE(h.historyRequests().isEmpty());
}

TEST(QVMainWindowController, EscapeTypedInTheHistoryWindowClosesItAndOpensNoSpirit)
{
    History h;
    h.pop(payload(u"20160318"_s));
    QWidget* history = h.historyWindow();
    // Activation is asynchronous, so the test waits for the history window to be active before the
    // key click goes to it.
    history->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == history; }));

    // Escape typed here closes only this window: just the flag is posted, no keyboard spirit is
    // created and the page gets no call.
    QTest::keyClick(history, Qt::Key_Escape);
    EXPECT_EQ(h.historyWindow(), nullptr);
    EXPECT_EQ(h.closes.names(), QStringList{Flag});
    EXPECT_EQ(h.controller->qvKBSpriritWC(), nullptr);
    EXPECT_TRUE(h.geGu->calls.isEmpty());
}
