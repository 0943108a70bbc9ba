/*
 * Unit tests for FundPageContainerController on the FamilyPage fixture. Its child doubles write
 * each call they receive into doubles.log as text, a spy records posted notifications, and fake
 * services stand in for data, cycles and endpoints. Most tests build a FundPage, optionally call
 * show(code, market) to set the params and update the page, act through buttons or container
 * methods, and then compare the log, the spy or the pane frames from frames(). Several checks are
 * shared templates in family_page that run for other family pages too.
 */
#include "AGuTestLayout.h"
#include "FamilyPageFixture.h"
#include "FundTestLayout.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVEventControlBaseView.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/基金/FundPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/沪深/AGuPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightCustomViewController.h"
#include "Platform/FrameConversion.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The family page on the fund container and its test layout, the holder's top slot as the
// program has it unless a test says otherwise; "closeHistoryFSNotification" posts and forum
// addresses join the children's log.
struct FundPage : family_page::FamilyPage<FundPageContainerController>
{
    explicit FundPage(int holderTopHeight = RightCustomViewController::TopHeight)
        : FamilyPage(fundTestLayout(), holderTopHeight, true)
    {
    }
};

// Keeps matching lines in their order; an empty prefix keeps every line, because
// QString::startsWith returns true for empty text.
QStringList linesStartingWith(const QStringList& log, const QString& prefix)
{
    QStringList kept;
    for (const QString& line : log)
        if (line.startsWith(prefix))
            kept.append(line);
    return kept;
}

} // namespace

// ---- Children

TEST(FundPageContainerController, StartsInTheIntradayModeWithoutAStockAndRequestsNothing)
{
    FundPage p;
    // No params have been set yet, so the code and the market are empty.
    EXPECT_TRUE(p.container->stockCode().isEmpty());
    EXPECT_FALSE(p.container->stockCode().isNull()) << "the empty text, not a missing one";
    EXPECT_TRUE(p.container->market().isEmpty());
    EXPECT_FALSE(p.container->market().isNull());
    EXPECT_TRUE(p.menu().fenshiBtn->isSelected());
    for (QVButton* other : {p.menu().riKBtn.data(), p.menu().sixtyMinute.data(), p.menu().thirtyMinute.data(),
                            p.menu().cycleSelectBtn.data(), p.menu().geguZiliaoBtn.data()})
        EXPECT_FALSE(other->isSelected()) << other->text().toStdString();
    EXPECT_EQ(p.menu().zhenGuBtn, nullptr) << "the fund page has no diagnosis";
    // No intraday request is logged before a stock is given.
    EXPECT_TRUE(linesStartingWith(p.startLog, u"fenshi requestData"_s).isEmpty()) << p.startLog.join(u'\n').toStdString();
    EXPECT_TRUE(p.service.writes().isEmpty());
    EXPECT_EQ(p.doubles.fenshi->parentWidget(), p.outlets().viewForFK.data()) << "the intraday chart is placed";
    EXPECT_FALSE(p.doubles.fenshi->isHidden());
    EXPECT_TRUE(p.doubles.kline->isHidden());
    EXPECT_EQ(p.container->fenShiStateControlVC()->view()->parentWidget(),
              p.outlets().fenShiKLineStateControlView.data());
    // The news pane's right view is hidden exactly once while the container is built; the rebuild
    // test below counts on this.
    EXPECT_EQ(p.startLog.count(u"news hideRightView"_s), 1);
    EXPECT_EQ(p.doubles.top->view()->parentWidget(), p.container->rightColumnHolder()->rightTopView());
    EXPECT_EQ(p.doubles.ticks->view()->parentWidget(), p.container->rightColumnHolder()->rightBottomView());
    EXPECT_EQ(p.doubles.top->statisticsTable()->toolTip(), u"点击查看更多数据"_s);
    EXPECT_EQ(p.rightToggle(), u"switchright"_s);
    EXPECT_EQ(p.outlets().showAndHideRightBtn->toolTip(), u"收起右侧栏"_s);
    EXPECT_EQ(p.outlets().showAndHideLeftBtn->toolTip(), u"收起左侧栏"_s);
    // This 260 is the width every centre pane gains when the column is hidden, and the column's
    // shift, in the hiding test below.
    EXPECT_EQ(p.container->rightDeltaX(), 260) << "the width of the column's slot";
    auto* webHolder = qobject_cast<QVEventControlBaseView*>(p.outlets().viewForWebView);
    ASSERT_NE(webHolder, nullptr);
    EXPECT_TRUE(webHolder->interdictAllEvent()) << "the web page's wheel events stop there";
}

TEST(FundPageContainerController, TheToolbarItemsAreStyledSelectableAndPlacedOnTheBar)
{
    FundPage p;
    const FamilyMenuOutlets& m = p.menu();
    for (QVButton* item : {m.fenshiBtn.data(), m.riKBtn.data(), m.sixtyMinute.data(), m.thirtyMinute.data(),
                           m.cycleSelectBtn.data(), m.geguZiliaoBtn.data()}) {
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_TRUE(item->canBeSelected());
        // Only the first item of each group, intraday and company profile, draws a left border.
        EXPECT_EQ(item->leftBorder(), item == m.fenshiBtn || item == m.geguZiliaoBtn);
        EXPECT_TRUE(item->rightBorder());
        const QRectF frame = FrameConversion::frame(item);
        // Both ranges allow only whole-pixel frames: y within 0 to 1 and height within 25 to 26.
        EXPECT_NEAR(frame.y(), 0.5, 0.5) << "whole pixels";
        EXPECT_NEAR(frame.height(), 25.5, 0.5);
    }
    EXPECT_EQ(m.riKBtn->property("tag").toInt(), 5);
    EXPECT_EQ(m.sixtyMinute->property("tag").toInt(), 19);
    EXPECT_EQ(m.thirtyMinute->property("tag").toInt(), 18);
    // The cycle button's tag is not fixed, so only its range is checked.
    const int cycle = m.cycleSelectBtn->property("tag").toInt();
    EXPECT_TRUE(cycle >= 11 && cycle <= 17) << cycle;
    // Selecting one item clears the previous selection.
    p.container->setSelectedItem(m.thirtyMinute);
    EXPECT_TRUE(m.thirtyMinute->isSelected());
    EXPECT_FALSE(m.fenshiBtn->isSelected());
}

TEST(FundPageContainerController, TheChartsKeepTheFundsIdsAndTheCrosshairAndBox)
{
    FundPage p;
    EXPECT_EQ(p.doubles.fenshi->instanceId, 311);
    EXPECT_TRUE(p.doubles.fenshi->crossLineEnabled && p.doubles.fenshi->showFloatBox);
    EXPECT_TRUE(p.doubles.kline->crossLineEnabled && p.doubles.kline->showFloatBox);
    // binary_search needs QuoteInstanceIds::Fixed to be sorted; both fund ids must be in it.
    EXPECT_TRUE(std::ranges::binary_search(QuoteInstanceIds::Fixed, QuoteInstanceIds::FundIntraday));
    EXPECT_TRUE(std::ranges::binary_search(QuoteInstanceIds::Fixed, QuoteInstanceIds::FundIntradaySnapshot));
    EXPECT_EQ(QuoteInstanceIds::FundIntradaySnapshot, 622);

    // The program's charts: the intraday chart under 311, the candlestick chart under its 1045.
    FundPageContainerController real(FundPageContainerController::Parts{{}, {&p.service, &p.cycles, &p.endpoints},
                                                                        fundTestLayout()},
                                     nullptr, &p.center);
    // Called only so that the container builds its real charts before they are read.
    real.view();
    // dynamic_cast checks that the real chart types are made, not doubles.
    auto* intraday = dynamic_cast<FenshiGraphView*>(real.fenshiView());
    auto* candles = dynamic_cast<KlineGraphView*>(real.klineView());
    ASSERT_NE(intraday, nullptr);
    ASSERT_NE(candles, nullptr);
    EXPECT_EQ(intraday->instanceId(), 311);
    EXPECT_EQ(candles->instanceId(), 1045);
}

TEST(FundPageContainerController, BuildingTheViewsAgainMakesNoChildTwice)
{
    FundPage p;
    FundPageContainerController& c = *p.container;
    // The pointers are stored as const void* so that children of different types compare in one
    // vector.
    const std::vector<const void*> before{c.fenShiTitleView(),  c.fenshiView(),       c.klineView(),
                                          c.fenShiStateControlVC(), c.kLineStateControlVC(), c.relativeControlVC(),
                                          c.relativeNewsVC(),   c.rightColumnHolder(), c.topPanel(),
                                          c.tickList()};
    const std::vector<const void*> doubles{p.doubles.header, p.doubles.fenshi, p.doubles.news, p.doubles.top,
                                           p.doubles.ticks};
    // The statistics panel is expanded first, so that a rebuilt top panel would show up as a reset
    // tool tip.
    p.doubles.top->clickStatistics();
    // Lets queued main-thread work finish before the rebuild.
    FundPage::runMainQueue();
    c.initAllView();
    EXPECT_EQ(p.doubles.top->statisticsTable()->toolTip(), u"点击收起面板"_s) << "the expanded panel keeps its tool tip";
    const std::vector<const void*> after{c.fenShiTitleView(),  c.fenshiView(),       c.klineView(),
                                         c.fenShiStateControlVC(), c.kLineStateControlVC(), c.relativeControlVC(),
                                         c.relativeNewsVC(),   c.rightColumnHolder(), c.topPanel(),
                                         c.tickList()};
    EXPECT_EQ(after, before);
    EXPECT_EQ(std::vector<const void*>({p.doubles.header, p.doubles.fenshi, p.doubles.news, p.doubles.top,
                                        p.doubles.ticks}),
              doubles)
        << "no maker ran again";
    // The count is zero here, so the rebuild did not hide the news pane's right view again.
    EXPECT_EQ(p.doubles.log.count(u"news hideRightView"_s), 0);
    // The related-quotes controller is never made for funds.
    EXPECT_EQ(c.guanLianBaoJiaVC(), nullptr);
}

TEST(FundPageContainerController, TheRelatedQuotesTabIsNeverVisible)
{
    FundPage p;
    EXPECT_TRUE(p.bar().guanLianBaoJiaBtn()->isHidden());
    p.show(u"510050"_s, u"USHJ"_s);
    EXPECT_TRUE(p.bar().guanLianBaoJiaBtn()->isHidden()) << "a page update leaves it hidden";
    p.bar().xinWenZiXunBtn()->click();
    // Even after the news tab is chosen and the views are rebuilt, the tab stays hidden and its
    // controller unmade.
    p.container->initAllView();
    EXPECT_TRUE(p.bar().guanLianBaoJiaBtn()->isHidden());
    EXPECT_EQ(p.container->guanLianBaoJiaVC(), nullptr);
}

TEST(FundPageContainerController, APageUpdateRequestsThePanelsAndTheChartOfTheModeForTheFund)
{
    struct Case
    {
        bool kLineMode;
        QStringList chartCalls;
    };
    // The intraday mode clears its order and removes data before requesting. The day mode first
    // posts the close notification, requests with the fund cycle 16, then orders.
    const Case cases[] = {
        {false, {u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"fenshi requestData 510050 USHJ"_s}},
        {true, {u"post closeHistoryFSNotification"_s, u"kline requestData 510050 USHJ 16"_s, u"kline order"_s}},
    };
    for (const Case& c : cases) {
        FundPage p;
        p.cycles.setCycle(EnvironmentVariablesManager::JiJin, 16);
        // The single-stock cycle 12 is a decoy: the expected "16" in the request proves that the
        // fund cycle is read.
        p.cycles.setCycle(EnvironmentVariablesManager::SingleStock, 12);
        if (c.kLineMode)
            p.container->setSelectedItem(p.menu().riKBtn);
        p.show(u"510050"_s, u"USHJ"_s);
        QStringList expected = family_page::updateCalls(u"510050 USHJ"_s);
        expected << c.chartCalls << u"top changeUpdateSelfStockButtonState"_s;
        // News lines are split off and only the last one is checked; the rest of the log must
        // match exactly.
        const QStringList news = linesStartingWith(p.doubles.log, u"news "_s);
        const QStringList log = family_page::without(p.doubles.log, u"news "_s);
        EXPECT_EQ(log, expected) << c.kLineMode;
        EXPECT_EQ(news.constLast(), u"news requestForNewsTable 510050 USHJ"_s);
        EXPECT_TRUE(p.doubles.top->updateSelfStockBtn()->isEnabled());
    }
}

TEST(FundPageContainerController, TheShownFundsTitleDataReachesTheHeaderAndTheKLine)
{
    FundPage p;
    p.show(u"510050"_s, u"USHJ"_s);
    const QVariantList identity{u"上证50ETF"_s, u"510050"_s, u"FundStock"_s};
    const QVariantList prices{2.39, -0.028, -1.16, 2.418};
    // The payload is the identity list followed by the price list; the market comes from the last
    // show, not from the payload.
    p.container->updateFenShiKLineTitle(
        {QString(AppNotification::fkTitleViewDataShouldUpdateNotification), QVariantList{identity, prices}});
    EXPECT_EQ(p.doubles.kline->titleDataArray, identity);
    EXPECT_EQ(p.doubles.header->identity, identity);
    EXPECT_EQ(p.doubles.header->prices, prices);
    EXPECT_EQ(p.doubles.header->market, u"USHJ"_s);
}

// ---- Callbacks

TEST(FundPageContainerController, TheOpenURLBlockGoesToTheNewsListOnly)
{
    FundPage p;
    family_page::expectTheOpenURLBlockGoesToTheNewsListOnly(p);
}

TEST(FundPageContainerController, TheForumButtonOpensTheForumPageOfTheFundShownAtTheClick)
{
    FundPage p;
    p.show(u"510050"_s, u"USHJ"_s);
    // Space, '&' and '#' are encoded as %20, %26 and %23, so the code can't end the query or start
    // a fragment; the later show is the one used.
    p.show(u"51 00&50#x"_s, u"USHJ"_s);
    // Clearing the log leaves only what the button press causes.
    p.doubles.log.clear();
    p.doubles.top->pressForumButton();
    EXPECT_EQ(p.doubles.log, QStringList({u"post closeHistoryFSNotification"_s,
                                          u"web "_s + p.http.baseAddress() + u"/group/theory/stock/?code=51%2000%2650%23x"_s}))
        << "the code stays inside the query";
    ASSERT_NE(p.web, nullptr);
    EXPECT_TRUE(p.web->window()->isVisible());
    EXPECT_EQ(p.container->FundWebViewWC(), p.web);

    p.show(u"159915"_s, u"USZJ"_s);
    p.doubles.top->pressForumButton();
    EXPECT_EQ(p.web->requested.constLast(), p.http.baseAddress() + u"/group/theory/stock/?code=159915"_s);
    // The second press loads the new address into the same window.
    EXPECT_EQ(p.webWindowsMade, 1) << "one forum window";
}

TEST(FundPageContainerController, CallbacksAfterTheContainerIsGoneDoNothing)
{
    FundPage p;
    // The callbacks are copied out while the container is alive, so that they can be called after
    // it is gone.
    const PageTopPanel::OpenUrlBlock forum = p.doubles.top->openURLBlock;
    const auto intradayIndicators = p.container->fenShiStateControlVC()->indexControlBlock();
    const auto candleIndicators = p.container->kLineStateControlVC()->indexControlBlock();
    const auto exRights = p.container->kLineStateControlVC()->ex_rightControlBlock();
    ASSERT_TRUE(forum && intradayIndicators && candleIndicators && exRights);
    // Destroying the container must leave the copies harmless: no log lines, notifications or
    // windows follow.
    p.container.reset();
    p.doubles.log.clear();
    p.spy.clear();
    forum(QString());
    intradayIndicators(1, 0);
    candleIndicators(2, 0);
    exRights(0);
    // Both ex-rights values are tried, so that neither branch reaches the destroyed container.
    exRights(1);
    EXPECT_TRUE(p.doubles.log.isEmpty());
    EXPECT_TRUE(p.spy.names().isEmpty());
    EXPECT_EQ(p.webWindowsMade, 0);
}

// ---- Themes and leaving the screen

TEST(FundPageContainerController, BothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn)
{
    // A shared check run for each family page through its fixture type.
    family_page::expectBothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn<FundPage>();
}

TEST(FundPageContainerController, LeavingTheScreenCancelsAndUnregistersBothChartsThenBothPanels)
{
    FundPage p;
    p.show(u"510050"_s, u"USHJ"_s);
    p.doubles.log.clear();
    // Hiding the view alone triggers the cancel and unregister calls in the order
    // family_page::cancelCalls gives.
    p.container->view()->hide();
    EXPECT_EQ(p.doubles.log, family_page::cancelCalls());
}

// ---- Panes

TEST(FundPageContainerController, TheStatisticsTableMovesTheSeamBy76AndBack)
{
    using family_page::StatisticsClicks;
    // The seam moves down by 76, from 359 to 435, when the panel expands, and up by 76, from 360
    // to 284, when it collapses. The tool tips swap each way.
    for (const StatisticsClicks& c : {StatisticsClicks{359, 435, "点击收起面板", "点击查看更多数据", 1, 2},
                                      StatisticsClicks{360, 284, "点击查看更多数据", "点击收起面板", 1, 2}})
        family_page::expectStatisticsClicksMoveTheSeamAndBack<FundPage>(c);
}

TEST(FundPageContainerController, AClickBeforeTheAnimationCompletedChangesNothing)
{
    FundPage p;
    family_page::expectAClickBeforeTheCompletionChangesNothing(p);
}

TEST(FundPageContainerController, HidingTheRightColumnWidensTheCentreAndTheSecondToggleRestoresIt)
{
    FundPage p;
    const PageContainerPaneFrames start = p.frames();
    p.outlets().showAndHideRightBtn->click();
    const PageContainerPaneFrames hidden = p.frames();
    // Each centre pane keeps its left and top edges and widens by the column's 260 pixels.
    for (const auto& [name, before, after] :
         {std::tuple{"chart area", start.chartArea, hidden.chartArea}, std::tuple{"top bar", start.topBar, hidden.topBar},
          std::tuple{"switch bar", start.switchBar, hidden.switchBar},
          std::tuple{"bottom pane", start.bottomPane, hidden.bottomPane}})
        EXPECT_EQ(after, before.adjusted(0, 0, 260, 0)) << name;
    EXPECT_EQ(hidden.stateStrip.width(), hidden.bottomPane.width()) << "the state strip as wide as the news pane";
    EXPECT_EQ(hidden.stateStrip.topLeft(), start.stateStrip.topLeft());
    // The column is not resized; it slides 260 pixels out to the right.
    EXPECT_EQ(hidden.rightColumn, start.rightColumn.translated(260, 0));
    EXPECT_EQ(p.rightToggle(), u"switchleft"_s);
    EXPECT_EQ(p.outlets().showAndHideRightBtn->toolTip(), u"展开右侧栏"_s);
    // The delta's sign flips with the column's state.
    EXPECT_EQ(p.container->rightDeltaX(), -260);
    EXPECT_EQ(p.doubles.log.constLast(), u"header showPriceTitle"_s) << "the intraday title shows prices";

    // Drains queued work from the first toggle before the second, so that the frames compare
    // against a settled layout.
    FundPage::runMainQueue();
    p.outlets().showAndHideRightBtn->click();
    EXPECT_EQ(p.frames(), start);
    EXPECT_EQ(p.rightToggle(), u"switchright"_s);
    EXPECT_EQ(p.outlets().showAndHideRightBtn->toolTip(), u"收起右侧栏"_s);
    EXPECT_EQ(p.container->rightDeltaX(), 260);
    EXPECT_EQ(p.doubles.log.constLast(), u"header showLinesType"_s);
}

TEST(FundPageContainerController, TheLeftToggleAsksTheHostAndFollowsItsLeftPane)
{
    FundPage p;
    p.outlets().showAndHideLeftBtn->click();
    // The click only posts a notification; the toggle's look changes when the host reports back
    // through leftViewHiddenChange.
    EXPECT_EQ(p.spy.count(AppNotification::GeGuViewControllerLeftViewStateChange), 1);
    // Each call flips the state: first the hidden look with "展开左侧栏", then the shown look again.
    for (const auto& [image, toolTip] : {std::pair{u"switchright"_s, u"展开左侧栏"_s}, {u"switchleft"_s, u"收起左侧栏"_s}}) {
        p.container->leftViewHiddenChange();
        EXPECT_EQ(FamilyPageContainerController::toggleImage(p.outlets().showAndHideLeftBtn), image);
        EXPECT_EQ(p.outlets().showAndHideLeftBtn->toolTip(), toolTip);
    }
}

TEST(FundPageContainerController, AStripHiddenTwiceMovesTheChartAreaOnce)
{
    struct Case
    {
        const char* strip;
        // Member pointers let one loop drive both strips and read the frames each one affects.
        void (FundPageContainerController::*setHidden)(bool);
        QRectF PageContainerPaneFrames::*moved;
        QRectF hiddenFrame;
        QRectF PageContainerPaneFrames::*grown;
        QRectF grownFrame;
    };
    // Hiding the state strip leaves it 0 high at y 173 while the chart area grows to 497. Hiding
    // the title strip leaves it 0 high at y 474 while the chart slot grows to 474.
    const Case cases[] = {
        {"state strip", &FundPageContainerController::setFenShiKLineIndexStateControlViewHidden,
         &PageContainerPaneFrames::stateStrip, QRectF(0, 173, 740, 0), &PageContainerPaneFrames::chartArea,
         QRectF(0, 173, 740, 497)},
        {"title strip", &FundPageContainerController::setViewForFKTitleHidden, &PageContainerPaneFrames::titleStrip,
         QRectF(0, 474, 740, 0), &PageContainerPaneFrames::chartSlot, QRectF(0, 0, 740, 474)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strip);
        FundPage p;
        const PageContainerPaneFrames start = p.frames();
        (p.container.get()->*c.setHidden)(true);
        const PageContainerPaneFrames once = p.frames();
        EXPECT_EQ(once.*c.moved, c.hiddenFrame);
        EXPECT_EQ(once.*c.grown, c.grownFrame);
        (p.container.get()->*c.setHidden)(true);
        EXPECT_EQ(p.frames(), once);
        (p.container.get()->*c.setHidden)(false);
        EXPECT_EQ(p.frames(), start);
    }
}

TEST(FundPageContainerController, TheNewsToggleClosesAnOpenPaneAndOpensAnyOther)
{
    FundPage p;
    const PageContainerPaneFrames start = p.frames();
    ASSERT_EQ(p.bottomToggle(), u"switchdown"_s);
    p.bar().ziXunControlBtn()->click();
    EXPECT_EQ(p.frames().bottomPane, QRectF(0, 0, 740, 0));
    // The 147-pixel pane is closed, so the chart area now runs from 49 to 670, a height of 621.
    EXPECT_EQ(p.frames().chartArea, QRectF(0, 49, 740, 621)) << "the chart area gains 147";
    EXPECT_EQ(p.frames().switchBar, QRectF(0, 0, 740, 26));
    EXPECT_EQ(p.bottomToggle(), u"switchup"_s);
    EXPECT_EQ(p.bar().ziXunControlBtn()->toolTip(), u"展开底部栏"_s);
    // Closing the pane also clears the news tab's selection, and reopening it selects the tab
    // again.
    EXPECT_FALSE(p.bar().xinWenZiXunBtn()->isSelected());
    p.bar().ziXunControlBtn()->click();
    EXPECT_EQ(p.frames(), start);
    EXPECT_EQ(p.bottomToggle(), u"switchdown"_s);
    EXPECT_EQ(p.bar().ziXunControlBtn()->toolTip(), u"收起底部栏"_s);
    EXPECT_TRUE(p.bar().xinWenZiXunBtn()->isSelected());

    // A pane 100 pixels high is not the open height, so the next click opens it; per the
    // expectation it ends up 247 high, 100 plus 147.
    FrameConversion::place(p.outlets().relativeNewsView, QRectF(0, 0, 740, 100));
    p.bar().ziXunControlBtn()->click();
    EXPECT_EQ(p.frames().bottomPane.height(), 247) << "a pane of another height counts as closed";
}

TEST(FundPageContainerController, TheNewsTabOpensAClosedPaneAndRequestsOnlyAHiddenList)
{
    // Runs once with the news list shown and once with it reset, to check that only a hidden list
    // is requested again.
    for (const bool listHidden : {false, true}) {
        SCOPED_TRACE(listHidden);
        FundPage p;
        p.show(u"510050"_s, u"USHJ"_s);
        // Closes the pane first, so that the tab click has a closed pane to open.
        p.container->showOrHideRelativeNewsView();
        if (listHidden)
            p.container->resetRelativeNewsView(nullptr);
        p.doubles.log.clear();
        p.bar().xinWenZiXunBtn()->click();
        EXPECT_EQ(p.frames().bottomPane.height(), 147);
        EXPECT_EQ(p.bar().currentSelectedBtn(), p.bar().xinWenZiXunBtn());
        EXPECT_TRUE(p.bar().xinWenZiXunBtn()->isSelected());
        EXPECT_FALSE(p.doubles.news->view()->isHidden());
        EXPECT_EQ(p.doubles.log.contains(u"news requestForNewsTable 510050 USHJ"_s), listHidden);
    }
}

TEST(FundPageContainerController, TheCompanyProfileTakesThePanesAndGivesEveryFrameBack)
{
    struct Case
    {
        const char* name;
        bool hideColumnAndNews;
    };
    // Runs from the default layout and from a layout with the column hidden and the news closed,
    // since both must come back unchanged.
    for (const Case c : {Case{"column shown, news open", false}, Case{"column hidden, news closed", true}}) {
        SCOPED_TRACE(c.name);
        FundPage p;
        if (c.hideColumnAndNews) {
            p.outlets().showAndHideRightBtn->click();
            FundPage::runMainQueue();
            p.bar().ziXunControlBtn()->click();
        }
        const PageContainerPaneFrames before = p.frames();
        p.container->setSelectedItem(p.menu().geguZiliaoBtn);
        p.container->changeFrameFromFK();
        // The web layout settles only after queued work runs.
        FundPage::runMainQueue();
        const PageContainerPaneFrames web = p.frames();
        EXPECT_TRUE(p.outlets().showAndHideRightBtn->isHidden());
        // The web page takes the 740-pixel centre plus the column's 260.
        EXPECT_EQ(web.chartArea, QRectF(0, 0, 1000, 670)) << "the web page gets the whole centre column";
        EXPECT_EQ(web.rightColumn.x(), 1000);
        EXPECT_TRUE(web.stateStripHidden);
        if (c.hideColumnAndNews) {
            PageContainerPaneFrames moved = before;
            // From the closed-news state, the chart area grows upward by 49 while the switch bar
            // moves up 26 and the state strip collapses.
            moved.chartArea = before.chartArea.adjusted(0, -49, 0, 0);
            moved.chartSlot = before.chartSlot.adjusted(0, 0, 0, 49);
            moved.titleStrip = before.titleStrip.translated(0, 49);
            moved.stateStrip = QRectF(0, before.stateStrip.y() - 26, before.stateStrip.width(), 0);
            moved.switchBar = before.switchBar.translated(0, -26);
            moved.stateStripHidden = true;
            EXPECT_EQ(web, moved) << "only the switch bar and the state strip move; the chart area takes their room";
        }

        // Returning to the intraday item must restore every frame, the column button and both
        // toggles' earlier looks.
        p.container->fenshiClick(p.menu().fenshiBtn);
        FundPage::runMainQueue();
        EXPECT_EQ(p.frames(), before);
        EXPECT_FALSE(p.outlets().showAndHideRightBtn->isHidden());
        EXPECT_EQ(p.rightToggle(), c.hideColumnAndNews ? u"switchleft"_s : u"switchright"_s);
        EXPECT_EQ(p.bottomToggle(), c.hideColumnAndNews ? u"switchup"_s : u"switchdown"_s);
    }
}

// ---- News lists

namespace {

// Classes of their own, so that no other test has asked for their news trees in this process.
class NewsTreeFundContainer : public FundPageContainerController
{
    Q_OBJECT

public:
    using FundPageContainerController::FundPageContainerController;
};

class NewsTreeFirstAGuContainer : public AGuPageContainerController
{
    Q_OBJECT

public:
    using AGuPageContainerController::AGuPageContainerController;
};

// The news requests of a new container over two updates.
template <typename Container, typename Parts>
QStringList newsRequestsOfANewContainer(FundPage& p, Parts parts, const QString& market)
{
    // Clears the log, builds the container, shows it and updates it for two codes in turn. It
    // returns only the news request lines; the container is destroyed on return.
    p.doubles.log.clear();
    auto container = std::make_unique<Container>(std::move(parts), nullptr, &p.center);
    container->view()->show();
    for (const QString& code : {u"510050"_s, u"510300"_s}) {
        container->setParams(QVariantMap{{u"StockCode"_s, code}, {u"Market"_s, market}});
        container->updatePageControllerView();
    }
    return linesStartingWith(p.doubles.log, u"news requestFor"_s);
}

} // namespace

TEST(FundPageContainerController, TheNewsTreeIsAskedForOncePerProcessForTheFundsAndTheListsOnEveryUpdate)
{
    FundPage p;
    AGuPageContainerController::Parts aGuParts;
    aGuParts.children = p.doubles.children();
    aGuParts.services = {&p.service, &p.cycles, &p.endpoints, &p.defaults, &p.timers};
    aGuParts.layout = aGuTestLayout();
    // The A-share page makes the first tree request, so a fund tree request below can't come from
    // that one.
    const QStringList aGuCalls = newsRequestsOfANewContainer<NewsTreeFirstAGuContainer>(p, aGuParts, u"USHA"_s);
    ASSERT_EQ(aGuCalls.count(u"news requestForNewsTree"_s), 1) << "the A-share page asked first";

    const QStringList tables{u"news requestForNewsTable 510050 USHJ"_s, u"news requestForNewsTable 510300 USHJ"_s};
    // A fund container still asks for its own tree after the A-share one did, and then one list
    // per update.
    EXPECT_EQ(newsRequestsOfANewContainer<NewsTreeFundContainer>(p, p.parts(), u"USHJ"_s),
              QStringList{u"news requestForNewsTree"_s} + tables)
        << "the funds ask for their own tree once";
    // A second fund container of the same class asks only for the lists.
    EXPECT_EQ(newsRequestsOfANewContainer<NewsTreeFundContainer>(p, p.parts(), u"USHJ"_s), tables)
        << "another fund container asks for no tree";
}

TEST(FundPageContainerController, TheProgramsRegistryMakesTheFundContainer)
{
    // The registry must build the container from its class name given as text.
    family_page::expectTheProgramsRegistryMakes<FundPageContainerController>(u"FundPageContainerController"_s);
}

#include "FundPageContainerControllerTest.moc"
