/*
 * Checks the HK stock page's container against test doubles. The family page fixture builds it
 * with logging doubles for the charts, the quote panel, the tick list and the news view, and each
 * test drives it through buttons, params and page updates. It then compares the doubles' log, the
 * pane frames or widget state. The tests cover start-up, the order of a page update, the ex-rights
 * control by market, the news pane and news tree, themes, and hiding the view, with shared
 * expectations kept in family_page helpers.
 */
#include "FamilyPageFixture.h"
#include "FundTestLayout.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVEventControlBaseView.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/基金/FundPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/港股/GangGuPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightTopViewController.h"
#include "Platform/SegmentedControl.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The family page on the HK container, over the test layout of the chart families.
struct GangGuPage : family_page::FamilyPage<GangGuPageContainerController>
{
    // Passes the HK holder's top height so the fixture lays out the right column as the HK page
    // does.
    GangGuPage()
        : FamilyPage(fundTestLayout(), GangGuPanKouContainerViewController::TopHeight)
    {
    }

    // QStringList::filter keeps every log entry that contains the text, so this returns every news
    // request in order, tree and tables alike.
    QStringList newsRequests() const { return doubles.log.filter(u"news requestFor"_s); }
};

// The HK page showing 00700, its log cleared.
struct TencentPage : GangGuPage
{
    TencentPage()
    {
        // Clearing the log and the spy after the first show means each test sees only the calls
        // its own steps cause.
        show(u"00700"_s, u"UHKM"_s);
        doubles.log.clear();
        spy.clear();
    }
};

} // namespace

// ---- Start-up

TEST(GangGuPageContainerController, StartsInTheIntradayModeWithTheHKColumnAndTheNewsViewWhole)
{
    GangGuPage p;
    EXPECT_TRUE(p.menu().fenshiBtn->isSelected());
    EXPECT_EQ(p.menu().zhenGuBtn, nullptr) << "no diagnosis";
    EXPECT_TRUE(p.service.writes().isEmpty());
    // 13179 is the same instance that the server test expects in the intraday request.
    EXPECT_EQ(p.doubles.fenshi->instanceId, 13179);
    EXPECT_TRUE(p.doubles.fenshi->crossLineEnabled && p.doubles.fenshi->showFloatBox);
    EXPECT_EQ(p.doubles.top->view()->parentWidget(), p.container->rightColumnHolder()->rightTopView());
    EXPECT_EQ(p.doubles.ticks->view()->parentWidget(), p.container->rightColumnHolder()->rightBottomView());
    EXPECT_EQ(p.startLog.count(u"news hideRightView"_s), 0) << "both panes of the news view stay";
    EXPECT_FALSE(p.bar().guanLianBaoJiaBtn()->isHidden()) << "hidden by the first page update only";
    EXPECT_EQ(p.container->guanLianBaoJiaVC(), nullptr);
    // The company profile's holder must be a QVEventControlBaseView; otherwise the cast yields
    // null and the event check can't run.
    auto* webHolder = qobject_cast<QVEventControlBaseView*>(p.outlets().viewForWebView);
    ASSERT_NE(webHolder, nullptr);
    EXPECT_FALSE(webHolder->interdictAllEvent()) << "wheel events reach the company profile";
    EXPECT_EQ(QuoteInstanceIds::GangGuPageIntradaySnapshot, 26358);
}

TEST(GangGuPageContainerController, TheQuotePanelGetsNoStatisticsActionAndNoCallback)
{
    GangGuPage p;
    EXPECT_TRUE(p.doubles.top->statisticsTable()->toolTip().isEmpty());
    EXPECT_FALSE(p.doubles.top->openURLBlock);
    const PageContainerPaneFrames frames = p.frames();
    // Running the main queue lets any queued work from the statistics click finish before the
    // frames are compared again.
    p.doubles.top->clickStatistics();
    GangGuPage::runMainQueue();
    EXPECT_EQ(p.frames(), frames) << "the right column's seam never moves";
    EXPECT_FALSE(p.container->isDuringAnimation());
    p.doubles.top->pressForumButton();
    EXPECT_EQ(p.webWindowsMade, 0);
}

TEST(GangGuPageContainerController, TheProgramsChartsAndPanelsAreTheHKOnes)
{
    family_page::expectTheProgramsRegistryMakes<GangGuPageContainerController>(u"GangGuPageContainerController"_s);
    const FamilyPageChildren children = GangGuPageContainerController::programChildren();
    EXPECT_NE(dynamic_cast<GangGuPanKouContainerViewController*>(children.makeHolder().get()), nullptr);
    EXPECT_NE(dynamic_cast<GangGuRightTopViewController*>(children.makeTopPanel().get()), nullptr);
    EXPECT_NE(dynamic_cast<GangGuRightBottomViewController*>(children.makeTickList().get()), nullptr);

    GangGuPage p;
    // A second container, built with empty children over the fixture's services and the test
    // layout. Calling view() makes it build its panes, so its own intraday chart can be inspected.
    GangGuPageContainerController real(GangGuPageContainerController::Parts{{}, {&p.service, &p.cycles, &p.endpoints},
                                                                            fundTestLayout()},
                                       nullptr, &p.center);
    real.view();
    auto* intraday = dynamic_cast<FenshiGraphView*>(real.fenshiView());
    ASSERT_NE(intraday, nullptr);
    EXPECT_EQ(intraday->instanceId(), 13179);
}

// ---- Page update

TEST(GangGuPageContainerController, APageUpdateResetsNoPanelAndPointsTheTickListAtTheStockFirst)
{
    GangGuPage p;
    p.show(u"00700"_s, u"UHKM"_s);
    // cancelCalls comes first, then each panel in turn. The top panel cancels, unregisters and
    // asks for state data. The tick list gets its code and market before it unregisters, asks for
    // ticks and orders again. The chart follows, and the top panel's self-stock button state is
    // updated last, with no reset call for any panel.
    const QStringList expected = family_page::cancelCalls() +
                                 QStringList{u"top deleteOrder"_s,
                                             u"top remove"_s,
                                             u"top requestForStateData 00700 UHKM"_s,
                                             u"ticks deleteOrder"_s,
                                             u"ticks setStockCode 00700"_s,
                                             u"ticks setMarket UHKM"_s,
                                             u"ticks remove"_s,
                                             u"ticks requestForDealDetailData 00700 UHKM"_s,
                                             u"ticks order"_s,
                                             u"fenshi deleteOrder"_s,
                                             u"fenshi remove"_s,
                                             u"fenshi requestData 00700 UHKM"_s,
                                             u"top changeUpdateSelfStockButtonState"_s};
    // News entries are dropped because other tests check them.
    EXPECT_EQ(family_page::without(p.doubles.log, u"news "_s), expected);
    EXPECT_TRUE(p.doubles.top->updateSelfStockBtn()->isEnabled());
}

TEST(GangGuPageContainerController, APageUpdateHidesTheRelatedQuotesButtonAndShowsTheNewsView)
{
    GangGuPage p;
    // Hiding the news view first means its shown state afterwards can only come from the update.
    p.doubles.news->view()->hide();
    p.show(u"00700"_s, u"UHKM"_s);
    EXPECT_TRUE(p.bar().guanLianBaoJiaBtn()->isHidden());
    EXPECT_FALSE(p.doubles.news->view()->isHidden());
    EXPECT_EQ(p.newsRequests().constLast(), u"news requestForNewsTable 00700 UHKM"_s);
}

// ---- Ex-rights

TEST(GangGuPageContainerController, TheExRightsControlShowsForAShareAndHKStockTypesOnly)
{
    struct Case
    {
        const char* code;
        const char* market;
        bool shown;
    };
    // Nine stocks over nine markets: the control shows for UHKM, UHKG, USHA and UQQQ, and stays
    // hidden for the other five.
    const Case cases[] = {{"00700", "UHKM", true},  {"08083", "UHKG", true},  {"600000", "USHA", true},
                          {"X1", "UQQQ", true},     {"510050", "USHJ", false}, {"AAPL", "UNQS", false},
                          {"HSI", "UHKI", false},   {"000001", "USHI", false}, {"IF2403", "UIFF", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        // Each case starts once hidden and once shown, so the update has to set the control both
        // ways rather than leave it as it was.
        for (const bool startsShown : {false, true}) {
            GangGuPage p;
            p.menu().riKBtn->click();
            SegmentedControl* control = p.container->kLineStateControlVC()->ex_rightSegment();
            control->setVisible(startsShown);
            p.show(QString::fromLatin1(c.code), QString::fromLatin1(c.market));
            EXPECT_EQ(!control->isHidden(), c.shown) << "a page update in day K, shown before: " << startsShown;

            // Hidden again so that the 30-minute click has to show it on its own.
            control->hide();
            p.menu().thirtyMinute->click();
            EXPECT_EQ(!control->isHidden(), c.shown) << "a K-line click";
        }
    }
}

// ---- News

TEST(GangGuPageContainerController, ExpandingTheNewsPaneAlwaysSelectsTheNewsTab)
{
    TencentPage p;
    p.bar().ziXunControlBtn()->click();
    EXPECT_EQ(p.frames().bottomPane.height(), 0);
    // Selecting the related-quotes tab first proves that expanding switches back to news.
    p.bar().resetSelectedBtn(p.bar().guanLianBaoJiaBtn());
    p.bar().ziXunControlBtn()->click();
    EXPECT_EQ(p.frames().bottomPane.height(), 147);
    EXPECT_EQ(p.bar().currentSelectedBtn(), p.bar().xinWenZiXunBtn()) << "whatever tab was selected before";
    EXPECT_EQ(p.bottomToggle(), u"switchdown"_s);
    EXPECT_EQ(p.bar().ziXunControlBtn()->toolTip(), u"收起底部栏"_s);

    // Collapses again and leaves another tab selected with the news view hidden, so the news tab
    // click alone must reopen the pane, reselect the tab and reshow the view.
    p.bar().ziXunControlBtn()->click();
    p.bar().resetSelectedBtn(p.bar().guanLianBaoJiaBtn());
    p.doubles.news->view()->hide();
    p.bar().xinWenZiXunBtn()->click();
    EXPECT_EQ(p.frames().bottomPane.height(), 147) << "the news tab opens the pane";
    EXPECT_EQ(p.bar().currentSelectedBtn(), p.bar().xinWenZiXunBtn());
    EXPECT_FALSE(p.doubles.news->view()->isHidden());
    // Across both openings only one news table request is logged, because the fixture cleared the
    // log after the first show.
    EXPECT_EQ(p.newsRequests(), QStringList{u"news requestForNewsTable 00700 UHKM"_s});
}

namespace {

// Classes of their own, so that no other test has asked for their news trees in this process.
class NewsTreeFundBeforeHKContainer : public FundPageContainerController
{
    Q_OBJECT

public:
    using FundPageContainerController::FundPageContainerController;
};

// Separate Q_OBJECT subclasses each make a class of their own. The test below shows that the tree
// request is made once per class, not once per container.
class NewsTreeHKContainer : public GangGuPageContainerController
{
    Q_OBJECT

public:
    using GangGuPageContainerController::GangGuPageContainerController;
};

// Builds a container of the given class over the parts and shows it. For each "code market" entry
// it sets params and updates the page, splitting on the space to get the code and the market. The
// log is cleared first, so only this container's news requests come back.
template <typename Container>
QStringList newsRequestsOverTwoUpdates(GangGuPage& p, const FamilyPageParts& parts, const QStringList& stocks)
{
    p.doubles.log.clear();
    Container container(parts, nullptr, &p.center);
    container.view()->show();
    for (const QString& stock : stocks) {
        container.setParams(QVariantMap{{u"StockCode"_s, stock.section(u' ', 0, 0)},
                                        {u"Market"_s, stock.section(u' ', 1, 1)}});
        container.updatePageControllerView();
    }
    return p.newsRequests();
}

} // namespace

TEST(GangGuPageContainerController, TheHKClassAsksForTheNewsTreeOnceEvenAfterTheFundContainer)
{
    GangGuPage p;
    // The fund container asks for its tree exactly once on its first update.
    ASSERT_EQ(newsRequestsOverTwoUpdates<NewsTreeFundBeforeHKContainer>(p, p.parts(), {u"510050 USHJ"_s})
                  .count(u"news requestForNewsTree"_s),
              1);
    const QStringList hk{u"00700 UHKM"_s, u"00005 UHKM"_s};
    const QStringList tables{u"news requestForNewsTable 00700 UHKM"_s, u"news requestForNewsTable 00005 UHKM"_s};
    // The first HK container still asks for a tree after the fund one, then asks for one table per
    // stock.
    EXPECT_EQ(newsRequestsOverTwoUpdates<NewsTreeHKContainer>(p, p.parts(), hk),
              QStringList{u"news requestForNewsTree"_s} + tables);
    // A second container of the same class asks only for the tables.
    EXPECT_EQ(newsRequestsOverTwoUpdates<NewsTreeHKContainer>(p, p.parts(), hk), tables)
        << "another HK container asks for no tree";
}

TEST(GangGuPageContainerController, TheOpenURLBlockGoesToTheNewsListOnly)
{
    GangGuPage p;
    family_page::expectTheOpenURLBlockGoesToTheNewsListOnly(p);
}

// ---- Themes and leaving the screen

TEST(GangGuPageContainerController, BothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn)
{
    family_page::expectBothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn<GangGuPage>();
}

TEST(GangGuPageContainerController, LeavingTheScreenCancelsAndUnregistersBothChartsThenBothPanels)
{
    TencentPage p;
    p.container->view()->hide();
    // Hiding the view must produce exactly the cancel sequence and nothing else.
    EXPECT_EQ(p.doubles.log, family_page::cancelCalls());
}

#include "GangGuPageContainerControllerTest.moc"
