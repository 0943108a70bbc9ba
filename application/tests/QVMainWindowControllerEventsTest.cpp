/*
 * Drives the main window controller through the notifications it observes and checks what it shows
 * and sends. A lost connection raises a warning sheet that a reconnection answers, unless the
 * trade page, a change of account or another alert holds it off; the full self-stock alert blocks
 * it until dismissed. A reload empties the push pool, re-asks the tickers and refreshes only the
 * page shown, and themes reset the status bar colours. Closing through the close button, the
 * window system or the quit item sends Escape then WillClose and one exit, waiting for a pending
 * self-stock push up to one second. Notice windows are fetched at open, offered once after 300 s,
 * centred on the main window and reused.
 */
#include "MainWindowFixture.h"
#include "SelfStockFixture.h"
#include "RecordingMarketList.h"
#include "WaitFor.h"

#include "GUI_Layer/AppKit/QVRoundImageView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/GeGuViewController.h"
#include "GUI_Layer/ViewController/GuZhiContainerController.h"
#include "GUI_Layer/ViewController/HuShenViewController.h"
#include "GUI_Layer/ViewController/StateBarLeftViewController.h"
#include "GUI_Layer/ViewController/StateBarRightViewController.h"
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"
#include "GUI_Layer/WindowController/UserNotificationWindowController.h"
#include "Platform/WindowCloseNotifier.h"
#include "Trade/GUI_Layer/WindowController/Notification/NotificationNoticeWindow.h"

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

// Short names for the notification strings the tests post or spy on.
const QString Lost = QString(AppNotification::lostSocketConnection);
const QString Reconnected = QString(AppNotification::socketDidConnectToHost);
const QString Full = QString(AppNotification::SelfStockBeyond600Notification);
const QString Reload = QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification);
const QString Escape = QString(AppNotification::ShouldCloseWindowWhenESCKeyDownNotification);
const QString WillClose = QString(AppNotification::app_will_close);

// An alert that the main window did not raise, used to keep the presenter busy so the window's own
// sheets must stay away.
const AlertRequest OtherAlert{QStringLiteral("other"), QString(), {QStringLiteral("OK")}};

// The text colour the theme tests compare, read from the label's palette.
QColor labelColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// Three snapshots with rows: the tickers subscribe to their pushes.
void answerTickers(MainWindowFixture& f)
{
    // One row per index with its stock key and a price of 100 on that index's instance; after the
    // answers the push pool holds one entry per ticker, which the tests check as 3.
    for (const StateBarLeftViewController::Index& index : StateBarLeftViewController::indices()) {
        QuoteRecord row;
        row.set(QuoteDataTypeIds::StockKey, index.stockKey);
        row.set(QuoteDataTypeIds::LatestPrice, 100.0);
        f.service.injectRecords(index.instance, {row});
    }
}

// Looks through each top-level menu's submenu for the first item with that text; returns nullptr
// when there is none, which one caller asserts and the others dereference directly.
QAction* quitItem(QVMainWindowController& window)
{
    for (QAction* menu : window.mainMenu()->actions()) {
        for (QAction* item : menu->menu() ? menu->menu()->actions() : QList<QAction*>()) {
            if (item->text() == QStringLiteral("退出"))
                return item;
        }
    }
    return nullptr;
}

// A main window whose close button waits for a real self-stock store on the fake self-stock
// server; the window is on screen.
struct Closing
{
    // Both fixtures are built from the same customisation file, and the store is handed to the
    // window before open(), so the controller sees it from the start.
    explicit Closing(const QString& customisation = QStringLiteral("dingzhi-maker.plist"))
        : window(customisation)
        , stocks(customisation)
    {
        window.selfStock = stocks.store.get();
        window.open().window()->show();
    }

    // Open means the controller's window is visible; exits counts the exits the fixture's bridge
    // recorded.
    bool isOpen() { return window.controller->window()->isVisible(); }
    int exits() const { return window.bridgeExits(); }

    // The store's documents folder (its account) is the one in force.
    MainWindowFixture window;
    SelfStockFixture stocks;
    // Records only Escape and WillClose, in the order posted, so the tests can check the order of
    // the closing sequence.
    NotificationSpy spy{window.center, {Escape, WillClose}};
};

} // namespace

TEST(QVMainWindowController, ALostConnectionShowsOneSheetThatTheReconnectionAnswers)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    // The window opens on page 2.
    ASSERT_EQ(f.shownPage(), 2);
    f.center.post(Lost);
    ASSERT_EQ(f.alerts.shown().size(), 1);
    const FakeAlertPresenter::Shown& shown = f.alerts.shown().first();
    EXPECT_EQ(shown.kind, FakeAlertPresenter::Kind::Sheet);
    EXPECT_EQ(shown.window, window.window());
    EXPECT_EQ(shown.request.messageText, QStringLiteral("网络连接已断开"));
    EXPECT_EQ(shown.request.buttons, QStringList({QStringLiteral("确认"), QStringLiteral("取消")}));
    EXPECT_EQ(shown.request.style, AlertRequest::Style::Warning);
    // The flag stays true for as long as the window's own sheet is up.
    EXPECT_TRUE(window.shouldShowAlert());

    // A second loss while it is up shows nothing more.
    f.center.post(Lost);
    EXPECT_EQ(f.alerts.shown().size(), 1);

    // The reconnection answers the sheet with its first button and clears the flag.
    f.center.post(Reconnected);
    EXPECT_FALSE(f.alerts.isPresenting());
    EXPECT_FALSE(window.shouldShowAlert());
    EXPECT_EQ(f.alerts.answers(), QList<int>{0});
    // Nothing left to answer, and a later reconnection clicks nothing.
    f.center.post(Reconnected);
    EXPECT_EQ(f.alerts.answers(), QList<int>{0});

    // After the reset a new loss shows a second sheet, so the earlier suppression lasted only
    // while the first was up.
    f.center.post(Lost);
    EXPECT_EQ(f.alerts.shown().size(), 2);
    // Either button just ends the sheet.
    f.alerts.answer(1);
    EXPECT_FALSE(window.shouldShowAlert());
    EXPECT_EQ(f.shownPage(), 2);
}

TEST(QVMainWindowController, ALostConnectionShowsNothingOnTheTradePageDuringAChangeOfAccountOrOverAnotherAlert)
{
    enum Setting { TradePage, ChangingAccount, OtherAlertUp };
    for (const Setting setting : {TradePage, ChangingAccount, OtherAlertUp}) {
        // The enum value names the case in a failure message.
        SCOPED_TRACE(int(setting));
        MainWindowFixture f;
        QVMainWindowController& window = f.open();
        if (setting == TradePage) {
            // A successful trade login moves to page 3 only once the main queue has run.
            window.loginSuccessCallback();
            f.runMainQueue();
            ASSERT_EQ(f.shownPage(), 3);
        } else if (setting == ChangingAccount) {
            f.login.setChangingAccount(true);
        } else {
            // The other alert is still up when the loss arrives.
            ASSERT_TRUE(f.alerts.runModal(OtherAlert, {}));
        }
        // Counts what is already shown: 1 with the other alert up, 0 otherwise.
        const qsizetype before = f.alerts.shown().size();
        f.center.post(Lost);
        EXPECT_EQ(f.alerts.shown().size(), before);
        EXPECT_FALSE(window.shouldShowAlert());

        // Once the reason is gone the next loss shows its sheet.
        if (setting == TradePage)
            f.click(2);
        f.login.setChangingAccount(false);
        f.alerts.answer(0);
        f.center.post(Lost);
        ASSERT_EQ(f.alerts.shown().size(), before + 1);
        EXPECT_EQ(f.alerts.shown().last().request.messageText, QVMainWindowController::LostConnectionMessage);
    }
}

TEST(QVMainWindowController, TheFullSelfStockAlertHoldsOffTheLostConnectionAlertUntilDismissed)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    // The full alert is a one-button warning sheet; while it is up neither a loss nor a second
    // full alert adds another.
    f.center.post(Full);
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown().first().kind, FakeAlertPresenter::Kind::Sheet);
    EXPECT_EQ(f.alerts.shown().first().request.messageText,
              QStringLiteral("您的自选股股票个数已超过600个上限,请先删除一些后再添加!"));
    EXPECT_EQ(f.alerts.shown().first().request.buttons, QStringList{QStringLiteral("知道了")});
    EXPECT_EQ(f.alerts.shown().first().request.style, AlertRequest::Style::Warning);
    f.center.post(Lost);
    f.center.post(Full);
    EXPECT_EQ(f.alerts.shown().size(), 1);

    // Dismissing it clears the flag, yet window.alert() still holds the full request, and the loss
    // posted meanwhile did not queue a sheet.
    f.alerts.answer(0);
    EXPECT_FALSE(window.shouldShowAlert());
    ASSERT_TRUE(window.alert().has_value());
    EXPECT_EQ(window.alert()->messageText, QVMainWindowController::SelfStockFullMessage);
    // The window's alert is gone: a reconnection leaves another part's alert alone.
    ASSERT_TRUE(f.alerts.runModal(OtherAlert, {}));
    f.center.post(Reconnected);
    EXPECT_TRUE(f.alerts.isPresenting());
    f.alerts.answer(0);

    // Only a later loss shows its sheet, the third so far.
    f.center.post(Lost);
    ASSERT_EQ(f.alerts.shown().size(), 3);
    EXPECT_EQ(f.alerts.shown().last().request.messageText, QVMainWindowController::LostConnectionMessage);
    EXPECT_TRUE(window.shouldShowAlert());
}

TEST(QVMainWindowController, AReloadEmptiesThePushPoolAndAsksTheTickersAgain)
{
    MainWindowFixture f;
    f.open();
    answerTickers(f);
    // One pool entry per ticker, as answerTickers subscribed them.
    ASSERT_EQ(f.pool.entryCount(), 3);
    const qsizetype writes = f.service.writes().size();
    f.center.post(Reload);
    EXPECT_EQ(f.pool.entryCount(), 0);
    // The server still pushes what the tickers held: their cancel removes it, one text per
    // market, before they ask again.
    ASSERT_EQ(f.service.writes().size(), writes + 2 + 3);
    EXPECT_EQ(f.service.writes().at(writes).text,
              QStringLiteral("id=10001&instance=10001&zipversion=3&action=delete&codelist=1A0001&market=USHI"));
    EXPECT_EQ(f.service.writes().at(writes + 1).text,
              QStringLiteral("id=10001&instance=10001&zipversion=3&action=delete&codelist=399001,399006&market=USZI"));
    // Each request goes to its index's own instance, with the text requestText builds for that
    // ticker.
    for (int ticker = 0; ticker < StateBarLeftViewController::TickerCount; ++ticker) {
        const FakeDataServiceWrite& write = f.service.writes().at(writes + 2 + ticker);
        EXPECT_EQ(write.instance, StateBarLeftViewController::indices()[std::size_t(ticker)].instance);
        EXPECT_EQ(write.text, StateBarLeftViewController::requestText(StateBarLeftViewController::Ticker(ticker)));
    }
    // The answers subscribe the tickers again.
    answerTickers(f);
    // The fresh answers put the three entries back.
    EXPECT_EQ(f.pool.entryCount(), 3);
}

TEST(QVMainWindowController, AReloadRefreshesOnlyThePageShownAndTheSmallListWithTheSingleStockPage)
{
    struct Case
    {
        int page;
        int marketRefreshes;
        QStringList singleStock;
        QStringList smallList;
    };
    const QStringList refreshed{"refreshAllModules"};
    const QStringList reloaded{"updatePageControllerView 600000 USHA"};
    // Page 2 refreshes the market list once; page 1 reloads the single-stock container with its
    // stock and refreshes the small list; page 0 refreshes neither. Only on page 0 is the
    // self-stock flag used up.
    const Case cases[] = {{2, 1, {}, {}}, {1, 0, reloaded, refreshed}, {0, 0, {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        MainWindowFixture f;
        QVMainWindowController& window = f.open();
        f.click(c.page);
        // The market page opens on the index container, whose list on show takes the refresh.
        const RecordingMarketList* marketList = qobject_cast<RecordingMarketList*>(
            window.huShenViewController()->guZhiContainerController()->currentTableVC());
        ASSERT_NE(marketList, nullptr);
        // Showing the market page may already have refreshed the list, so the count is taken
        // before the reload and the difference compared.
        const int marketRefreshes = marketList->refreshes;
        ZiXuanGuViewController* selfStocks = window.ziXuanGuViewController();
        // The flag is set by hand so that clearing it can only come from the reload.
        selfStocks->setShouldRefresh(true);
        RecordingAGuPageContainer& singleStock = f.geGuContainer();
        const ThumbnailTableViewController* smallList = window.geGuViewController()->thumbnailTableViewController();
        // No reload timer before the notification, so a timer afterwards proves the small list
        // refreshed.
        ASSERT_EQ(smallList->requestTimer(), nullptr);
        f.center.post(Reload);
        EXPECT_EQ(marketList->refreshes - marketRefreshes, c.marketRefreshes);
        EXPECT_EQ(singleStock.calls, c.singleStock);
        // A refreshed list has started its reload timer.
        EXPECT_EQ(smallList->requestTimer() != nullptr, !c.smallList.isEmpty());
        EXPECT_EQ(selfStocks->shouldRefresh(), c.page != 0) << "the self-stock page refreshed";
    }
}

TEST(QVMainWindowController, OnlyAReloadAfterAChangeOfAccountShowsTheNewUser)
{
    MainWindowFixture f;
    f.logIn(QStringLiteral("tourist"));
    QVMainWindowController& window = f.open();
    ASSERT_EQ(window.userCenterBtn()->text(), QStringLiteral("登录"));
    f.logIn(QStringLiteral("register"));
    // Neither no object, another string nor a number counts as a change of account: the button
    // still says the tourist text and no head image exists.
    for (const QVariant& object : {QVariant(), QVariant(QStringLiteral("other")), QVariant(42)}) {
        f.center.post(Reload, object);
        EXPECT_EQ(window.userCenterBtn()->text(), QStringLiteral("登录"));
        EXPECT_EQ(window.userHeadImageView(), nullptr);
    }
    // Only this object string updates the user: the button text empties and the head image appears
    // with the registered user's tooltip.
    f.center.post(Reload, QStringLiteral("isChangeAccount"));
    EXPECT_TRUE(window.userCenterBtn()->text().isEmpty());
    ASSERT_NE(window.userHeadImageView(), nullptr);
    EXPECT_EQ(window.userHeadImageView()->toolTip(), QStringLiteral("abc"));
}

TEST(QVMainWindowController, BothThemesKeepTheFrameColoursAndHandTheThemeToTheStatusBar)
{
    for (const QString& theme : {QString(AppNotification::QVThemeTypeBlackNotification),
                                 QString(AppNotification::QVThemeTypeWhiteNotification)}) {
        SCOPED_TRACE(theme.toStdString());
        MainWindowFixture f;
        QVMainWindowController& window = f.open();
        auto* frame = qobject_cast<QVBaseView*>(qobject_cast<QMainWindow*>(window.window())->centralWidget());
        ASSERT_NE(frame, nullptr);
        QLabel* tickerName = window.indexStateVC()->labels(StateBarLeftViewController::ShangZheng).name;
        QLabel* clock = window.connectStateVC()->timeLbl();
        // Marks that only the status bar's theme hooks put back.
        for (QLabel* label : {tickerName, clock}) {
            QPalette colors = label->palette();
            colors.setColor(QPalette::WindowText, Qt::magenta);
            label->setPalette(colors);
        }
        f.center.post(theme);
        // The frame, navigation bar and status bar keep these fixed colours whichever theme was
        // posted.
        EXPECT_EQ(frame->backgroundColor(), QColor(255, 255, 255));
        EXPECT_EQ(window.navigationBar()->backgroundColor(), QColor(30, 50, 65));
        EXPECT_EQ(window.stateBar()->backgroundColor(), QColor(248, 249, 251));
        EXPECT_EQ(labelColor(tickerName), QColor(30, 50, 65));
        EXPECT_EQ(labelColor(clock), QColor(30, 50, 65));
    }
}

TEST(QVMainWindowController, TheTradeExitCallbackLeavesAHiddenWindowHidden)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    // Goes to the trade page first so that leaving it has somewhere to come back from.
    window.loginSuccessCallback();
    f.runMainQueue();
    ASSERT_EQ(f.shownPage(), 3);
    // The page changes only when the main queue runs, not during the callback.
    window.jiaoyiExitCallback();
    EXPECT_EQ(f.shownPage(), 3);
    f.runMainQueue();
    // Back on page 0 with the self-stock button selected; the window, never shown here, stays
    // hidden while the connection status view is not hidden.
    EXPECT_EQ(f.shownPage(), 0);
    EXPECT_TRUE(f.bar().SelfStockBtn()->isSelected());
    EXPECT_FALSE(window.window()->isVisible());
    EXPECT_FALSE(window.connectStateVC()->view()->isHidden());
}

TEST(QVMainWindowController, TheCloseButtonClosesAtOnceWhenTheSelfStocksAreUnchanged)
{
    Closing c;
    QVMainWindowController& window = *c.window.controller;
    // The window system's close request is the close button's.
    window.window()->windowHandle()->close();
    EXPECT_TRUE(c.spy.names().isEmpty());
    c.window.runMainQueue();
    EXPECT_FALSE(c.isOpen());
    // Escape comes before WillClose, with one exit and no request to the self-stock server, since
    // nothing changed.
    EXPECT_EQ(c.spy.names(), QStringList({Escape, WillClose}));
    EXPECT_EQ(c.exits(), 1);
    EXPECT_TRUE(c.stocks.server.requests().isEmpty());
    // A second later there is still one exit and one Escape, so no delayed shut-down fires again.
    c.window.timers.advance(1s);
    EXPECT_EQ(c.exits(), 1);
    EXPECT_EQ(c.spy.count(Escape), 1);
}

// The application menu's quit item runs the close button's shut-down.
TEST(QVMainWindowController, QuitInTheApplicationMenuShutsDownAsTheCloseButtonDoes)
{
    Closing c;
    QAction* quit = quitItem(*c.window.controller);
    ASSERT_NE(quit, nullptr);
    // The quit item carries Ctrl+Q and triggers the same sequence as the close button.
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->trigger();
    c.window.runMainQueue();
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.spy.names(), QStringList({Escape, WillClose}));
    EXPECT_EQ(c.exits(), 1);
}

// The program's own notices (where no notification service runs) stay open until the user
// closes them; quitting ends the application all the same, once the closing sequence has run.
TEST(QVMainWindowController, QuittingEndsTheApplicationWhateverNoticeWindowsAreOpen)
{
    struct Case
    {
        const char* name;
        std::function<void(QVMainWindowController&)> quit;
        int notices;
    };
    const Case cases[] = {
        {"quit item", [](QVMainWindowController& window) { quitItem(window)->trigger(); }, 1},
        {"quit item, two notices", [](QVMainWindowController& window) { quitItem(window)->trigger(); }, 2},
        {"close button", [](QVMainWindowController& window) { window.window()->windowHandle()->close(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Closing closing;
        // Guarded pointers read null if a notice is deleted, so the visibility check would fail
        // rather than touch freed memory.
        QList<QPointer<NotificationNoticeWindow>> notices;
        for (int i = 0; i < c.notices; ++i) {
            // The notices have no parent and are shown before quitting.
            notices.append(new NotificationNoticeWindow(QStringLiteral("提示"), QStringLiteral("委托已提交")));
            notices.last()->show();
        }
        c.quit(*closing.window.controller);
        closing.window.runMainQueue();
        EXPECT_FALSE(closing.isOpen());
        EXPECT_EQ(closing.spy.names(), QStringList({Escape, WillClose}));
        // The exit hook was called once with code 0 even though notice windows are still open.
        EXPECT_EQ(closing.window.exits, QList<int>{0});
        for (const QPointer<NotificationNoticeWindow>& notice : notices) {
            EXPECT_TRUE(notice && notice->isVisible());
            // The test deletes each notice itself, since nothing else owns it.
            delete notice;
        }
    }
}

TEST(QVMainWindowController, APendingChangeClosesOnceItsPushSucceeds)
{
    Closing c;
    // The store knows its account once the first download came.
    c.stocks.store->requestSelfStockFromServer();
    // Waits for either a lookup text or the update notification, the first sign the download
    // arrived.
    ASSERT_TRUE(waitFor([&] {
        return c.stocks.lookupTexts().size() + c.stocks.spy.count(QString(AppNotification::MySelfStocksUpdatedNotification)) > 0;
    }));
    // A change not yet pushed: the close click must wait for it.
    c.stocks.store->addSelfStockToServer(QStringLiteral("USHA600000"));
    c.window.controller->windowCloseBtnClicked();
    // Still open right after the click; it closes only once the push has finished.
    EXPECT_TRUE(c.isOpen());
    ASSERT_TRUE(waitFor([&] { return !c.isOpen(); }));
    ASSERT_EQ(c.stocks.server.requestsOf("put").size(), 1);
    // One put under the store's account, after which the server holds the added code.
    EXPECT_EQ(c.stocks.server.requestsOf("put").first().account, QStringLiteral("alice"));
    EXPECT_EQ(c.stocks.server.serverList(), QStringList{QStringLiteral("USHA600000")});
    EXPECT_EQ(c.exits(), 1);
    // A second later nothing is repeated: still one exit and a single closing sequence.
    c.window.timers.advance(1s);
    EXPECT_EQ(c.exits(), 1);
    EXPECT_EQ(c.spy.names(), QStringList({Escape, WillClose}));
}

TEST(QVMainWindowController, AStalledPushOrABrokerBuildClosesAfterOneSecond)
{
    // The stalled push and the broker customisation both take the one-second path.
    for (const char* customisation : {"dingzhi-maker.plist", "dingzhi-broker.plist"}) {
        SCOPED_TRACE(customisation);
        Closing c(QString::fromLatin1(customisation));
        // Stall mode keeps the push unanswered, so only the timer can close the window.
        c.stocks.http.setMode(FakeHttpServer::Mode::Stall);
        c.stocks.store->addSelfStockToServer(QStringLiteral("USHA600000"));
        c.window.controller->window()->close();
        c.window.runMainQueue();
        EXPECT_TRUE(c.isOpen());
        // At 999 ms the window is still open with no exit; the last millisecond closes it with
        // exit code 0 and one Escape.
        c.window.timers.advance(999ms);
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.isOpen());
        EXPECT_EQ(c.exits(), 0);
        EXPECT_TRUE(c.window.exits.isEmpty());
        c.window.timers.advance(1ms);
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(c.exits(), 1);
        EXPECT_EQ(c.window.exits, QList<int>{0});
        EXPECT_EQ(c.spy.count(Escape), 1);
    }
}

TEST(QVMainWindowController, ClosingCancelsTheTickerPushesAndTheDestructorStopsObserving)
{
    MainWindowFixture f;
    NotificationSpy spy{f.center, {Escape, WillClose}};
    f.open().window()->show();
    answerTickers(f);
    ASSERT_EQ(f.pool.entryCount(), 3);
    // Another window's closing is not this one's.
    QWidget other;
    f.center.post(QString(WindowCloseNotifier::WillCloseNotification), QVariant::fromValue<QObject*>(&other));
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(f.bridgeExits(), 0);
    // Closing this window removes the ticker pushes from the pool and runs the sequence once.
    f.controller->close();
    EXPECT_FALSE(f.controller->window()->isVisible());
    EXPECT_EQ(f.pool.entryCount(), 0);
    EXPECT_EQ(spy.names(), QStringList({Escape, WillClose}));
    EXPECT_EQ(f.bridgeExits(), 1);

    // While the controller lives it observes each of these six names; after reset none has an
    // observer left.
    const QStringList names{Reload, Lost, Reconnected, Full, QString(AppNotification::QVThemeTypeWhiteNotification),
                            QString(AppNotification::QVThemeTypeBlackNotification)};
    for (const QString& name : names)
        EXPECT_GE(f.center.observerCount(name), 1) << name.toStdString();
    f.controller.reset();
    for (const QString& name : names)
        EXPECT_EQ(f.center.observerCount(name), 0) << name.toStdString();
}

TEST(QVMainWindowController, FetchesTheNoticesAtOnceAndOffersThemOnce300sLater)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    // Shown so the notices have a window to be placed over.
    window.window()->setGeometry(100, 50, 1000, 700);
    window.window()->show();
    // Waits until both the version and the survey content have arrived; each of the three notice
    // kinds is requested once at open.
    ASSERT_TRUE(waitFor([&] {
        return f.noticeManager.versionUpEntity().name() && f.noticeManager.userSurveyEntity().textArray();
    }));
    for (const char* adInfo : {FakeNoticeServer::VersionAdInfo, FakeNoticeServer::SurveyAdInfo,
                               FakeNoticeServer::FeatureAdInfo})
        EXPECT_EQ(f.notices.requestCount(QString::fromLatin1(adInfo)), 1);
    // At 299 s neither notice window exists; at 300 s version (0) and survey (1) open while the
    // feature show (2) does not.
    f.timers.advance(299s);
    EXPECT_EQ(window.userNotifyWC(0), nullptr);
    EXPECT_EQ(window.userNotifyWC(1), nullptr);

    f.timers.advance(1s);
    // The new-feature show is never due.
    EXPECT_EQ(window.userNotifyWC(2), nullptr);
    for (const unsigned identifier : {0u, 1u}) {
        SCOPED_TRACE(identifier);
        UserNotificationWindowController* notice = window.userNotifyWC(identifier);
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->window()->isVisible());
        EXPECT_EQ(notice->window()->windowTitle(), UserNotificationWindowController::titleOf(identifier));
        EXPECT_NE(notice->contentViewController(), nullptr);
    }
    // Each offer raises its counter to 1.
    EXPECT_EQ(f.noticeManager.newVersionPopTime(), 1);
    EXPECT_EQ(f.noticeManager.userSurveyRepeatCount(), 1);

    // Once only.
    window.userNotifyWC(0)->close();
    f.timers.advance(900s);
    EXPECT_FALSE(window.userNotifyWC(0)->window()->isVisible());
    EXPECT_EQ(f.noticeManager.newVersionPopTime(), 1);
}

TEST(QVMainWindowController, NoticesWithoutTheirContentAreNotOffered)
{
    MainWindowFixture f;
    for (const char* adInfo : {FakeNoticeServer::VersionAdInfo, FakeNoticeServer::SurveyAdInfo})
        f.notices.setVariant(QString::fromLatin1(adInfo), FakeNoticeServer::Variant::NoData);
    QVMainWindowController& window = f.open();
    // All three notices answered and dealt with.
    ASSERT_TRUE(waitFor([&] { return f.noticeClient.finished() == 3; }));
    f.timers.advance(300s);
    for (unsigned identifier = 0; identifier < QVMainWindowController::NoticeKinds; ++identifier)
        EXPECT_EQ(window.userNotifyWC(identifier), nullptr) << identifier;
}

TEST(QVMainWindowController, ANoticeWindowIsCentredOnTheMainWindowAndReused)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    // Within the test screen (800 x 600), so that the centred place lies on it.
    window.window()->setGeometry(50, 40, 600, 450);
    window.window()->show();
    UserNotifyEntity entity;
    entity.setName(QStringLiteral("3.0.0"));
    entity.setTextArray(QStringList{QStringLiteral("a")});
    window.userNotifyPop(entity, 0);
    UserNotificationWindowController* notice = window.userNotifyWC(0);
    ASSERT_NE(notice, nullptr);
    // A 480 by 320 notice centred there starts at 350 - 240 = 110 and 265 - 160 = 105; the frame
    // centres differ by at most 1 pixel.
    EXPECT_EQ(notice->window()->geometry(), QRect(50 + 300 - 240, 40 + 225 - 160, 480, 320));
    const QRect main = window.window()->frameGeometry();
    const QRect shown = notice->window()->frameGeometry();
    EXPECT_LE(std::abs(shown.center().x() - main.center().x()), 1);
    EXPECT_LE(std::abs(shown.center().y() - main.center().y()), 1);

    notice->close();
    // After the main window moves, popping the same kind reuses the closed window, shows it again
    // and centres it on the new place.
    window.window()->move(150, 100);
    window.userNotifyPop(entity, 0);
    EXPECT_EQ(window.userNotifyWC(0), notice);
    EXPECT_TRUE(notice->window()->isVisible());
    EXPECT_LE(std::abs(notice->window()->frameGeometry().center().x() - window.window()->frameGeometry().center().x()), 1);

    // Identifier 3 is outside the kinds: nothing is created, and no other kind's window appears.
    window.userNotifyPop(entity, 3);
    EXPECT_EQ(window.userNotifyWC(3), nullptr);
    EXPECT_EQ(window.userNotifyWC(1), nullptr);
    EXPECT_EQ(window.userNotifyWC(2), nullptr);
}

namespace {

// Pixels of a window's picture that are not background white.
int inkOf(QWidget& window)
{
    // Counts the pixels of the window's picture whose lightness is below 160, a measure of drawn
    // text and lines on a light background.
    const QImage image = window.grab().toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).lightness() < 160;
    return ink;
}

} // namespace

// The version notice and the survey come due together: the second opens where the first does
// not cover it, and each shows its own text.
TEST(QVMainWindowController, ASecondNoticeOpensBesideTheFirstAndEachShowsItsContent)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    window.window()->setGeometry(50, 40, 600, 450);
    window.window()->show();
    UserNotifyEntity version;
    version.setName(QStringLiteral("3.0.0"));
    version.setTextArray(QStringList{QStringLiteral("修复了若干问题，提升了行情刷新速度")});
    UserNotifyEntity survey;
    // The survey's second entry is a link, as the version has only text.
    survey.setTextArray(QStringList{QStringLiteral("邀请您参加用户体验调查"), QStringLiteral("https://example.test/")});
    window.userNotifyPop(version, 0);
    window.userNotifyPop(survey, 1);
    QWidget* first = window.userNotifyWC(0)->window();
    QWidget* second = window.userNotifyWC(1)->window();
    ASSERT_TRUE(first->isVisible() && second->isVisible());
    // The first notice keeps the centred place (110, 105) even when a second one opens.
    EXPECT_EQ(first->geometry(), QRect(50 + 300 - 240, 40 + 225 - 160, 480, 320)) << "the first stays centred";
    // The test screen has no room for two side by side: each lies wholly on it, the second
    // moved off the first as far as the screen allows (NoticePlacement shows the room case).
    const QRect screen = window.window()->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(first->frameGeometry()));
    EXPECT_TRUE(screen.contains(second->frameGeometry()));
    EXPECT_NE(first->geometry().topLeft(), second->geometry().topLeft());
    for (QWidget* notice : {first, second}) {
        const auto* text = notice->findChild<QTextEdit*>();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->toPlainText().isEmpty());
        // More than 200 dark pixels means the content was drawn, not only the empty frame.
        EXPECT_GT(inkOf(*notice), 200) << notice->windowTitle().toStdString();
        // A picture of each notice is saved only when the variable names a path prefix; the window
        // title completes the file name.
        if (const QByteArray path = qgetenv("QOVAN_PANEL_SNAPSHOT"); !path.isEmpty())
            notice->grab().save(QString::fromLocal8Bit(path) + notice->windowTitle() + QStringLiteral(".png"));
    }
}

TEST(QVMainWindowController, ClosingTheMainWindowClosesTheNoticeWindows)
{
    MainWindowFixture f;
    NotificationSpy spy{f.center, {Escape, WillClose}};
    QVMainWindowController& window = f.open();
    window.window()->show();
    UserNotifyEntity entity;
    // A survey-style entry with text and a link, shown as kind 1.
    entity.setTextArray(QStringList{QStringLiteral("a"), QStringLiteral("https://example.test/")});
    window.userNotifyPop(entity, 1);
    ASSERT_TRUE(window.userNotifyWC(1)->window()->isVisible());
    // Closing the main window hides the notice too, along with the usual Escape then WillClose and
    // one exit.
    window.close();
    EXPECT_FALSE(window.userNotifyWC(1)->window()->isVisible());
    EXPECT_EQ(spy.names(), QStringList({Escape, WillClose}));
    EXPECT_EQ(f.bridgeExits(), 1);
}
