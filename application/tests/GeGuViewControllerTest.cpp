/*
 * Drives GeGuViewController through a Page fixture that gives it a registry of recording container
 * classes, a market table written to a temporary plist and fake services. It then checks which
 * container each market gets, how containers are reused, and how keys, shortcuts, wheel events,
 * left-pane buttons, notifications and themes are routed. Page::show hands the stock code and
 * market as parameters first and calls updatePageControllerView afterwards, which is the step
 * where the page picks and fills a container. The spy counts the close-history and jump-to-table
 * notifications posted on the shared centre so tests can check them.
 */
#include "RecordingAGuPageContainer.h"
#include "FakeDataService.h"
#include "FakeTimerFactory.h"
#include "NotificationSpy.h"
#include "RecordingPageContainer.h"
#include "RecordingSelfStock.h"

#include "Deep_Layer/SubscribeDataPool.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableServices.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/ViewController/DingPanZhuShouViewController.h"
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistry.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageInputEvent.h"
#include "GUI_Layer/ViewController/个股控制器/个股/GeGuViewController.h"
#include "GUI_Layer/WindowController/WebViewWindowController.h"
#include "GUI_Layer/WindowController/WebWindow.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"
#include "Public/AppNotifications.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Records the wheel's steps instead of moving its selection.
class SteppedSmallList : public ThumbnailTableViewController
{
public:
    using ThumbnailTableViewController::ThumbnailTableViewController;
    // In the wheel tests a negative vertical delta arrives here as 1 and a positive one as -1, so
    // the list of steps shows both direction and count.
    void geGuPageSwitchWithDelta(int delta) override { steps.append(delta); }
    QList<int> steps;
};

// Takes a stock but no key, shortcut or gesture.
class PlainContainer : public QVPageBaseViewController, public PageContainerUpdating
{
public:
    using QVPageBaseViewController::QVPageBaseViewController;
    // Counts updates so a test can see switchFenShiKLine reach a container that only implements
    // PageContainerUpdating and takes no keys.
    void updatePageControllerView() override { ++updates; }
    int updates = 0;
};

// Hands the open-URL block to a part of its own and keeps none.
class HandingOnContainer : public QVPageBaseViewController
{
public:
    using QVPageBaseViewController::QVPageBaseViewController;
    // Overriding the setter keeps the block out of the base's myOpenURLBlock, which the web-window
    // test expects to stay empty.
    void setMyOpenURLBlock(const OpenURLBlock& block) override { partBlock = block; }
    OpenURLBlock partBlock;
};

// A single-stock page with recording containers: unlisted markets open the A-share double;
// UNQS the plain recording container, UPLN a container that takes no key, UHND one that hands
// its open-URL block on, and UNON names no class.
struct Page
{
    // withTable false points the page at a plist that is never written, to exercise the fallback
    // to the A-share container.
    explicit Page(bool withTable = true)
    {
        // Registered before setParts so every class named in the table except NoSuchContainer can
        // be made; a test may add the same name again to replace a factory.
        registry.add(u"AGuPageContainerController"_s, PageContainerRegistry::factoryOf<RecordingAGuPageContainer>());
        registry.add(u"RecordingPageContainer"_s, PageContainerRegistry::factoryOf<RecordingPageContainer>());
        registry.add(u"PlainContainer"_s, PageContainerRegistry::factoryOf<PlainContainer>());
        registry.add(u"HandingOnContainer"_s, PageContainerRegistry::factoryOf<HandingOnContainer>());
        const QString table = dir.filePath(u"MarketPageRelation.plist"_s);
        // Only these four markets are listed, so any other market, such as USHA or USZA, falls
        // back to the A-share container.
        PropertyList::write(QVariantMap{{u"UNQS"_s, u"RecordingPageContainer"_s},
                                        {u"UPLN"_s, u"PlainContainer"_s},
                                        {u"UHND"_s, u"HandingOnContainer"_s},
                                        {u"UNON"_s, u"NoSuchContainer"_s}},
                            table);
        // setParts runs in the constructor body, after every member including page is built, so
        // the lambdas can capture this; makeThumbnail also stores its list in small for the wheel
        // and button tests.
        page.setParts({.containers = &registry,
                       .makeThumbnail =
                           [this](QObject* parent) {
                               small = new SteppedSmallList({&service, &pool, &timers, &center, &selfStocks}, parent);
                               return small;
                           },
                       .makeDingPan =
                           [this](QObject* parent) {
                               return new DingPanZhuShouViewController({&service, &pool, &timers, &center, &selfStocks},
                                                                       parent);
                           },
                       .marketPageRelationPath = withTable ? table : dir.filePath(u"missing.plist"_s)});
        // The 1000x600 size is what the pane geometry tests compare against, and showing the view
        // makes visibility checks and mapToGlobal meaningful.
        page.view()->resize(1000, 600);
        page.view()->show();
    }

    void show(const QString& code, const QString& market)
    {
        // Both keys go in one call; the container is chosen only when updatePageControllerView
        // runs on the next line.
        page.setParams(QVariantMap{{u"StockCode"_s, code}, {u"Market"_s, market}});
        page.updatePageControllerView();
    }
    QList<ViewController*> containers() const { return page.geGuStockTypeTabbarController()->viewControllers(); }
    PageContainerCallRecord* shown() const
    {
        // Null when the shown container is not a recording class, so tests that install other
        // classes read currentPageContainerController instead.
        return dynamic_cast<PageContainerCallRecord*>(page.currentPageContainerController());
    }
    // A vertical wheel event over the page.
    PageInputEvent wheel(double dy, double at, double dx = 0)
    {
        PageInputEvent event;
        event.scrollingDeltaX = dx;
        // deltaY and scrollingDeltaY get the same value so either reading sees it; 300,300 lies
        // inside the 1000x600 view, and the outside-event test moves globalPosition to a negative
        // x.
        event.scrollingDeltaY = dy;
        event.deltaY = dy;
        // Timestamps are in seconds here: two events 0.3 apart fall inside the half-second
        // throttle, two 0.6 apart do not.
        event.timestamp = at;
        event.globalPosition = page.view()->mapToGlobal(QPointF(300, 300));
        return event;
    }

    FakeDataService service;
    SubscribeDataPool pool{&service};
    FakeTimerFactory timers;
    NotificationCenter center;
    RecordingSelfStock selfStocks;
    NotificationSpy spy{center,
                        {QString(AppNotification::closeHistoryFSNotification),
                         QString(AppNotification::jumpToQuotationTableNotification)}};
    QTemporaryDir dir;
    PageContainerRegistry registry;
    SteppedSmallList* small = nullptr;
    // Declared last, so it is built after the fakes, registry and centre it points to and
    // destroyed before them.
    GeGuViewController page{nullptr, &center};
};

} // namespace

TEST(GeGuViewController, AnUnlistedMarketOpensTheAShareContainerWithTheStock)
{
    Page p;
    // USHA is not a key of the written table, so the page falls back to
    // AGuPageContainerController, hands it the stock and posts close-history once.
    p.show(u"600000"_s, u"USHA"_s);
    ASSERT_EQ(p.containers().size(), 1);
    EXPECT_STREQ(p.containers()[0]->metaObject()->className(), "AGuPageContainerController");
    EXPECT_EQ(p.shown()->calls, QStringList{u"updatePageControllerView 600000 USHA"_s});
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 1);
}

TEST(GeGuViewController, ContainersAreMadeOncePerClassAndReusedWithTheNewStock)
{
    Page p;
    p.show(u"600000"_s, u"USHA"_s);
    PageContainerCallRecord* aShares = p.shown();
    p.show(u"AAPL"_s, u"UNQS"_s);
    EXPECT_STREQ(p.shown()->container().metaObject()->className(), "RecordingPageContainer");
    // USZA is not in the table either, so it reuses the A-share container made for USHA rather
    // than making a new one: two containers in all.
    p.show(u"000001"_s, u"USZA"_s);
    EXPECT_EQ(p.containers().size(), 2);
    EXPECT_EQ(p.shown(), aShares);
    EXPECT_EQ(aShares->calls, QStringList({u"updatePageControllerView 600000 USHA"_s,
                                           u"updatePageControllerView 000001 USZA"_s}));
    // The same stock again only hands it over once more.
    p.show(u"000001"_s, u"USZA"_s);
    // Showing 000001 USZA again adds a third update call but no container.
    EXPECT_EQ(aShares->calls.size(), 3);
    EXPECT_EQ(p.containers().size(), 2);
}

TEST(GeGuViewController, TheContainerKeepsItsOwnParametersButTheStock)
{
    Page p;
    p.show(u"600000"_s, u"USHA"_s);
    // KLineCycle 6 is a parameter the container keeps; on the next show only StockCode changes,
    // from 600000 to 600036, and 6 stays.
    QVariantMap own = p.shown()->container().getParamsOfCurrentComponent();
    own.insert(u"KLineCycle"_s, 6);
    p.shown()->container().setParams(own);
    p.show(u"600036"_s, u"USHA"_s);
    const QVariantMap handed = p.shown()->container().getParamsOfCurrentComponent();
    EXPECT_EQ(handed.value(u"KLineCycle"_s), 6);
    EXPECT_EQ(handed.value(u"StockCode"_s), u"600036"_s);
}

TEST(GeGuViewController, SwitchesThatCannotBeShownLeaveThePreviousContainer)
{
    Page p;
    p.show(u"600000"_s, u"USHA"_s);
    PageContainerCallRecord* aShares = p.shown();
    p.spy.clear();

    // Market is left out, so no container can be chosen, yet close-history is still posted.
    p.page.setParams(QVariantMap{{u"StockCode"_s, u"600036"_s}});
    p.page.updatePageControllerView();
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 1) << "posted even without a market";

    // UNON names NoSuchContainer, which the registry cannot make, so the A-share container stays
    // with 600000 while the page itself records X1; its single call shows the update without a
    // market did not reach it either.
    p.show(u"X1"_s, u"UNON"_s);
    EXPECT_EQ(p.containers().size(), 1) << "a name without a class makes nothing";
    EXPECT_EQ(p.shown(), aShares);
    EXPECT_EQ(aShares->container().stockCode(), u"600000"_s);
    EXPECT_EQ(p.page.stockCode(), u"X1"_s);
    EXPECT_EQ(aShares->calls.size(), 1);
}

TEST(GeGuViewController, AContainerThatTakesNoStockIsShownWithoutOne)
{
    Page p;
    // Adding under the existing name replaces the factory, so the A-share market now gets a plain
    // QVPageBaseViewController: selected, but with no stock code and answering false to ESC.
    p.registry.add(u"AGuPageContainerController"_s, PageContainerRegistry::factoryOf<QVPageBaseViewController>());
    p.show(u"600000"_s, u"USHA"_s);
    ASSERT_EQ(p.containers().size(), 1);
    EXPECT_EQ(p.page.geGuStockTypeTabbarController()->selectedViewController(), p.containers()[0]);
    EXPECT_TRUE(qobject_cast<QVBaseViewController*>(p.containers()[0])->stockCode().isEmpty());
    EXPECT_FALSE(p.page.ESCKeyDown());
}

TEST(GeGuViewController, AMissingMarketTableSendsEveryMarketToTheAShareContainer)
{
    // Page(false) reads a plist that does not exist, so even UNQS, listed in the written table,
    // opens the A-share container.
    Page p(false);
    p.show(u"AAPL"_s, u"UNQS"_s);
    EXPECT_STREQ(p.shown()->container().metaObject()->className(), "AGuPageContainerController");
}

TEST(GeGuViewController, TheBundledTableNamesTheContainerOfEachMarketFamily)
{
    GeGuViewController page;
    // Called only to load the view, after which marketPageRelationDic holds the table the page
    // uses when given no path.
    page.view();
    const QVariantMap& table = page.marketPageRelationDic();
    const std::pair<const char*, const char*> cases[] = {
        {"USHI", "IndexPageContainerController"},      {"USZI", "IndexPageContainerController"},
        {"URFI", "BlockPageContainerController"},      {"UHKI", "GangGuZhiShuPageContainerController"},
        {"UFII", "GangGuZhiShuPageContainerController"}, {"UHKM", "GangGuPageContainerController"},
        {"UHKG", "GangGuPageContainerController"},     {"UIFF", "GuZhiQiHuoPageContainerController"},
        {"UNQS", "MeiGuPageContainerController"},      {"UNYN", "MeiGuPageContainerController"},
        {"UNQQ", "MeiGuPageContainerController"},      {"UNYA", "MeiGuPageContainerController"},
        {"USHJ", "FundPageContainerController"},       {"USZJ", "FundPageContainerController"}};
    for (const auto& [market, container] : cases)
        EXPECT_EQ(table.value(QString::fromLatin1(market)).toString(), QString::fromLatin1(container)) << market;
    // Fourteen entries and no more: no A-share market is listed, since those reach their container
    // through the fallback.
    EXPECT_EQ(table.size(), std::size(cases)) << "A shares fall back to their container";
}

TEST(GeGuViewController, ContainersOpenAddressesInTheOneWebWindowOnlyWhenTheyHaveNoBlock)
{
    Page p;
    p.show(u"AAPL"_s, u"UNQS"_s);
    ASSERT_TRUE(p.shown()->container().myOpenURLBlock());
    // The page gives each container it shows an open-URL block, but makes no web window until that
    // block is first called with an address.
    EXPECT_EQ(p.page.newsViewWC(), nullptr) << "the web window comes with the first address";
    p.shown()->container().myOpenURLBlock()(u"http://127.0.0.1:9/news?code=AAPL"_s);
    // The first address creates a WebViewWindowController that the page keeps as newsViewWC.
    WebWindow* web = p.page.newsViewWC();
    ASSERT_NE(dynamic_cast<WebViewWindowController*>(web), nullptr);
    p.show(u"H1"_s, u"UHND"_s);
    auto* handing = dynamic_cast<HandingOnContainer*>(p.page.currentPageContainerController());
    ASSERT_NE(handing, nullptr);
    // The block the page gives this container lands in partBlock through the override, so its own
    // myOpenURLBlock stays empty.
    EXPECT_FALSE(handing->myOpenURLBlock()) << "a container that hands the block on keeps none";
    ASSERT_TRUE(handing->partBlock);
    web->close();

    p.spy.clear();
    // After the window is closed, the handed-on block still posts close-history, reuses the same
    // window and makes it visible again.
    handing->partBlock(u"http://127.0.0.1:9/f10?code=H1"_s);
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 1);
    EXPECT_EQ(p.page.newsViewWC(), web);
    EXPECT_TRUE(web->window()->isVisible());
}

TEST(GeGuViewController, KeysAndHooksReachOnlyAContainerThatTakesThem)
{
    Page p;
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // With no container shown, both key paths return false and leave the key to the main window.
    EXPECT_FALSE(p.page.keyDownInMainWindow(&space)) << "no container yet";
    EXPECT_FALSE(p.page.ESCKeyDown());

    p.show(u"600000"_s, u"USHA"_s);
    PageContainerCallRecord* shown = p.shown();
    shown->calls.clear();
    shown->keyDownInMainWindowAnswer = true;
    // keyDownInMainWindow returns the container's answer, whereas ESCKeyDown returns false even
    // though the call is recorded.
    EXPECT_TRUE(p.page.keyDownInMainWindow(&space));
    EXPECT_FALSE(p.page.ESCKeyDown());
    p.page.quickKeyFromSuper(u"35"_s);
    p.center.post(AppNotification::selfStockChangeNotification);
    p.center.post(AppNotification::fkTitleViewDataShouldUpdateNotification, u"600000"_s);
    PageInputEvent magnify;
    magnify.kind = PageInputEvent::Kind::Magnify;
    magnify.magnification = 0.25;
    p.page.magnifyWithEvent(magnify);
    // Quick keys, the self-stock and title notifications posted on the centre and magnify events
    // all reach the shown container in the order sent, and the title notification's 600000 is
    // passed on.
    EXPECT_EQ(shown->calls, QStringList({u"keyDownInMainWindow 49"_s, u"ESCKeyDown"_s, u"quickKeyFromSuper 35"_s,
                                         u"actionForSelfStockUpdate"_s, u"updateFenShiKLineTitle 600000"_s,
                                         u"passMagnifyToGeGuWithEvent 0.25"_s}));

    p.show(u"P1"_s, u"UPLN"_s);
    // UPLN opens PlainContainer, which takes no keys, so the page returns false; switchFenShiKLine
    // still reaches it through PageContainerUpdating.
    EXPECT_FALSE(p.page.keyDownInMainWindow(&space)) << "a container without keys leaves them to the window";
    p.page.switchFenShiKLine();
    EXPECT_EQ(dynamic_cast<PlainContainer*>(p.page.currentPageContainerController())->updates, 1);
}

TEST(GeGuViewController, ShortcutsGoOnlyToContainersOfTheirExactClassNames)
{
    // Columns are class name, whether ex-rights shortcuts are taken and whether the
    // company-profile shortcut is taken; the trailing X case shows the whole name must match, not
    // a prefix.
    const std::tuple<const char*, bool, bool> names[] = {
        {"AGuPageContainerController", true, true},         {"GangGuPageContainerController", true, true},
        {"MeiGuPageContainerController", true, true},       {"FundPageContainerController", true, true},
        {"IndexPageContainerController", false, true},      {"BlockPageContainerController", false, false},
        {"GuZhiQiHuoPageContainerController", false, false}, {"GangGuZhiShuPageContainerController", false, false},
        {"AGuPageContainerControllerX", false, false}};
    for (const auto& [name, exRights, profile] : names) {
        EXPECT_EQ(GeGuViewController::takesExRightsShortcuts(name), exRights) << name;
        EXPECT_EQ(GeGuViewController::takesCompanyProfileShortcut(name), profile) << name;
    }

    Page p;
    p.show(u"600000"_s, u"USHA"_s);
    p.shown()->calls.clear();
    p.page.shortcutKeyToQianFuQuan();
    p.page.shortcutKeyToHouFuQuan();
    p.page.showGeGuZiLiao();
    // The A-share container takes all three, and showGeGuZiLiao reaches it as a profile button
    // click.
    EXPECT_EQ(p.shown()->calls, QStringList({u"shortcutKeyToQianFuQuan"_s, u"shortcutKeyToHouFuQuan"_s,
                                             u"geguClick profile button"_s}));

    // The same operations under another class name are never called.
    p.show(u"AAPL"_s, u"UNQS"_s);
    // UNQS opens RecordingPageContainer, whose class name is not in the list above, so none of the
    // shortcuts reach it.
    p.shown()->calls.clear();
    p.page.shortcutKeyToQianFuQuan();
    p.page.showGeGuZiLiao();
    EXPECT_TRUE(p.shown()->calls.isEmpty());
}

TEST(GeGuViewController, TheWheelStepsTheSmallListAtMostOnceAHalfSecond)
{
    Page p;
    // Selecting the small list's button is what lets the wheel step it.
    p.page.thumbnailBtnClick();
    // At 10.0 the -5 delta steps to the next row (1); 10.3 is within half a second of 10.0 and is
    // dropped; 10.6 is 0.6 later, so +5 steps back (-1).
    p.page.scrollWheel(p.wheel(-5, 10.0));
    p.page.scrollWheel(p.wheel(-5, 10.3));
    p.page.scrollWheel(p.wheel(5, 10.6));
    EXPECT_EQ(p.small->steps, QList<int>({1, -1})) << "down is the next row";

    // 2.9 points is below the threshold and records no time either, since the 3.0 event only 0.1
    // later still steps.
    p.page.scrollWheel(p.wheel(-2.9, 20.0));
    EXPECT_TRUE(p.small->steps.size() == 2) << "under 3 points never moves";
    p.page.scrollWheel(p.wheel(-3.0, 20.1));
    EXPECT_EQ(p.small->steps.size(), 3);
    // Equal magnitudes count as vertical.
    p.page.scrollWheel(p.wheel(-4, 21.0, 4));
    // dx and dy of 4 each, 0.9 after the last step, are taken as vertical and stepped.
    EXPECT_EQ(p.small->steps.size(), 4);

    // A mouse wheel's notch over the page: no pixel delta, 120 eighths of a degree.
    const QPointF local(300, 300);
    // Sent through Qt's event system to the view, so the page builds its own event from it; the
    // positive angle delta steps to the previous row.
    QWheelEvent notch(local, p.page.view()->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    notch.setTimestamp(30000);
    QApplication::sendEvent(p.page.view(), &notch);
    EXPECT_EQ(p.small->steps.size(), 5);
    EXPECT_EQ(p.small->steps.constLast(), -1);
}

TEST(GeGuViewController, WheelEventsThatMoveNoListFollowTheirOwnRules)
{
    Page p;
    p.show(u"600000"_s, u"USHA"_s);
    p.shown()->calls.clear();

    // With no switch button selected nothing steps, but the time 10.0 is still recorded.
    p.page.scrollWheel(p.wheel(5, 10.0));
    EXPECT_TRUE(p.small->steps.isEmpty()) << "no switch button selected";
    EXPECT_EQ(p.page.currentTime(), 10.0);
    p.page.thumbnailBtnClick();
    // 10.4 is within half a second of that 10.0, so even with the list selected this event is
    // dropped.
    p.page.scrollWheel(p.wheel(5, 10.4));
    EXPECT_TRUE(p.small->steps.isEmpty()) << "the step without a list still counts for the throttle";

    PageInputEvent outside = p.wheel(5, 11.0);
    outside.globalPosition = p.page.view()->mapToGlobal(QPointF(-20, 300));
    // An event left of the view and one whose deltaY is zero, though scrollingDeltaY is 5, move
    // nothing and leave the recorded time at 10.0.
    p.page.scrollWheel(outside);
    PageInputEvent flat = p.wheel(0, 12.0);
    flat.scrollingDeltaY = 5;
    p.page.scrollWheel(flat);
    EXPECT_TRUE(p.small->steps.isEmpty());
    EXPECT_EQ(p.page.currentTime(), 10.0) << "a zero delta records no time";

    // dx -6 outweighs dy 1, so the event counts as horizontal and goes to the container with its x
    // delta instead of to the list.
    p.page.scrollWheel(p.wheel(1, 13.0, -6));
    EXPECT_EQ(p.shown()->calls, QStringList{u"passScrollingToGeGuWithEvent -6"_s}) << "only horizontal scrolls pass";
}

TEST(GeGuViewController, PressingTheSelectedSmallListButtonOpensItsTable)
{
    Page p;
    // The first click only selects the button; a click on the already selected button posts
    // jumpToQuotationTable with the list's table id 335 as its object.
    p.page.thumbnailBtnClick();
    EXPECT_TRUE(p.page.thumbnailBtn()->isSelected());
    EXPECT_FALSE(p.page.dingpanBtn()->isSelected());
    EXPECT_EQ(p.spy.count(AppNotification::jumpToQuotationTableNotification), 0);
    p.small->setTableID(335);
    p.page.thumbnailBtnClick();
    EXPECT_EQ(p.spy.lastObject(AppNotification::jumpToQuotationTableNotification).toInt(), 335);
}

TEST(GeGuViewController, TheAssistantButtonSwapsTheListsOnlyWhenItIsNotSelected)
{
    Page p;
    p.page.thumbnailBtnClick();
    // Pressing the assistant button makes the DingPan controller on demand, selects its button,
    // shows it in place of the small list and lays it at the top left, LeftPaneWidth wide and the
    // page height less SwitchButtonHeight tall.
    p.page.dingpanBtnClick();
    ASSERT_NE(p.page.dingPanZhuShouVC(), nullptr);
    EXPECT_TRUE(p.page.dingpanBtn()->isSelected());
    EXPECT_FALSE(p.page.thumbnailBtn()->isSelected());
    EXPECT_TRUE(p.page.dingPanZhuShouVC()->view()->isVisible());
    EXPECT_FALSE(p.small->view()->isVisible());
    EXPECT_EQ(p.page.dingPanZhuShouVC()->view()->geometry(),
              QRect(0, 0, GeGuViewController::LeftPaneWidth, 600 - GeGuViewController::SwitchButtonHeight));

    DingPanZhuShouViewController* assistant = p.page.dingPanZhuShouVC();
    // A second press on the selected assistant button keeps the same controller and posts no jump.
    p.page.dingpanBtnClick();
    EXPECT_EQ(p.page.dingPanZhuShouVC(), assistant);
    EXPECT_EQ(p.spy.count(AppNotification::jumpToQuotationTableNotification), 0) << "its second press does nothing";

    // Going back hides the assistant without dropping it, so the same controller is reused.
    p.page.thumbnailBtnClick();
    EXPECT_TRUE(p.small->view()->isVisible());
    EXPECT_FALSE(assistant->view()->isVisible());
    EXPECT_EQ(p.page.dingPanZhuShouVC(), assistant) << "kept for the next time";
}

TEST(GeGuViewController, OnlyOneLeftListKeepsASelection)
{
    Page p;
    // Loading the view makes the small list through makeThumbnail, so small is set before it is
    // used.
    p.page.view();
    p.small->setSelectedRowIndexs(QVBaseTableViewController::RowIndexes{3});
    // A row switch from the assistant clears the small list's selection, marks it as not the
    // current list and shows the row's stock.
    p.page.dingPanRowSwitched(QVariantMap{{u"StockCode"_s, u"600036"_s}, {u"Market"_s, u"USHA"_s}});
    EXPECT_FALSE(p.small->selectedRowIndexs().has_value());
    EXPECT_FALSE(p.small->isCurrentListOfSuperController());
    EXPECT_EQ(p.shown()->container().stockCode(), u"600036"_s);
}

TEST(GeGuViewController, ARowOfTheSmallListShowsItsStockAndTitlesTheButton)
{
    Page p;
    // The row's stock goes through the same update as show, and the button takes the list's title
    // as its text.
    p.page.thumbnailRowSwitched(QVariantMap{{u"StockCode"_s, u"600000"_s}, {u"Market"_s, u"USHA"_s}});
    EXPECT_EQ(p.page.thumbnailBtn()->text(), p.small->tableTitle());
    EXPECT_EQ(p.shown()->calls, QStringList{u"updatePageControllerView 600000 USHA"_s});
}

TEST(GeGuViewController, TwoLeftPaneTogglesRestoreBothPanes)
{
    Page p;
    p.show(u"600000"_s, u"USHA"_s);
    const QRect left = p.page.leftView()->geometry();
    const QRect content = p.page.contentView()->geometry();
    p.shown()->calls.clear();

    // Each post toggles the left pane: the first collapses it to width 0 and lets the content fill
    // 1000x600, the second restores both geometries; the container is told each time.
    p.center.post(AppNotification::GeGuViewControllerLeftViewStateChange);
    EXPECT_EQ(p.page.leftView()->width(), 0);
    EXPECT_EQ(p.page.contentView()->geometry(), QRect(0, 0, 1000, 600));
    p.center.post(AppNotification::GeGuViewControllerLeftViewStateChange);
    EXPECT_EQ(p.page.leftView()->geometry(), left);
    EXPECT_EQ(p.page.contentView()->geometry(), content);
    EXPECT_EQ(p.shown()->calls, QStringList({u"leftViewHiddenChange"_s, u"leftViewHiddenChange"_s}));
}

TEST(GeGuViewController, ThemesReachEveryContainerWhileThePanesStayWhite)
{
    Page p;
    p.show(u"600000"_s, u"USHA"_s);
    PageContainerCallRecord* aShares = p.shown();
    p.show(u"AAPL"_s, u"UNQS"_s);
    aShares->calls.clear();
    p.shown()->calls.clear();
    // The theme reaches the hidden A-share container as well as the shown one, while the left
    // pane's background stays white.
    p.page.resetThemeToBlack();
    EXPECT_EQ(aShares->calls, QStringList{u"resetThemeToBlack"_s});
    EXPECT_EQ(p.shown()->calls, QStringList{u"resetThemeToBlack"_s});
    EXPECT_EQ(p.page.leftView()->backgroundColor(), QColor(Qt::white));
}

TEST(GeGuViewController, ARefreshShowsTheSameStockAgain)
{
    Page p;
    p.show(u"600000"_s, u"USHA"_s);
    // refreshAllModules clears the flag and updates the shown container again with the same stock,
    // giving two update calls.
    p.page.setShouldRefresh(true);
    p.page.refreshAllModules();
    EXPECT_FALSE(p.page.shouldRefresh());
    EXPECT_EQ(p.shown()->calls.size(), 2);
}
