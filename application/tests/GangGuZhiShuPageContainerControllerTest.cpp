/*
 * Checks the HK index page container against the recording doubles of the family page fixture. The
 * checks cover which menu items and outlets exist, and what a page update asks of the charts, the
 * top panel and the major-index list. They also cover how cycles, ex-rights, both side toggles,
 * self stocks, leaving the screen and themes behave. HkIndexPage adds a recording major-index
 * list, so the list's calls land in the same ordered log as those of the charts and the top panel,
 * and most tests compare that log with a list of calls. hkIndexUpdateCalls gives the shared head
 * of that log for a page update.
 */
#include "FamilyPageFixture.h"
#include "GangGuZhiShuTestLayout.h"
#include "RecordingMajorIndexList.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/港股指数/GangGuZhiShuPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuZhiShuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股指数/GangGuZhiShuRightTopViewController.h"
#include "Platform/FrameConversion.h"
#include "Platform/SegmentedControl.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The family page on the HK and major-index container, its test layout and a recording
// major-index list whose lines join the children's log; "closeHistoryFSNotification" posts join
// it too.
struct HkIndexPage : family_page::FamilyPage<GangGuZhiShuPageContainerController>
{
    HkIndexPage()
        : FamilyPage(gangGuZhiShuTestLayout(), GangGuZhiShuPanKouContainerController::TopHeight, true,
                     [](GangGuZhiShuPageContainerController::Parts& parts, RecordingPageChildren& doubles) {
                         // The hook swaps the list factory for one that writes into doubles.log,
                         // which is what lets tests see the list's calls, or their absence, in
                         // order with the other doubles.
                         parts.makeMajorIndexList = [&doubles] {
                             return std::make_unique<RecordingMajorIndexList>(&doubles.log);
                         };
                     })
    {
    }

    // Dereferences the container's K-line state bar without a check, so it relies on the container
    // having made that bar.
    KLineCurveStateControlViewController& kBar() const { return *container->kLineStateControlVC(); }
};

// The calls of a page update of the index up to the chart of the mode: both charts and the top
// panel cancelled and taken off the data service, then the top panel reset and asked again.
QStringList hkIndexUpdateCalls(const QString& stock)
{
    // The stock argument is the code and market joined by one space, as in "HSI UHKI". The calls
    // that follow this head depend on the mode and are appended by each test.
    return {u"fenshi deleteOrder"_s, u"fenshi remove"_s,   u"kline deleteOrder"_s,
            u"kline remove"_s,       u"top deleteOrder"_s, u"top remove"_s,
            u"top deleteOrder"_s,    u"top remove"_s,      u"top clearCacheDataAndReset"_s,
            u"top requestForStateData "_s + stock};
}

} // namespace

// ---- Start-up

TEST(GangGuZhiShuPageContainerController, StartsInTheIntradayModeWithChartsAndTheRightColumnOnly)
{
    HkIndexPage p;
    GangGuZhiShuPageContainerController& c = *p.container;
    EXPECT_TRUE(c.stockCode().isEmpty());
    EXPECT_FALSE(c.stockCode().isNull()) << "the empty text, not a missing one";
    EXPECT_FALSE(c.market().isNull());
    EXPECT_EQ(p.selectedItem(), p.menu().fenshiBtn.data());
    // Items and panes of other family pages are absent on this page, so their pointers are null
    // here and are checked as null.
    EXPECT_EQ(p.menu().geguZiliaoBtn, nullptr);
    EXPECT_EQ(p.menu().zhenGuBtn, nullptr);
    EXPECT_EQ(p.outlets().relativeControlView, nullptr);
    EXPECT_EQ(p.outlets().relativeNewsView, nullptr);
    EXPECT_EQ(p.outlets().viewForWebView, nullptr);
    EXPECT_EQ(c.relativeControlVC(), nullptr);
    EXPECT_EQ(c.relativeNewsVC(), nullptr);
    EXPECT_EQ(c.guanLianBaoJiaVC(), nullptr);
    EXPECT_EQ(c.tickList(), nullptr);
    EXPECT_TRUE(p.service.writes().isEmpty()) << "nothing is asked for without a stock";
    EXPECT_TRUE(p.startLog.filter(u"requestData"_s).isEmpty()) << p.startLog.join(u'\n').toStdString();
    EXPECT_TRUE(p.startLog.filter(u"list "_s).isEmpty()) << "the list is only placed";

    // The intraday chart is the one shown at start, parented to the chart outlet, while the K-line
    // chart already exists but stays hidden.
    EXPECT_EQ(p.doubles.fenshi->parentWidget(), p.outlets().viewForFK.data());
    EXPECT_FALSE(p.doubles.fenshi->isHidden());
    EXPECT_TRUE(p.doubles.kline->isHidden());
    // 311 is the instance id of this page's intraday chart. The next check looks up
    // GangGuZhiShuIntraday in QuoteInstanceIds::Fixed with binary_search, which needs that table
    // kept sorted.
    EXPECT_EQ(p.doubles.fenshi->instanceId, 311);
    EXPECT_TRUE(p.doubles.fenshi->crossLineEnabled && p.doubles.fenshi->showFloatBox);
    EXPECT_TRUE(p.doubles.kline->crossLineEnabled && p.doubles.kline->showFloatBox);
    EXPECT_TRUE(std::ranges::binary_search(QuoteInstanceIds::Fixed, QuoteInstanceIds::GangGuZhiShuIntraday));
    EXPECT_EQ(c.fenShiStateControlVC()->view()->parentWidget(), p.outlets().fenShiKLineStateControlView.data());
    EXPECT_EQ(p.doubles.top->view()->parentWidget(), c.rightColumnHolder()->rightTopView());
    ASSERT_NE(c.zhongYaoZhiShuPanKouBottomVC(), nullptr);
    EXPECT_EQ(c.zhongYaoZhiShuPanKouBottomVC()->view()->parentWidget(), c.rightColumnHolder()->rightBottomView());
    // The delta is positive while the column shows; the right-toggle test shows it becoming -260
    // once the column is hidden.
    EXPECT_EQ(c.rightDeltaX(), 260) << "the width of the column's slot";
    EXPECT_EQ(p.rightToggle(), u"switchright"_s);
    EXPECT_EQ(p.outlets().showAndHideRightBtn->toolTip(), u"收起右侧栏"_s);
    EXPECT_EQ(p.outlets().showAndHideLeftBtn->toolTip(), u"收起左侧栏"_s);

    // The top panel is only placed: no statistics action, no forum page; the K-line bar gets no
    // ex-rights callback.
    p.doubles.top->clickStatistics();
    p.doubles.top->pressForumButton();
    EXPECT_EQ(p.spy.count(AppNotification::FocusDidChangedBetweenViews), 0);
    EXPECT_FALSE(p.doubles.top->openURLBlock);
    EXPECT_EQ(p.webWindowsMade, 0);
    EXPECT_FALSE(p.kBar().ex_rightControlBlock());
}

TEST(GangGuZhiShuPageContainerController, TheMenuHasTheIntradayAndKLineItemsWithTheirCycles)
{
    HkIndexPage p;
    const FamilyMenuOutlets& m = p.menu();
    // All five items can be selected and draw a right border, and only the intraday item draws a
    // left one.
    for (QVButton* item : {m.fenshiBtn.data(), m.riKBtn.data(), m.sixtyMinute.data(), m.thirtyMinute.data(),
                           m.cycleSelectBtn.data()}) {
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_TRUE(item->canBeSelected());
        EXPECT_EQ(item->leftBorder(), item == m.fenshiBtn);
        EXPECT_TRUE(item->rightBorder());
    }
    EXPECT_EQ(m.riKBtn->property("tag").toInt(), 5);
    EXPECT_EQ(m.sixtyMinute->property("tag").toInt(), 19);
    EXPECT_EQ(m.thirtyMinute->property("tag").toInt(), 18);
    // The cycle selector carries one of the tags 11 through 17, not a fixed one.
    const int cycle = m.cycleSelectBtn->property("tag").toInt();
    EXPECT_TRUE(cycle >= 11 && cycle <= 17) << cycle;
}

// The program's container: its layout without the bottom pane, the family's holder and panels.
TEST(GangGuZhiShuPageContainerController, TheProgramsContainerHasTheIndexPanelsAndNoBottomPane)
{
    NotificationCenter center;
    // The container is made by name through the shared registry, so this exercises the real
    // factories rather than the fixture's doubles.
    std::unique_ptr<ViewController> made(
        PageContainerRegistry::shared().create(u"GangGuZhiShuPageContainerController"_s, nullptr, &center));
    auto* c = dynamic_cast<GangGuZhiShuPageContainerController*>(made.get());
    ASSERT_NE(c, nullptr);
    c->view();
    EXPECT_NE(dynamic_cast<GangGuZhiShuPanKouContainerController*>(c->rightColumnHolder()), nullptr);
    EXPECT_NE(dynamic_cast<GangGuZhiShuRightTopViewController*>(c->topPanel()), nullptr);
    EXPECT_STREQ(c->zhongYaoZhiShuPanKouBottomVC()->metaObject()->className(), "GangGuZhiShuRightBottomViewController");
    auto* intraday = dynamic_cast<FenshiGraphView*>(c->fenshiView());
    ASSERT_NE(intraday, nullptr);
    EXPECT_EQ(intraday->instanceId(), 311);
    EXPECT_EQ(c->outlets().relativeNewsView, nullptr);
    EXPECT_EQ(c->outlets().relativeControlView, nullptr);
    EXPECT_EQ(c->menu().geguZiliaoBtn, nullptr);
    const PageContainerPaneFrames frames = c->paneFrames();
    // The frames run bottom-up. The strip starts at y 0 and the chart area starts right on top of
    // it and ends where the top bar begins, which leaves no room for a bottom pane.
    EXPECT_EQ(frames.stateStrip.y(), 0) << "the state strip sits at the bottom";
    EXPECT_EQ(frames.chartArea.y(), frames.stateStrip.height());
    EXPECT_EQ(frames.chartArea.y() + frames.chartArea.height(), frames.topBar.y());
}

// ---- Page update

TEST(GangGuZhiShuPageContainerController, APageUpdateReloadsTheChartOfTheModeAndTheTopPanelButNotTheList)
{
    struct Case
    {
        bool kLineMode;
        QStringList chartCalls;
    };
    // In intraday mode only the intraday chart is cancelled and asked again. In K-line mode the
    // page posts closeHistoryFSNotification, then asks for bars with the stored cycle and places
    // the order.
    const Case cases[] = {
        {false, {u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"fenshi requestData HSI UHKI"_s}},
        {true, {u"post closeHistoryFSNotification"_s, u"kline requestData HSI UHKI 17"_s, u"kline order"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kLineMode);
        HkIndexPage p;
        // Each case uses a fresh page so the logs do not mix. The HK index store holds 17 and the
        // single-stock store 12, so a K-line request with 17 shows that the page reads its own
        // store.
        p.cycles.setCycle(EnvironmentVariablesManager::HongKongZhiShu, 17);
        p.cycles.setCycle(EnvironmentVariablesManager::SingleStock, 12);
        if (c.kLineMode)
            p.container->setSelectedItem(p.menu().cycleSelectBtn);
        p.show(u"HSI"_s, u"UHKI"_s);
        QStringList expected = hkIndexUpdateCalls(u"HSI UHKI"_s);
        // Every update in both modes ends with the top panel refreshing its self-stock button.
        expected << c.chartCalls << u"top changeUpdateSelfStockButtonState"_s;
        EXPECT_EQ(p.doubles.log, expected);
    }
}

TEST(GangGuZhiShuPageContainerController, APageUpdateWithoutAMarketChangesNothing)
{
    HkIndexPage p;
    p.show(u"HSI"_s, u"UHKI"_s);
    p.doubles.log.clear();
    p.spy.clear();
    // An empty market and a null market both count as missing: the page stays on HSI, calls no
    // double and posts nothing.
    for (const QString& market : {u""_s, QString()}) {
        p.show(u"DJI"_s, market);
        EXPECT_TRUE(p.doubles.log.isEmpty()) << p.doubles.log.join(u'\n').toStdString();
        EXPECT_TRUE(p.spy.names().isEmpty());
    }
}

TEST(GangGuZhiShuPageContainerController, ACycleChosenForAHongKongIndexStaysForTheNextOverseasIndex)
{
    HkIndexPage p;
    p.show(u"HSI"_s, u"UHKI"_s);
    // The day K-line item first, then item 2 of the sub-menu, which stores 17 in the HK index
    // store and labels the selector 15分钟.
    p.menu().riKBtn->click();
    p.container->subMenuClick(p.menu().subMenuBtn);
    p.container->callBackWhenItemSelected(2);
    EXPECT_EQ(p.cycles.cycle(EnvironmentVariablesManager::HongKongZhiShu), 17u);
    EXPECT_EQ(p.menu().cycleSelectBtn->text(), u"15分钟"_s);

    p.doubles.log.clear();
    // DJI is an overseas index, yet it is asked for with the same 17 and keeps the selector
    // chosen, so one store serves both markets.
    p.show(u"DJI"_s, u"UFII"_s);
    EXPECT_TRUE(p.doubles.log.contains(u"kline requestData DJI UFII 17"_s)) << p.doubles.log.join(u'\n').toStdString();
    EXPECT_EQ(p.selectedItem(), p.menu().cycleSelectBtn.data());
    EXPECT_EQ(p.cycles.cycle(EnvironmentVariablesManager::SingleStock), 5u) << "the A-share store is not this page's";
}

TEST(GangGuZhiShuPageContainerController, SwitchKLineCycleGoesRoundTheCyclesOfTheSharedStore)
{
    struct Case
    {
        quint64 stored;
        quint64 next;
        QPointer<QVButton> FamilyMenuOutlets::*shown;
    };
    // Each case seeds the HK store and steps once. 19 goes to 5 and selects the day item, while 5
    // goes to 11 and 14 goes to 15 on the cycle selector. In each case the K-line is asked again
    // with the new cycle.
    for (const Case c : {Case{19, 5, &FamilyMenuOutlets::riKBtn}, Case{5, 11, &FamilyMenuOutlets::cycleSelectBtn},
                         Case{14, 15, &FamilyMenuOutlets::cycleSelectBtn}}) {
        SCOPED_TRACE(c.stored);
        HkIndexPage p;
        p.show(u"IXIC"_s, u"UFII"_s);
        p.cycles.setCycle(EnvironmentVariablesManager::HongKongZhiShu, c.stored);
        p.doubles.log.clear();
        p.container->switchKLineCycle();
        EXPECT_EQ(p.cycles.cycle(EnvironmentVariablesManager::HongKongZhiShu), c.next);
        EXPECT_EQ(p.selectedItem(), (p.menu().*c.shown).data());
        EXPECT_TRUE(p.doubles.log.contains(u"kline requestData IXIC UFII "_s + QString::number(c.next)));
    }
}

// ---- Ex-rights

TEST(GangGuZhiShuPageContainerController, TheExRightsControlNeverShowsAndTheIndicatorSwitchTakesItsPlace)
{
    HkIndexPage p;
    p.show(u"HSI"_s, u"UHKI"_s);
    SegmentedControl* exRights = p.kBar().ex_rightSegment();
    // Moving among the day, intraday and sixty-minute modes must leave the ex-rights control
    // hidden after each click.
    for (QPointer<QVButton> FamilyMenuOutlets::*item :
         {&FamilyMenuOutlets::riKBtn, &FamilyMenuOutlets::fenshiBtn, &FamilyMenuOutlets::sixtyMinute}) {
        (p.menu().*item)->click();
        EXPECT_TRUE(exRights->isHidden()) << (p.menu().*item)->text().toStdString();
    }
    p.show(u"SPX"_s, u"UFII"_s);
    EXPECT_TRUE(exRights->isHidden()) << "a page update in a K-line mode";
    // With the control hidden, the indicator switch takes over its x position.
    EXPECT_EQ(p.kBar().indexSegment()->x(), exRights->x()) << "the indicator switch in the control's place";
}

TEST(GangGuZhiShuPageContainerController, TheExRightsShortcutsF9AndF10LeaveThePageUnchanged)
{
    HkIndexPage p;
    p.show(u"HSI"_s, u"UHKI"_s);
    p.menu().riKBtn->click();
    const QString title = p.kBar().getEx_rightTitle();
    // The shared helper presses F9 and F10 and checks the page; the ex-rights title is compared
    // around it as a further check for this page.
    family_page::expectExRightsShortcutsF9AndF10ChangeNothing(p);
    EXPECT_EQ(p.kBar().getEx_rightTitle(), title);
}

// ---- Right column

TEST(GangGuZhiShuPageContainerController, TheRightToggleMovesFourFramesOnceAnAnimationHasEnded)
{
    HkIndexPage p;
    const PageContainerPaneFrames start = p.frames();
    // One press hides the column. The chart area, top bar and state strip each widen by 260 and
    // the column moves 260 to the right, giving a strip 1000 wide, while the delta turns to -260
    // and the animation flag is set.
    p.outlets().showAndHideRightBtn->click();
    const PageContainerPaneFrames hidden = p.frames();
    EXPECT_EQ(hidden.chartArea, start.chartArea.adjusted(0, 0, 260, 0));
    EXPECT_EQ(hidden.topBar, start.topBar.adjusted(0, 0, 260, 0));
    EXPECT_EQ(hidden.stateStrip, start.stateStrip.adjusted(0, 0, 260, 0)) << "the state strip widens by itself";
    EXPECT_EQ(hidden.rightColumn, start.rightColumn.translated(260, 0));
    EXPECT_EQ(hidden.stateStrip.width(), 1000);
    EXPECT_EQ(p.rightToggle(), u"switchleft"_s);
    EXPECT_EQ(p.container->rightDeltaX(), -260);
    EXPECT_TRUE(p.container->isDuringAnimation());

    // A second press while the animation flag is up is ignored: the frames and the icon stay as
    // they were.
    p.outlets().showAndHideRightBtn->click();
    EXPECT_EQ(p.frames(), hidden) << "pressed during the animation";
    EXPECT_EQ(p.rightToggle(), u"switchleft"_s);

    // Running the main queue lets the animation finish and clears the flag, after which the toggle
    // works again and restores every frame.
    HkIndexPage::runMainQueue();
    EXPECT_FALSE(p.container->isDuringAnimation());
    p.outlets().showAndHideRightBtn->click();
    EXPECT_EQ(p.frames(), start);
    EXPECT_EQ(p.rightToggle(), u"switchright"_s);
    EXPECT_EQ(p.outlets().showAndHideRightBtn->toolTip(), u"收起右侧栏"_s);
    EXPECT_EQ(p.container->rightDeltaX(), 260);
}

TEST(GangGuZhiShuPageContainerController, TheLeftToggleAsksTheHostAndTheStripsMoveAsOnTheASharePage)
{
    HkIndexPage p;
    // The left toggle only posts a request to the host. The icon changes when the host calls back
    // through leftViewHiddenChange, which the test calls by hand.
    p.outlets().showAndHideLeftBtn->click();
    EXPECT_EQ(p.spy.count(AppNotification::GeGuViewControllerLeftViewStateChange), 1);
    p.container->leftViewHiddenChange();
    EXPECT_EQ(FamilyPageContainerController::toggleImage(p.outlets().showAndHideLeftBtn), u"switchright"_s);

    const PageContainerPaneFrames start = p.frames();
    // A K-line mode hides the title strip and gives its 22 points to the chart slot; going back to
    // intraday restores the starting frames exactly.
    p.menu().riKBtn->click();
    EXPECT_TRUE(p.frames().titleStripHidden);
    EXPECT_EQ(p.frames().chartSlot.height(), start.chartSlot.height() + 22);
    p.menu().fenshiBtn->click();
    EXPECT_EQ(p.frames(), start);
}

// ---- Self stocks, title data, leaving the screen and themes

TEST(GangGuZhiShuPageContainerController, TheSelfStockListAndTheOpenURLBlockReachOnlyWhatThePageHas)
{
    HkIndexPage p;
    p.show(u"HSI"_s, u"UHKI"_s);
    p.doubles.log.clear();
    // A self-stock update reaches only the top panel's button; the log shows no other double
    // touched.
    p.container->actionForSelfStockUpdate();
    EXPECT_EQ(p.doubles.log, QStringList{u"top changeUpdateSelfStockButtonState"_s});
    // The block is stored and returned, and the page makes no news list for it to reach.
    p.container->setMyOpenURLBlock([](const QString&) {});
    EXPECT_TRUE(p.container->myOpenURLBlock()) << "kept as the host gave it";
    EXPECT_EQ(p.container->relativeNewsVC(), nullptr) << "no news list is made for it";
}

TEST(GangGuZhiShuPageContainerController, LeavingTheScreenCancelsAndUnregistersBothChartsThenTheTopPanel)
{
    HkIndexPage p;
    p.show(u"HSI"_s, u"UHKI"_s);
    p.doubles.log.clear();
    // Hiding the view runs the leave-screen path. Each chart is cancelled and then unregistered,
    // intraday before K-line, with the top panel last, and the list appears nowhere in the log.
    p.container->view()->hide();
    EXPECT_EQ(p.doubles.log, QStringList({u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"kline deleteOrder"_s,
                                          u"kline remove"_s, u"top deleteOrder"_s, u"top remove"_s}));
}

TEST(GangGuZhiShuPageContainerController, BothThemesPaintThePanesWhiteAndReachThePanelTheChartsAndTheList)
{
    // The chart area, the state strip and the right column; the list after the panel and the charts.
    family_page::expectBothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn<HkIndexPage>(
        3, {u"top"_s, u"fenshi"_s, u"kline"_s, u"list"_s});
}
