/*
 * Tests the futures page container with gtest cases built on the family-page fixture, whose test
 * doubles append each call they receive to a shared string log. The cases then compare that log,
 * widget geometry and the shared cycle store after menu clicks, contract switches, shortcuts,
 * statistics clicks and theme changes. Most cases run on the fixture's doubles. A few build a
 * container on the program's own children through programContainer() to check their types,
 * instance id, heights and tooltips. Clearing the log after setup keeps only the calls made by the
 * step under test.
 */
#include "AGuTestLayout.h"
#include "FamilyPageFixture.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/沪深/AGuPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/股指期货/GuZhiQiHuoPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GuZhiQiHuoPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/股指期货/GuZhiQiHuoRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/股指期货/GuZhiQiHuoRightTopViewController.h"
#include "Platform/FrameConversion.h"
#include "Platform/SegmentedControl.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using PageLayout = FamilyPageContainerLayout;
using Item = QPointer<QVButton> FamilyMenuOutlets::*;

// The family page on the futures container and a futures layout at the A-share test frames, the
// holder's top slot as the program has it unless a test says otherwise;
// "closeHistoryFSNotification" posts join the children's log.
struct FuturesPage : family_page::FamilyPage<GuZhiQiHuoPageContainerController>
{
    // By default the holder's top slot takes the height the holder class declares. The layout is
    // the A-share test layout with a charts-only menu.
    explicit FuturesPage(int holderTopHeight = GuZhiQiHuoPanKouContainerController::TopHeight)
        : FamilyPage(familyTestLayout(u"GuZhiQiHuoPageContainerController"_s, PageLayout::Menu::ChartsOnly),
                     holderTopHeight, true)
    {
    }

    // Item is a pointer to a member of the menu outlets, so cases can list buttons as data and
    // press them in loops.
    void press(Item item) const { (menu().*item)->click(); }
    // Reads only the futures cycle store; the A-share store is read separately through
    // currentKLineCycleTypeSingleStock().
    quint64 futuresCycle() const { return cycles.currentKLineCycleTypeGuZhiQiHuo(); }
    KLineCurveStateControlViewController& kBar() const { return *container->kLineStateControlVC(); }
    // Keeps only the log entries for K-line fetches, so a case can compare exactly which cycle was
    // requested and how often.
    QStringList klineRequests() const { return doubles.log.filter(u"kline requestData"_s); }
    // A container on the program's children, with this page's services and layout.
    std::unique_ptr<GuZhiQiHuoPageContainerController> programContainer()
    {
        // The caller owns the returned container. It shares this page's service, cycles, endpoints
        // and center, so the fixture's spy and stores see what it does.
        return std::make_unique<GuZhiQiHuoPageContainerController>(
            GuZhiQiHuoPageContainerController::Parts{{}, {&service, &cycles, &endpoints}, layout}, nullptr, &center);
    }
};


// The cycle menu's row of a cycle.
void chooseCycle(GuZhiQiHuoPageContainerController& container, quint64 cycle)
{
    // Clicking the sub-menu button opens the popover. The ASSERT below returns from this helper
    // only, not from the calling test.
    container.menu().subMenuBtn->click();
    GeguSubMenuViewController* menu = container.subMenuPopOverVC();
    ASSERT_NE(menu, nullptr);
    // Selecting the row found for the cycle id is what applies the cycle. For example, 17 later
    // shows as "15分钟" on the cycle button.
    menu->subMenuTable()->item(int(GeguSubMenuViewController::rowOfCycleId(qint64(cycle))))->setSelected(true);
}

} // namespace

// ---- Start-up

TEST(GuZhiQiHuoPageContainerController, StartsOnTheIntradayChartWithFiveMenuItemsAndRequestsNothing)
{
    FuturesPage p;
    const FamilyMenuOutlets& m = p.menu();
    EXPECT_EQ(m.geguZiliaoBtn, nullptr) << "no company profile";
    EXPECT_EQ(m.zhenGuBtn, nullptr) << "no diagnosis";
    // Each of the five visible items must be selectable and have a right border. Only the intraday
    // item has a left border, and every height lies within 0.5 of 25.5.
    for (QVButton* item : {m.fenshiBtn.data(), m.riKBtn.data(), m.sixtyMinute.data(), m.thirtyMinute.data(),
                           m.cycleSelectBtn.data()}) {
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_TRUE(item->canBeSelected());
        EXPECT_EQ(item->leftBorder(), item == m.fenshiBtn) << "the left border goes to the intraday item alone";
        EXPECT_TRUE(item->rightBorder());
        EXPECT_NEAR(FrameConversion::frame(item).height(), 25.5, 0.5);
    }
    EXPECT_EQ(p.selectedItem(), m.fenshiBtn.data());
    // The store holds 5 while the intraday item is selected, so the stored K-line cycle and the
    // shown chart are independent at start.
    EXPECT_EQ(p.futuresCycle(), 5u) << "day K in store";
    // Nothing is fetched before a contract is shown. On failure the start-up log is printed one
    // call per line.
    EXPECT_TRUE(p.startLog.filter(u"requestData"_s).isEmpty()) << p.startLog.join(u'\n').toStdString();
    EXPECT_TRUE(p.service.writes().isEmpty());
    EXPECT_EQ(p.doubles.fenshi->parentWidget(), p.outlets().viewForFK.data()) << "placed without data";
    EXPECT_TRUE(p.doubles.kline->isHidden());
    EXPECT_EQ(p.doubles.top->view()->parentWidget(), p.container->rightColumnHolder()->rightTopView());
    EXPECT_EQ(p.doubles.ticks->view()->parentWidget(), p.container->rightColumnHolder()->rightBottomView());
    EXPECT_EQ(p.doubles.top->statisticsTable()->toolTip(), u"点击查看更多数据"_s);
    EXPECT_FALSE(p.doubles.top->openURLBlock) << "no forum callback";
    EXPECT_FALSE(p.kBar().ex_rightControlBlock()) << "no ex-rights callback";
    EXPECT_TRUE(p.kBar().indexControlBlock());
    EXPECT_FALSE(p.outlets().fenShiKLineStateControlView->backgroundColor().isValid())
        << "the state strip has no colour of its own";
    EXPECT_EQ(p.container->rightDeltaX(), 260);
    EXPECT_EQ(p.container->guanLianBaoJiaVC(), nullptr);
}

TEST(GuZhiQiHuoPageContainerController, TheIntradayChartRegistersUnder331)
{
    FuturesPage p;
    EXPECT_EQ(p.doubles.fenshi->instanceId, 331);
    EXPECT_TRUE(p.doubles.fenshi->crossLineEnabled && p.doubles.fenshi->showFloatBox);
    EXPECT_TRUE(p.doubles.kline->crossLineEnabled && p.doubles.kline->showFloatBox);
    // binary_search needs QuoteInstanceIds::Fixed to be sorted. Both futures ids must be among the
    // fixed ids.
    for (const long id : {QuoteInstanceIds::FuturesIntraday, QuoteInstanceIds::FuturesIntradaySnapshot})
        EXPECT_TRUE(std::ranges::binary_search(QuoteInstanceIds::Fixed, id)) << id;
    EXPECT_EQ(QuoteInstanceIds::FuturesIntradaySnapshot, 662);

    // The program's chart, whose curve and snapshot requests follow from its id.
    const auto program = p.programContainer();
    GuZhiQiHuoPageContainerController& real = *program;
    // view() is called before any child is read, as in every program-container case here.
    real.view();
    auto* intraday = dynamic_cast<FenshiGraphView*>(real.fenshiView());
    ASSERT_NE(intraday, nullptr);
    EXPECT_EQ(intraday->instanceId(), 331);
}

TEST(GuZhiQiHuoPageContainerController, TheProgramsChildrenAreTheFuturesHolderAndPanels)
{
    FuturesPage p;
    const auto program = p.programContainer();
    GuZhiQiHuoPageContainerController& real = *program;
    real.view();
    auto* holder = dynamic_cast<GuZhiQiHuoPanKouContainerController*>(real.rightColumnHolder());
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(dynamic_cast<GuZhiQiHuoRightTopViewController*>(real.topPanel()), nullptr);
    EXPECT_NE(dynamic_cast<GuZhiQiHuoRightBottomViewController*>(real.tickList()), nullptr);
    // 214 is the collapsed top-slot height; the statistics tests move the seam by 152 from it.
    EXPECT_EQ(holder->rightTopView()->height(), 214) << "the statistics table starts collapsed";
    EXPECT_EQ(real.topPanel()->statisticsTable()->toolTip(), u"点击查看更多数据"_s);
    EXPECT_EQ(real.forumWindow(), nullptr);
}

TEST(GuZhiQiHuoPageContainerController, BuildingTheViewsAgainMakesNoChildTwice)
{
    FuturesPage p;
    // The pointers are stored as const void* so that children of different types compare in one
    // vector. Equal pointers after initAllView() show that nothing was rebuilt.
    const std::vector<const void*> before{p.container->fenshiView(), p.container->klineView(),
                                          p.container->relativeNewsVC(), p.container->topPanel(),
                                          p.container->tickList()};
    p.container->initAllView();
    EXPECT_EQ(std::vector<const void*>({p.container->fenshiView(), p.container->klineView(),
                                        p.container->relativeNewsVC(), p.container->topPanel(),
                                        p.container->tickList()}),
              before);
    // The log was cleared after start-up, so the single narrowing call appears only in startLog.
    EXPECT_EQ(p.doubles.log.count(u"news hideRightView"_s), 0) << "the list was narrowed once, at start-up";
    EXPECT_EQ(p.startLog.count(u"news hideRightView"_s), 1);
}

// ---- Page update

TEST(GuZhiQiHuoPageContainerController, AContractSwitchResetsThePanelsBeforeTheirRequestsAndSubscribesTheTicks)
{
    struct Case
    {
        Item mode;
        QStringList chartCalls;
    };
    // One case per chart mode. The intraday case re-requests the intraday chart. The 60-minute
    // case first posts the history close, then requests the K-line with cycle 19 and subscribes
    // it.
    const Case cases[] = {
        {&FamilyMenuOutlets::fenshiBtn, {u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"fenshi requestData IH2412 UIFF"_s}},
        {&FamilyMenuOutlets::sixtyMinute,
         {u"post closeHistoryFSNotification"_s, u"kline requestData IH2412 UIFF 19"_s, u"kline order"_s}},
    };
    for (const Case& c : cases) {
        FuturesPage p;
        p.show(u"IF2412"_s, u"UIFF"_s);
        p.press(c.mode);
        p.doubles.log.clear();
        p.show(u"IH2412"_s, u"UIFF"_s);
        // The expected order is: cancel everything, reset the top panel before its request, then
        // give the ticks code and market before reset, request and subscription. After that come
        // the chart calls, the self-stock state call and the news table.
        QStringList expected = family_page::cancelCalls();
        expected << QStringList{u"top deleteOrder"_s,
                                u"top remove"_s,
                                u"top clearCacheDataAndReset"_s,
                                u"top requestForStateData IH2412 UIFF"_s,
                                u"ticks setStockCode IH2412"_s,
                                u"ticks setMarket UIFF"_s,
                                u"ticks deleteOrder"_s,
                                u"ticks remove"_s,
                                u"ticks clearCacheDataAndReset"_s,
                                u"ticks requestForDealDetailData IH2412 UIFF"_s,
                                u"ticks order"_s};
        expected << c.chartCalls << u"top changeUpdateSelfStockButtonState"_s
                 << u"news requestForNewsTable IH2412 UIFF"_s;
        EXPECT_EQ(p.doubles.log, expected);
        // The self-stock button stays disabled because the double records the state call without
        // acting on it.
        EXPECT_FALSE(p.doubles.top->updateSelfStockBtn()->isEnabled())
            << "disabled until the panel's own state call, which the double only records";
    }
}

// Both a null QString and an empty string as market must leave the log empty. Nothing is cancelled
// and nothing is requested, so the previous contract stays subscribed.
TEST(GuZhiQiHuoPageContainerController, AnEmptyMarketLeavesThePreviousContractsSubscriptions)
{
    FuturesPage p;
    p.show(u"IF2412"_s, u"UIFF"_s);
    p.doubles.log.clear();
    p.show(u"IH2412"_s, QString());
    p.show(u"IH2412"_s, u""_s);
    EXPECT_TRUE(p.doubles.log.isEmpty()) << p.doubles.log.join(u'\n').toStdString();
}

TEST(GuZhiQiHuoPageContainerController, RefreshingAllModulesClearsTheFlagAndUpdatesThePage)
{
    FuturesPage p;
    p.show(u"IF2412"_s, u"UIFF"_s);
    p.container->setShouldRefresh(true);
    p.doubles.log.clear();
    // A refresh re-runs the page update for the contract already shown and resets the
    // shouldRefresh flag.
    p.container->refreshAllModules();
    EXPECT_FALSE(p.container->shouldRefresh());
    EXPECT_TRUE(p.doubles.log.contains(u"top requestForStateData IF2412 UIFF"_s));
}

TEST(GuZhiQiHuoPageContainerController, LeavingTheScreenCancelsAndUnregistersBothChartsThenBothPanels)
{
    FuturesPage p;
    p.show(u"IF2412"_s, u"UIFF"_s);
    p.doubles.log.clear();
    // Hiding the view produces exactly the cancel sequence that also opens every contract switch.
    p.container->view()->hide();
    EXPECT_EQ(p.doubles.log, family_page::cancelCalls());
}

// ---- Cycles

TEST(GuZhiQiHuoPageContainerController, TheFuturesCycleStoreIsIndependentOfTheAShareOneBothWays)
{
    // An A-share container shares the same cycle service, so each store can be checked after a
    // change made through the other container.
    FuturesPage p;
    AGuPageContainerController::Parts aGuParts;
    aGuParts.children = p.doubles.children();
    aGuParts.services = {&p.service, &p.cycles, &p.endpoints, &p.defaults, &p.timers};
    aGuParts.layout = aGuTestLayout();
    AGuPageContainerController aGu(aGuParts, nullptr, &p.center);
    aGu.view();

    p.show(u"IF2412"_s, u"UIFF"_s);
    p.press(&FamilyMenuOutlets::sixtyMinute);
    // 60-minute stores 19 in the futures store only. A 30-minute click on the A-share page later
    // stores 18 in its own store.
    EXPECT_EQ(p.futuresCycle(), 19u);
    EXPECT_EQ(p.cycles.currentKLineCycleTypeSingleStock(), 5u) << "the A-share store is untouched";

    aGu.kLineClick(aGu.menu().thirtyMinute);
    EXPECT_EQ(p.cycles.currentKLineCycleTypeSingleStock(), 18u);
    EXPECT_EQ(p.futuresCycle(), 19u) << "the futures store is untouched";

    p.press(&FamilyMenuOutlets::fenshiBtn);
    p.doubles.log.clear();
    // F5 from the intraday chart goes to the K-line at the stored futures cycle 19. The 60-minute
    // item is selected and a single fetch is made.
    p.container->switchFenShiKLine();
    EXPECT_EQ(p.selectedItem(), p.menu().sixtyMinute.data()) << "F5 reads the futures store";
    EXPECT_EQ(p.klineRequests(), QStringList{u"kline requestData IF2412 UIFF 19"_s});
}

TEST(GuZhiQiHuoPageContainerController, FifteenMinutesFromTheMenuCarriesOverToTheNextContract)
{
    FuturesPage p;
    p.show(u"IF2412"_s, u"UIFF"_s);
    // Choosing 17 labels the cycle button "15分钟" and drops the popover. The next contract is then
    // fetched at 17 with the cycle button still selected.
    chooseCycle(*p.container, 17);
    EXPECT_EQ(p.menu().cycleSelectBtn->text(), u"15分钟"_s);
    EXPECT_EQ(p.futuresCycle(), 17u);
    EXPECT_EQ(p.container->subMenuPopOverVC(), nullptr) << "closed and dropped";
    p.doubles.log.clear();
    p.show(u"IC2412"_s, u"UIFF"_s);
    EXPECT_EQ(p.klineRequests(), QStringList{u"kline requestData IC2412 UIFF 17"_s});
    EXPECT_EQ(p.selectedItem(), p.menu().cycleSelectBtn.data());
}

TEST(GuZhiQiHuoPageContainerController, F8StepsTheFuturesCycleInOrder)
{
    // Stored cycle mapped to the cycle F8 moves to: 17 to 18, 19 to 5, and 5 to 11. The A-share
    // store must stay at 5 in each step.
    const std::pair<quint64, quint64> steps[] = {{17, 18}, {19, 5}, {5, 11}};
    for (const auto& [stored, next] : steps) {
        SCOPED_TRACE(stored);
        FuturesPage p;
        p.show(u"IF2412"_s, u"UIFF"_s);
        p.cycles.setCurrentKLineCycleTypeGuZhiQiHuo(stored);
        p.doubles.log.clear();
        p.container->switchKLineCycle();
        EXPECT_EQ(p.futuresCycle(), next);
        EXPECT_EQ(p.cycles.currentKLineCycleTypeSingleStock(), 5u);
        // The selected item is whichever button the container maps the new cycle to, and one
        // K-line fetch at that cycle follows.
        EXPECT_EQ(p.selectedItem(), p.container->buttonOfCycle(next));
        EXPECT_EQ(p.klineRequests(), QStringList{u"kline requestData IF2412 UIFF %1"_s.arg(next)});
    }
}

// While the cycle popover is open, F8 is ignored: the cycle stays 5, intraday stays selected and
// no call is made.
TEST(GuZhiQiHuoPageContainerController, F8WithTheCycleMenuOpenDoesNothing)
{
    FuturesPage p;
    p.show(u"IF2412"_s, u"UIFF"_s);
    p.menu().subMenuBtn->click();
    ASSERT_NE(p.container->subMenuPopOverVC(), nullptr);
    p.doubles.log.clear();
    p.container->switchKLineCycle();
    EXPECT_EQ(p.futuresCycle(), 5u);
    EXPECT_EQ(p.selectedItem(), p.menu().fenshiBtn.data());
    EXPECT_TRUE(p.doubles.log.isEmpty());
}

TEST(GuZhiQiHuoPageContainerController, QuickKeysShowTheirCycles)
{
    // Key "36" selects the day-K item and key "30" the cycle button. On a page with no contract,
    // "30" also labels the button "年K" and stores 14.
    const std::pair<const char*, Item> keys[] = {{"36", &FamilyMenuOutlets::riKBtn},
                                                 {"30", &FamilyMenuOutlets::cycleSelectBtn}};
    for (const auto& [key, item] : keys) {
        FuturesPage p;
        p.show(u"IF2412"_s, u"UIFF"_s);
        p.container->quickKeyFromSuper(QString::fromLatin1(key));
        EXPECT_EQ(p.selectedItem(), (p.menu().*item).data()) << key;
    }
    FuturesPage year;
    year.container->quickKeyFromSuper(u"30"_s);
    EXPECT_EQ(year.menu().cycleSelectBtn->text(), u"年K"_s);
    EXPECT_EQ(year.futuresCycle(), 14u);
}

// ---- Ex-rights, F9 and F10

TEST(GuZhiQiHuoPageContainerController, TheKLineBarNeverShowsTheExRightsControlAndItsIndicatorsTakeThePlace)
{
    // The ex-rights control is forced visible and the bar relaid out, so the indicator switch
    // starts to its right. That makes the later equal x a real move.
    FuturesPage p;
    p.show(u"IF2412"_s, u"UIFF"_s);
    SegmentedControl* exRights = p.kBar().ex_rightSegment();
    const int exRightsX = exRights->x();
    exRights->show();
    p.kBar().relayoutButtons();
    ASSERT_GT(p.kBar().indexSegment()->x(), exRightsX) << "as a new bar stands";

    // Every mode press and every contract switch must hide the ex-rights control again and put the
    // indicator switch at its old x.
    for (Item item : {&FamilyMenuOutlets::riKBtn, &FamilyMenuOutlets::thirtyMinute, &FamilyMenuOutlets::fenshiBtn,
                      &FamilyMenuOutlets::sixtyMinute}) {
        p.press(item);
        EXPECT_TRUE(exRights->isHidden());
        EXPECT_EQ(p.kBar().indexSegment()->x(), exRightsX) << "the indicator switch sits in its place";
    }
    for (const QString& contract : {u"IH2412"_s, u"IC2412"_s}) {
        p.show(contract, u"UIFF"_s);
        EXPECT_TRUE(exRights->isHidden()) << contract.toStdString();
        EXPECT_EQ(p.kBar().indexSegment()->x(), exRightsX);
    }
    // The K-line state bar lives inside the state strip outlet.
    EXPECT_EQ(p.kBar().view()->parentWidget(), p.outlets().fenShiKLineStateControlView.data());
}

TEST(GuZhiQiHuoPageContainerController, F9F10AndTheExRightsShortcutsChangeNothing)
{
    FuturesPage p;
    p.show(u"IF2412"_s, u"UIFF"_s);
    p.press(&FamilyMenuOutlets::riKBtn);
    family_page::expectExRightsShortcutsF9AndF10ChangeNothing(p);
    // F9, F10 and the ex-rights shortcuts run through the shared helper. Neither the double nor
    // the outlet for a web view ever exists.
    EXPECT_EQ(p.doubles.webView, nullptr) << "no web view is ever made";
    EXPECT_EQ(p.outlets().viewForWebView, nullptr);
}

// ---- Statistics table

TEST(GuZhiQiHuoPageContainerController, TheStatisticsTableMovesTheSeamBy152AroundATopSlotOf214)
{
    using family_page::StatisticsClicks;
    // Exactly 214 counts as collapsed; only a collapse scrolls the ticks.
    for (const StatisticsClicks& c : {StatisticsClicks{214, 366, "点击收起面板", "点击查看更多数据", 0, 1},
                                      StatisticsClicks{215, 63, "点击查看更多数据", "点击收起面板", 1, 1}})
        family_page::expectStatisticsClicksMoveTheSeamAndBack<FuturesPage>(c);
}

TEST(GuZhiQiHuoPageContainerController, AStatisticsClickBeforeTheCompletionChangesNothing)
{
    FuturesPage p;
    family_page::expectAClickBeforeTheCompletionChangesNothing(p);
}

TEST(GuZhiQiHuoPageContainerController, AClickOnTheRealPanelsStatisticsAreaExpandsIt)
{
    FuturesPage p;
    const auto program = p.programContainer();
    GuZhiQiHuoPageContainerController& real = *program;
    real.view()->show();
    QWidget* statistics = real.topPanel()->statisticsTable();
    auto* panel = dynamic_cast<GuZhiQiHuoRightTopViewController*>(real.topPanel());
    ASSERT_TRUE(statistics && panel);
    // Clicking the centre of the first value cell in row 0 expands the slot from 214 to 366. It
    // swaps the tooltip and posts a focus change named after the top panel's class.
    QLabel* value = panel->stateCell(0, GuZhiQiHuoRightTopModel::FirstValue);
    ASSERT_NE(value, nullptr);
    QTest::mouseClick(value, Qt::LeftButton, {}, value->rect().center());
    EXPECT_EQ(real.rightColumnHolder()->rightTopView()->height(), 366);
    EXPECT_EQ(statistics->toolTip(), u"点击收起面板"_s);
    EXPECT_EQ(p.spy.lastObject(AppNotification::FocusDidChangedBetweenViews).toString(),
              u"GuZhiQiHuoRightTopViewController"_s);
}

// ---- Bottom pane

TEST(GuZhiQiHuoPageContainerController, TheBottomPaneShowsNewsOnlyAndTheNewsListItsLeftTable)
{
    FuturesPage p;
    // A page update hides the related-quotes button even after it was shown by hand.
    EXPECT_TRUE(p.bar().guanLianBaoJiaBtn()->isHidden());
    p.bar().guanLianBaoJiaBtn()->show();
    p.show(u"IF2412"_s, u"UIFF"_s);
    EXPECT_TRUE(p.bar().guanLianBaoJiaBtn()->isHidden()) << "a page update hides it again";
    EXPECT_FALSE(p.doubles.news->view()->isHidden());
    EXPECT_EQ(p.doubles.related, nullptr) << "no related quotes are made";
}

TEST(GuZhiQiHuoPageContainerController, TheNewsButtonOpensAClosedPaneAndSelectsItself)
{
    FuturesPage p;
    p.show(u"IF2412"_s, u"UIFF"_s);
    // The control button closes the pane to height 0, and a closed pane leaves the news button
    // unselected.
    p.bar().ziXunControlBtn()->click();
    ASSERT_EQ(p.frames().bottomPane.height(), 0);
    EXPECT_FALSE(p.bar().xinWenZiXunBtn()->isSelected()) << "a closed pane selects nothing";
    p.doubles.log.clear();

    // Reopening restores a height of 147 and selects the button without a new request, since the
    // news from the last update are kept.
    p.bar().xinWenZiXunBtn()->click();
    EXPECT_EQ(p.frames().bottomPane.height(), 147);
    EXPECT_TRUE(p.bar().xinWenZiXunBtn()->isSelected());
    EXPECT_TRUE(p.doubles.log.isEmpty()) << "the news of the last page update stay";

    const PageContainerPaneFrames open = p.frames();
    // A second click on an open pane changes no frame and no selection.
    p.bar().xinWenZiXunBtn()->click();
    EXPECT_EQ(p.frames(), open);
    EXPECT_TRUE(p.bar().xinWenZiXunBtn()->isSelected());
    EXPECT_TRUE(p.doubles.log.isEmpty());
}

TEST(GuZhiQiHuoPageContainerController, TheNewsListIsRequestedOnEveryUpdateWithThePaneOpenOrClosed)
{
    FuturesPage p;
    // The pane is closed before the update, yet the news table is still requested.
    p.bar().ziXunControlBtn()->click();
    p.show(u"IF2412"_s, u"UIFF"_s);
    EXPECT_TRUE(p.doubles.log.contains(u"news requestForNewsTable IF2412 UIFF"_s));
}

namespace {

// A class of its own, so that no other test has asked for its news tree in this process.
class NewsTreeFuturesContainer : public GuZhiQiHuoPageContainerController
{
    Q_OBJECT

public:
    using GuZhiQiHuoPageContainerController::GuZhiQiHuoPageContainerController;
};

} // namespace

// Two containers show three contracts each. The tree is requested once, before anything else,
// while the table is requested 2 × 3 = 6 times.
TEST(GuZhiQiHuoPageContainerController, TheNewsTreeIsRequestedOnceHoweverManyContractsAreShown)
{
    FuturesPage p;
    QStringList newsCalls;
    for (int container = 0; container < 2; ++container) {
        p.doubles.log.clear();
        NewsTreeFuturesContainer futures(p.parts(), nullptr, &p.center);
        futures.view()->show();
        for (const QString& contract : {u"IF2412"_s, u"IH2412"_s, u"IC2412"_s}) {
            // setParams followed by updatePageControllerView is the contract-switch path the
            // fixture's show() wraps for its own container.
            futures.setParams(QVariantMap{{u"StockCode"_s, contract}, {u"Market"_s, u"UIFF"_s}});
            futures.updatePageControllerView();
        }
        newsCalls += p.doubles.log.filter(u"news requestFor"_s);
    }
    EXPECT_EQ(newsCalls.count(u"news requestForNewsTree"_s), 1);
    EXPECT_EQ(newsCalls.first(), u"news requestForNewsTree"_s);
    EXPECT_EQ(newsCalls.filter(u"requestForNewsTable"_s).size(), 6);
}

TEST(GuZhiQiHuoPageContainerController, TheOpenURLBlockGoesToTheNewsListOnly)
{
    FuturesPage p;
    family_page::expectTheOpenURLBlockGoesToTheNewsListOnly(p);
}

// ---- Themes and the registry

TEST(GuZhiQiHuoPageContainerController, BothThemesPaintThePanesWhiteButTheTopBarAndReachTheChartsOnly)
{
    // The shared theme helper checks every pane except the top bar and passes the theme on to the
    // intraday and K-line charts only.
    family_page::expectBothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn<FuturesPage>(
        5, {u"fenshi"_s, u"kline"_s});
}

TEST(GuZhiQiHuoPageContainerController, TheProgramsRegistryMakesTheFuturesContainer)
{
    // The registry must build this container class from its name string.
    family_page::expectTheProgramsRegistryMakes<GuZhiQiHuoPageContainerController>(
        u"GuZhiQiHuoPageContainerController"_s);
}

#include "GuZhiQiHuoPageContainerControllerTest.moc"
