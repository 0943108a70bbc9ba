/*
 * Drives the main window controller through MainWindowFixture, which builds the controller with
 * its collaborators, opens it with open(), and records the self-stock list, bridge delegate,
 * notification posts, service writes, timers, avatar host requests, program starts and exits. Each
 * test opens a window, clicks navigation tags with click(tag), and then checks the shown page, the
 * title, the selected bar button and any side effects. The trade page (tag 3) never shows on the
 * click itself: the click asks the bridge's delegate, whose callback is queued, so those tests
 * call runMainQueue() before checking. Broker builds are made from a second plist that leaves out
 * some buttons.
 */
#include "FakeNewShareCalendar.h"
#include "MainWindowFixture.h"
#include "RecordingTradeDelegate.h"
#include "SharedTradeCalendarSeed.h"
#include "WaitFor.h"

#include "GUI_Layer/AppKit/QVRoundImageView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/GeGuViewController.h"
#include "GUI_Layer/ViewController/HuShenViewController.h"
#include "GUI_Layer/ViewController/QuanZiViewController.h"
#include "GUI_Layer/ViewController/StateBarLeftViewController.h"
#include "GUI_Layer/ViewController/StateBarRightViewController.h"
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"
#include "GUI_Layer/ViewController/UserCenterViewController.h"
#include "GUI_Layer/ViewController/XuanGuViewController.h"
#include "GUI_Layer/ViewController/YingYongViewController.h"
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"
#include "GUI_Layer/ViewController/ZiXunViewController.h"
#include "GUI_Layer/WindowController/MainWindowFactory.h"
#include "Platform/BundleImage.h"
#include "Platform/Popover.h"
#include "Supporting Files/ApplicationRelaunch.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoView.h"
#include "Trade/GUI_Layer/View/PTWT/JYOtherFromPTWTView.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinGuShenGou.h"
#include "Trade/GUI_Layer/ViewController/JiaoYiViewController.h"

#include <QBuffer>
#include <QImage>
#include <QMainWindow>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(QVMainWindowController, DefaultPageDependsOnTheSelfStocks)
{
    // One case per self-stock list, with the first page, its bar tag and the window title expected
    // for it.
    struct Case
    {
        QStringList selfStocks;
        qint64 page;
        const char* title;
    };
    const Case cases[] = {
        {{}, 2, "行情"},
        {{"USHA600000"}, 0, "自选"},
        {{"USHA600000", "USZA000001"}, 0, "自选"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case gets its own fixture and sets the self stocks before open(), which builds the
        // window and picks its first page.
        MainWindowFixture f;
        f.selfStocks.setSelfStocks(c.selfStocks);
        f.open();
        EXPECT_EQ(f.shownPage(), c.page);
        EXPECT_EQ(f.title(), QString::fromUtf8(c.title));
        EXPECT_TRUE(f.bar().buttonWithTag(int(c.page))->isSelected());
        // lastPage reads 0 right after opening; -1 only appears after a back step, as a later test
        // shows.
        EXPECT_EQ(f.controller->lastPage(), 0);
    }
}

// The page view holds one controller per bar tag, so the tag doubles as the index into
// viewControllers().
TEST(QVMainWindowController, HoldsTheEightPagesInOrderWithTheirControllerIds)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    const QList<ViewController*> expected{window.ziXuanGuViewController(), window.geGuViewController(),
                                          window.huShenViewController(),   window.jiaoYiViewController(),
                                          window.xuanGuViewController(),   window.ziXunViewController(),
                                          window.quanZiViewController(),   window.yingYongViewController()};
    EXPECT_EQ(f.pages().viewControllers(), expected);
    // Tag 3 is left out of the loop because the trade page has no controllerID to compare.
    for (int page : {0, 1, 2, 4, 5, 6, 7})
        EXPECT_EQ(static_cast<QVBaseViewController*>(expected.at(page))->controllerID(), page);
    // The trade page is a trade page controller, which has no controller id.
    EXPECT_NE(qobject_cast<JiaoYiViewController*>(expected.at(3)), nullptr);
    EXPECT_EQ(qobject_cast<QVBaseViewController*>(expected.at(3)), nullptr);
    // Opening registers the window as the bridge's delegate, which the trade-callback tests below
    // rely on.
    EXPECT_EQ(f.bridge.delegate(), &window);
    // The selected page's view is placed in the window's content view.
    EXPECT_EQ(f.pages().selectedViewController()->view()->parentWidget(), window.contentView());

    // A broker build without the flags has no buttons for pages 4-7: their ids read 0.
    MainWindowFixture broker(QStringLiteral("dingzhi-broker.plist"));
    QVMainWindowController& brokerWindow = broker.open();
    // Only four bar items remain, and page 2 still carries its own id 2.
    EXPECT_EQ(broker.bar().navigationBarItems().size(), 4);
    EXPECT_EQ(brokerWindow.huShenViewController()->controllerID(), 2);
    for (QVBaseViewController* page :
         std::initializer_list<QVBaseViewController*>{brokerWindow.xuanGuViewController(), brokerWindow.ziXunViewController(),
                                                      brokerWindow.quanZiViewController(), brokerWindow.yingYongViewController()})
        EXPECT_EQ(page->controllerID(), 0);
}

TEST(QVMainWindowController, WebPagesComeFromTheWebModuleWhenFirstShownKeepingTheirPlaceAndId)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    QVBaseViewController* placeholder = window.ziXunViewController();
    // The exact meta-object is compared, so a subclass in this slot would fail here; before its
    // first showing the slot holds a plain QVBaseViewController.
    EXPECT_EQ(placeholder->metaObject(), &QVBaseViewController::staticMetaObject) << "no web page before it shows";

    // Clicking tag 5 swaps a ZiXunViewController into the same slot, with id 5, and selects it.
    f.click(5);
    auto* news = dynamic_cast<ZiXunViewController*>(window.ziXunViewController());
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->controllerID(), 5);
    EXPECT_EQ(f.pages().viewControllers().at(5), news);
    EXPECT_EQ(f.pages().selectedViewController(), news);
    // Leaving the page and coming back must reuse the instance made on the first click.
    f.click(0);
    f.click(5);
    EXPECT_EQ(window.ziXunViewController(), news) << "made once";
    EXPECT_EQ(window.yingYongViewController()->metaObject(), &QVBaseViewController::staticMetaObject)
        << "a page never shown is never made";
}

TEST(QVMainWindowController, NavigationShowsPagesWithTheirTitlesAndHidesTheClockOnTheTradePage)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    QWidget* clock = window.connectStateVC()->view();
    // Indexed by tag. Index 3 is not visited by the loop because the trade page opens through the
    // bridge; tag 6 expects an empty title.
    const char* titles[] = {"自选", "个股", "行情", "交易", "Lorvex", "资讯", "", "应用"};
    for (const int tag : {0, 1, 2, 4, 5, 6, 7}) {
        SCOPED_TRACE(tag);
        f.click(tag);
        EXPECT_EQ(f.shownPage(), tag);
        EXPECT_EQ(f.title(), QString::fromUtf8(titles[tag]));
        EXPECT_TRUE(f.bar().buttonWithTag(tag)->isSelected());
        // The connection clock in the right status bar stays visible on every page except trade.
        EXPECT_FALSE(clock->isHidden());
    }
    // A successful trade login queues the switch to page 3, so the page only changes once the main
    // queue runs.
    window.loginSuccessCallback();
    f.runMainQueue();
    EXPECT_EQ(f.shownPage(), 3);
    EXPECT_EQ(f.title(), QStringLiteral("交易"));
    EXPECT_TRUE(clock->isHidden());
    // Leaving the trade page brings the clock back.
    f.click(5);
    EXPECT_FALSE(clock->isHidden());
    // Tags outside 0 to 7 give an empty title rather than failing.
    EXPECT_EQ(QVMainWindowController::pageTitle(8), QString());
    EXPECT_EQ(QVMainWindowController::pageTitle(-1), QString());
}

TEST(QVMainWindowController, TradeGoesThroughTheBridgeAndShowsOnlyOnItsCallback)
{
    MainWindowFixture f;
    f.open();
    // The click asks the bridge; a delegate that shows nothing leaves the page.
    RecordingTradeDelegate other;
    // A delegate that only counts login requests shows nothing, so the window stays on page 2, the
    // default with no self stocks.
    f.bridge.setDelegate(&other);
    f.click(3);
    f.runMainQueue();
    EXPECT_EQ(other.logins, 1);
    EXPECT_EQ(f.shownPage(), 2);
    // With no delegate at all, the click leaves the page unchanged and nothing fails.
    f.bridge.setDelegate(nullptr);
    f.click(3);
    f.runMainQueue();
    EXPECT_EQ(f.shownPage(), 2);

    // With the window itself as delegate, the click ends in its login callback.
    f.bridge.setDelegate(f.controller.get());
    f.click(3);
    // The callback hops to the main queue.
    EXPECT_EQ(f.shownPage(), 2);
    f.runMainQueue();
    EXPECT_EQ(f.shownPage(), 3);
    EXPECT_TRUE(f.bar().TradeBtn()->isSelected());
    // The earlier delegate is no longer asked, so its count stays at 1.
    EXPECT_EQ(other.logins, 1);
}

TEST(QVMainWindowController, TheBridgeKnowsWhileTheTradePageIsOnScreen)
{
    MainWindowFixture f;
    // The window is shown because the bridge reports trade visibility only while the page is on
    // screen.
    f.open().window()->show();
    EXPECT_FALSE(f.bridge.isTradeVisible());
    f.controller->loginSuccessCallback();
    f.runMainQueue();
    ASSERT_EQ(f.shownPage(), 3);
    EXPECT_TRUE(f.bridge.isTradeVisible());
    // Switching away clears the flag at once, without a main-queue run.
    f.click(0);
    EXPECT_FALSE(f.bridge.isTradeVisible());
}

TEST(QVMainWindowController, TheTradeButtonShowsTheTradePageWithTheAccountPanelAndTheMenusPages)
{
    MainWindowFixture f;
    // The calendar is served by the same local HTTP server as the avatars.
    FakeNewShareCalendar calendar(f.avatars);
    QVMainWindowController& window = f.open();
    window.window()->show();
    f.click(3);
    f.runMainQueue();
    ASSERT_EQ(f.shownPage(), 3);

    JiaoYiViewController* trade = window.jiaoYiViewController();
    EXPECT_EQ(f.pages().selectedViewController(), trade);
    // The outlets are checked first because the asserts below read their buttons and page view.
    ASSERT_TRUE(trade->outlets().isComplete());
    QWidget* page = trade->view();
    EXPECT_EQ(page->parentWidget(), window.contentView());
    EXPECT_TRUE(page->isVisible());
    // The trade view takes the whole content area.
    EXPECT_EQ(page->size(), window.contentView()->size());
    ASSERT_NE(trade->jyUserInfoView(), nullptr);
    EXPECT_TRUE(trade->jyUserInfoView()->isVisible());
    EXPECT_EQ(trade->outlets().ptwtButton->text(), "股票");
    EXPECT_EQ(trade->outlets().xgsgButotn->text(), "新股申购");
    // The right page view holds exactly the two menu pages, in menu order.
    const QList<QVBaseTradeView*> pages = trade->outlets().rightPagesView->pageViews();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_NE(qobject_cast<JYOtherFromPTWTView*>(pages[0]), nullptr);
    EXPECT_NE(qobject_cast<JYXinGuShenGou*>(pages[1]), nullptr);
    EXPECT_EQ(trade->outlets().rightPagesView->selectedView(), pages[0]) << "no account: the first page";
    EXPECT_TRUE(pages[0]->isVisible());
    // waitFor polls until the trade page's single calendar request reaches the server.
    EXPECT_TRUE(waitFor([&calendar] { return calendar.requestCount() == 1; })) << "the calendar on the loopback";
}

TEST(QVMainWindowController, AShownWindowLetsItsPagesLeaveTheScreenBeforeItGoes)
{
    MainWindowFixture f;
    FakeNewShareCalendar calendar(f.avatars);
    f.open().window()->show();
    f.click(3);
    f.runMainQueue();
    JiaoYiViewController* trade = f.controller->jiaoYiViewController();
    // Selecting the second menu page gives the teardown something to undo.
    trade->clickSelectToolMenuButton(trade->outlets().xgsgButotn);
    ASSERT_EQ(trade->outlets().rightPagesView->selectedIndex(), 1u);
    // Leaving the screen without an account turns the trade page back to its first page, which
    // moves widgets: that must happen before the window's widgets are torn down.
    f.controller.reset();
    // Destroying the shown window also tells the bridge that the trade page has left the screen.
    EXPECT_FALSE(f.bridge.isTradeVisible());
}

TEST(QVMainWindowController, TheTradeSideSeesTheWindowOnlyWhileItIsOnScreen)
{
    MainWindowFixture f;
    // A controller built from the collaborators but never opened has no window loaded.
    QVMainWindowController unloaded(f.collaborators());
    EXPECT_EQ(unloaded.visibleMainWindow(), nullptr);
    EXPECT_FALSE(unloaded.isWindowLoaded());

    QVMainWindowController& window = f.open();
    // A loaded window still reads null until it is shown, and reads null again once it is hidden.
    EXPECT_EQ(window.visibleMainWindow(), nullptr);
    window.window()->show();
    EXPECT_EQ(window.visibleMainWindow(), window.window());
    window.window()->hide();
    EXPECT_EQ(window.visibleMainWindow(), nullptr);
}

TEST(QVMainWindowController, TheTradeExitCallbackShowsTheSelfStockPage)
{
    MainWindowFixture f;
    f.open();
    ASSERT_FALSE(f.controller->window()->isVisible());
    // The exit callback is queued, so the page changes only after runMainQueue().
    f.controller->jiaoyiExitCallback();
    f.runMainQueue();
    // The window shows page 0 even with no self stocks, where the default page is 2.
    EXPECT_EQ(f.shownPage(), 0);
    EXPECT_EQ(f.title(), QStringLiteral("自选"));
    // Going to the self-stock page does not show the window.
    EXPECT_FALSE(f.controller->window()->isVisible());
}

TEST(QVMainWindowController, BackReturnsToThePageBeforeThenToTheSelfStockList)
{
    MainWindowFixture f;
    f.selfStocks.setSelfStocks({"USHA600000"});
    QVMainWindowController& window = f.open();
    // Moving the self-stock tab bar off index 0 lets the final back step be seen resetting it.
    window.ziXuanGuViewController()->ziXuanTabbarController()->setSelectedIndex(1);
    f.click(2);
    f.click(5);
    // lastPage holds the page shown before the latest click: clicking 2 and then 5 leaves 2.
    EXPECT_EQ(window.lastPage(), 2);
    window.backToLastPage();
    EXPECT_EQ(f.shownPage(), 2);
    EXPECT_EQ(f.title(), QStringLiteral("行情"));
    // One back step consumes the remembered page, setting lastPage to -1.
    EXPECT_EQ(window.lastPage(), -1);
    EXPECT_FALSE(window.duringESCing());
    // With lastPage at -1, a back step goes to page 0 and resets its tab bar to the self-stock
    // tab.
    window.backToLastPage();
    EXPECT_EQ(f.shownPage(), 0);
    EXPECT_EQ(window.ziXuanGuViewController()->ziXuanTabbarController()->selectedIndex(), 0u);
    EXPECT_TRUE(window.ziXuanGuViewController()->ziXuanStock()->isSelected());
    EXPECT_FALSE(window.ziXuanGuViewController()->recentlyStock()->isSelected());
}

TEST(QVMainWindowController, BackToTheTradePageGoesThroughTheTradeButtonsAction)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    f.click(5);
    // The recorder is built over the window, and the page does reach 3 once the queue runs.
    RecordingTradeDelegate recorder(&window);
    f.bridge.setDelegate(&recorder);
    // Going back to tag 3 takes the trade button's path, so it waits on the bridge like a click.
    window.setLastPage(3);
    window.backToLastPage();
    EXPECT_EQ(recorder.logins, 1);
    // Right after the back step the page is still 5, until the queued callback runs.
    EXPECT_EQ(f.shownPage(), 5);
    f.runMainQueue();
    EXPECT_EQ(f.shownPage(), 3);
    EXPECT_EQ(window.lastPage(), -1);
}

TEST(QVMainWindowController, BackToAPageWithoutAButtonChangesNothingUntilTheNextChange)
{
    MainWindowFixture f(QStringLiteral("dingzhi-broker.plist"));
    QVMainWindowController& window = f.open();
    f.click(1);
    window.setLastPage(5);
    // The broker bar has no button for tag 5, so the back step changes nothing.
    window.backToLastPage();
    EXPECT_EQ(f.shownPage(), 1);
    EXPECT_EQ(f.title(), QStringLiteral("个股"));
    // The back step stays pending, with lastPage still 5, until the next page change clears both.
    EXPECT_TRUE(window.duringESCing());
    EXPECT_EQ(window.lastPage(), 5);
    f.click(2);
    EXPECT_FALSE(window.duringESCing());
    EXPECT_EQ(window.lastPage(), -1);
}

TEST(QVMainWindowController, TheSingleStockButtonHandsTheSmallListItsContext)
{
    struct Case
    {
        QStringList selfStocks;
        QVariantMap context;
    };
    // With self stocks the context names TableID 11 at sort 0 and has no blockid; without them it
    // names TableID 321, blockid 14 and sort field 199112.
    const Case cases[] = {
        {{"USHA600000"},
         {{"requesttype", 4u}, {"TableID", 11}, {"sortid", 0}, {"sortorder", "D"}, {"sortbegin", 0},
          {"sortcount", 0}, {"Index", 0}}},
        {{},
         {{"requesttype", 1u}, {"TableID", 321}, {"blockid", 14}, {"sortid", 199112}, {"sortorder", "D"},
          {"sortbegin", 0}, {"sortcount", 0}, {"Index", 0}}},
    };
    for (const Case& c : cases) {
        MainWindowFixture f;
        f.selfStocks.setSelfStocks(c.selfStocks);
        f.open();
        // Clearing after open() keeps only what the click posts.
        f.spy.clear();
        f.click(1);
        EXPECT_EQ(f.shownPage(), 1);
        // Two posts in this order: the jump first, without an object, and then the list context.
        EXPECT_EQ(f.spy.names(), QStringList({QString(AppNotification::JumpToGeGuController),
                                              QString(AppNotification::DeliverQuotationTableDataNotification)}));
        EXPECT_FALSE(f.spy.lastObject(QString(AppNotification::JumpToGeGuController)).isValid());
        const QVariantMap sent =
            f.spy.lastObject(QString(AppNotification::DeliverQuotationTableDataNotification)).toMap();
        EXPECT_EQ(sent, c.context);
        // The unsigned type is checked separately from the map comparison above.
        EXPECT_EQ(sent.value("requesttype").typeId(), QMetaType::UInt);
        // Other pages post nothing.
        f.spy.clear();
        f.click(2);
        EXPECT_TRUE(f.spy.names().isEmpty());
    }
}

TEST(QVMainWindowController, StartsTheStatusBar)
{
    MainWindowFixture f;
    // The login reports a server time of 10:30:05 in the Asia/Shanghai zone, and the label shows
    // it as "CN 10:30:05".
    f.login.setServerTime(QDateTime(QDate(2024, 3, 4), QTime(10, 30, 5), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch());
    QVMainWindowController& window = f.open();
    // Opening makes three service writes, the first addressed to instance 4000001.
    EXPECT_EQ(f.service.writtenTexts().size(), 3);
    EXPECT_EQ(f.service.writes().first().instance, 4000001);
    EXPECT_EQ(window.connectStateVC()->timeLbl()->text(), QStringLiteral("CN 10:30:05"));
    EXPECT_EQ(window.connectStateVC()->view()->parentWidget(), window.stateBarRightView());
    EXPECT_EQ(window.indexStateVC()->view()->parentWidget(), window.stateBarLeftView());
    EXPECT_TRUE(window.stateBar()->topBorder());
    EXPECT_EQ(window.stateBar()->borderColor(), QColor(204, 211, 217));
    // After one second of fixture timer time the label still shows the server time it was given.
    f.timers.advance(1s);
    EXPECT_EQ(window.connectStateVC()->timeLbl()->text(), QStringLiteral("CN 10:30:05"));
}

TEST(QVMainWindowController, TitleStripKeepsItsButtonsAtTheRightEdge)
{
    MainWindowFixture f;
    QVMainWindowController& window = f.open();
    window.window()->show();
    // At a width of 1000 the strip starts at x 65 and is 1000 - 65 = 935 wide, with the user
    // button 38 and the feedback button 82 from its right end.
    window.window()->resize(1000, 700);
    QCoreApplication::processEvents();
    QVBaseView* strip = window.myWindowTitleBarView();
    EXPECT_EQ(strip->geometry(), QRect(65, 0, 935, 32));
    EXPECT_EQ(strip->backgroundColor(), QColor(214, 221, 227));
    EXPECT_EQ(window.userCenterBtn()->geometry(), QRect(935 - 38, 1, 30, 30));
    EXPECT_EQ(window.feedBackBtn()->geometry(), QRect(935 - 82, 1, 33, 30));
    EXPECT_EQ(window.feedBackBtn()->text(), QStringLiteral("反馈"));
    EXPECT_EQ(window.myWindowTitleTF()->geometry(), QRect(388, 6, 100, 25));
    // At 1400 the strip grows to 1335, so the user button moves to 1335 - 38 = 1297, while the
    // title field keeps its place.
    window.window()->resize(1400, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.userCenterBtn()->geometry(), QRect(1335 - 38, 1, 30, 30));

    // Feedback opens one address on the avatar host, recorded in f.opened.
    window.fanKuiClick();
    ASSERT_EQ(f.opened.size(), 1);
    EXPECT_EQ(f.opened.first().toString(), f.avatars.baseAddress() + QStringLiteral("/liuyan/new/wen"));
}

TEST(QVMainWindowController, BrokerBuildsHaveNoUserCentreOrFeedbackButton)
{
    MainWindowFixture f(QStringLiteral("dingzhi-broker.plist"));
    f.logIn(QStringLiteral("register"));
    QVMainWindowController& window = f.open();
    EXPECT_EQ(window.userCenterBtn(), nullptr);
    EXPECT_EQ(window.feedBackBtn(), nullptr);
    EXPECT_EQ(window.userHeadImageView(), nullptr);
    // Even an explicit setUserCenter sends no avatar request in a broker build.
    window.setUserCenter();
    EXPECT_EQ(f.avatars.requestCount(), 0);
}

TEST(QVMainWindowController, ATouristsClickRelaunchesAfterHalfASecond)
{
    MainWindowFixture f;
    f.logIn(QStringLiteral("tourist"));
    QVMainWindowController& window = f.open();
    // A tourist gets a text-only login button in grey and no head image.
    EXPECT_EQ(window.userCenterBtn()->text(), QStringLiteral("登录"));
    EXPECT_EQ(window.userCenterBtn()->textColorDefault(), QColor(188, 191, 196));
    EXPECT_EQ(window.userHeadImageView(), nullptr);
    // The click starts /bin/sh with "0.500000" as its fourth argument and records exit code 0,
    // without building a user centre.
    window.userCenterBtn()->click();
    ASSERT_EQ(f.starter.starts().size(), 1);
    EXPECT_EQ(f.starter.starts().first().program, QStringLiteral("/bin/sh"));
    EXPECT_EQ(f.starter.starts().first().arguments.value(3), QStringLiteral("0.500000"));
    EXPECT_EQ(f.exits, QList<int>{0});
    EXPECT_EQ(window.userCenterVC(), nullptr);
    EXPECT_EQ(f.avatars.requestCount(), 0);
}

TEST(QVMainWindowController, ARegisteredUsersClickOpensAFreshUserCentreEachTime)
{
    MainWindowFixture f;
    f.logIn(QStringLiteral("register"));
    QVMainWindowController& window = f.open();
    window.window()->show();
    // A registered user's button has no text; the head image carries the user name as its tooltip.
    EXPECT_TRUE(window.userCenterBtn()->text().isEmpty());
    EXPECT_EQ(window.userHeadImageView()->toolTip(), QStringLiteral("abc"));
    window.userCenterBtn()->click();
    // QPointer is used so the test can see the first user centre being destroyed when the second
    // is made.
    const QPointer<UserCenterViewController> first = window.userCenterVC();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(window.userCenterPanelPopover()->isShown());
    EXPECT_EQ(first->userNameText()->text(), QStringLiteral("abc"));
    // The panel shows the same avatar image as the title strip.
    EXPECT_EQ(first->userHeadImageView()->image().toImage(), window.userHeadImageView()->image().toImage());
    Popover* popover = window.userCenterPanelPopover();
    window.userCenterPanelPopover()->close();

    // Each click makes a new user centre, shown in the same popover.
    window.userCenterBtn()->click();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(window.userCenterVC(), nullptr);
    EXPECT_EQ(window.userCenterPanelPopover(), popover);
    EXPECT_EQ(window.userCenterVC()->userNameText()->text(), QStringLiteral("abc"));
    EXPECT_TRUE(f.starter.starts().isEmpty());

    // Logging out starts the program again half a second later.
    window.userCenterVC()->logoutButton()->click();
    ASSERT_EQ(f.starter.starts().size(), 1);
    EXPECT_EQ(f.starter.starts().first().arguments.value(3), QStringLiteral("0.500000"));
    EXPECT_EQ(f.exits, QList<int>{0});
}

TEST(QVMainWindowController, TheAvatarComesFromTheAvatarHostInTheBackground)
{
    // An 8x8 image of one colour, encoded as PNG, is served under an image/gif type, and the view
    // still shows that colour.
    QImage served(8, 8, QImage::Format_RGB32);
    served.fill(QColor(12, 200, 34));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    served.save(&buffer, "PNG");

    MainWindowFixture f;
    // The registered user's avatar path on the host.
    f.avatars.route(QStringLiteral("/avatar/3456/10023456.gif"), FakeHttpResponse{200, png, "image/gif"});
    f.logIn(QStringLiteral("register"));
    QVMainWindowController& window = f.open();
    // The bundled placeholder shows until the download finishes, at 24x24.
    const QImage placeholder = BundleImage::named(QStringLiteral("avatar")).toImage();
    EXPECT_EQ(window.userHeadImageView()->image().toImage(), placeholder);
    EXPECT_EQ(window.userHeadImageView()->size(), QSize(24, 24));
    // The image changes asynchronously, so the check polls instead of reading it once.
    ASSERT_TRUE(waitFor([&] { return window.userHeadImageView()->image().toImage() != placeholder; }));
    EXPECT_EQ(window.userHeadImageView()->image().toImage().pixelColor(4, 4), QColor(12, 200, 34));
    EXPECT_EQ(f.avatars.requests().first().path, QStringLiteral("/avatar/3456/10023456.gif"));

    // An id that is not a plain path segment stays one.
    EXPECT_EQ(window.avatarAddress(QStringLiteral("../a?b")),
              f.avatars.baseAddress() + QStringLiteral("/avatar/%2Fa%3Fb/..%2Fa%3Fb.gif"));
    // An empty id gives an empty address, not a host path.
    EXPECT_EQ(window.avatarAddress(QString()), QString());
}

TEST(QVMainWindowController, AnUnreachableAvatarHostLeavesThePlaceholderAndNeverBlocks)
{
    // Stall accepts the connection and never answers; Refuse rejects it.
    for (const FakeHttpServer::Mode mode : {FakeHttpServer::Mode::Stall, FakeHttpServer::Mode::Refuse}) {
        MainWindowFixture f;
        f.avatars.setMode(mode);
        f.logIn(QStringLiteral("register"));
        QVMainWindowController& window = f.open();
        // The window is built and shows its page while the request runs.
        EXPECT_EQ(f.shownPage(), 2);
        const QImage placeholder = BundleImage::named(QStringLiteral("avatar")).toImage();
        EXPECT_EQ(window.userHeadImageView()->image().toImage(), placeholder);
        if (mode == FakeHttpServer::Mode::Stall) {
            ASSERT_TRUE(waitFor([&] { return f.avatars.requestCount() == 1; }));
            // For a stalled host the request is first seen arriving, then three seconds of timer
            // time pass before the image is checked.
            f.timers.advance(3s);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(window.userHeadImageView()->image().toImage(), placeholder);
    }
}

TEST(QVMainWindowController, TheFactoryMakesTheMainWindow)
{
    // The shared bridge makes the shared calendar, which then finds nothing to download.
    const SharedTradeCalendarSeed calendar;
    MainWindowFactory factory;
    const std::unique_ptr<WindowController> made = factory.create();
    // The factory's product is an unopened main window controller.
    EXPECT_NE(dynamic_cast<QVMainWindowController*>(made.get()), nullptr);
    EXPECT_FALSE(made->isWindowLoaded());
}
