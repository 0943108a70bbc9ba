/*
 * Checks the US stock page container over recording child doubles on the six-item chart-family
 * test layout. It covers start-up, the order of panel calls on a page update, the US-only k-line
 * cycle, the ex-rights control, the right column and bottom pane toggles, the company profile, the
 * news tree and leaving the screen. MeiGuPage builds the container through FamilyPage. ApplePage
 * also shows AAPL on UNQS, then clears the log and spy, so each test sees only what follows. Most
 * tests read the doubles' shared log, whose entries name the double and then the call.
 */
#include "AGuTestLayout.h"
#include "FamilyPageFixture.h"
#include "FundTestLayout.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/MeiGuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/美股/MeiGuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/美股/MeiGuRightTopViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/美股/MeiGuPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/沪深/AGuPageContainerController.h"
#include "GUI_Layer/WindowController/QVHUDTipsWindowController.h"
#include "Platform/SegmentedControl.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The family page on the US container, over the six-item test layout of the chart families; the
// right column's slot goes, as in the program's layout.
struct MeiGuPage : family_page::FamilyPage<MeiGuPageContainerController>
{
    // The second argument sits where the server test passes
    // MeiGuPanKouContainerController::TopHeight.
    MeiGuPage()
        : FamilyPage(fundTestLayout(), 360)
    {
    }

    MeiGuPageContainerController& us() const { return *container; }
    // The tool tip is the visible trace of the right toggle's state.
    QString rightToolTip() const { return us().rightPageCtrlBtn()->toolTip(); }
    // The log without the news double's entries, so order checks see the charts, header, ticks and
    // panels only.
    QStringList ticksAndPanels() const { return family_page::without(doubles.log, u"news "_s); }
    // Only the news double's request calls, in the order they were made.
    QStringList newsRequests() const { return doubles.log.filter(u"news requestFor"_s); }
};

// The US page showing Apple, its log cleared.
struct ApplePage : MeiGuPage
{
    ApplePage()
    {
        // Clearing after show() keeps start-up and the first update out of every test built on
        // ApplePage.
        show(u"AAPL"_s, u"UNQS"_s);
        doubles.log.clear();
        spy.clear();
    }
};

// Selecting a row of the cycle popover's list is what picks a cycle. In the week test, row 3
// stores 11 and labels the button 周K.
void chooseRow(GeguSubMenuViewController* menu, int row)
{
    menu->subMenuTable()->item(row)->setSelected(true);
}

} // namespace

// ---- Start-up

TEST(MeiGuPageContainerController, StartsInTheIntradayModeWithoutAStockAndWithTheUSColumn)
{
    MeiGuPage p;
    MeiGuPageContainerController& c = p.us();
    // isNull, not isEmpty: with no params the code and market stay null rather than empty text.
    EXPECT_TRUE(c.stockCode().isNull()) << "a missing code stays missing";
    EXPECT_TRUE(c.market().isNull());
    EXPECT_TRUE(c.fenShiBtn()->isSelected());
    EXPECT_EQ(p.menu().zhenGuBtn, nullptr) << "no diagnosis";
    for (QVButton* item : {c.riBtn(), c.sixtyBtn(), c.thirtyBtn(), c.cycleBtn(), c.geGuZiliaoBtn()})
        EXPECT_FALSE(item->isSelected()) << item->text().toStdString();
    // Start-up must not ask any chart or panel for data.
    EXPECT_TRUE(p.startLog.filter(u"requestData"_s).isEmpty()) << p.startLog.join(u'\n').toStdString();
    EXPECT_TRUE(p.service.writes().isEmpty());

    // The layout's right-bottom slot is not kept. The tick list goes into the holder's own bottom
    // view, and the holder goes into the right view.
    EXPECT_EQ(p.outlets().rightBottomView, nullptr) << "the column keeps no slot";
    EXPECT_EQ(c.panKouContainerController()->view()->parentWidget(), c.rightView());
    EXPECT_EQ(p.doubles.top->view()->parentWidget(), c.panKouContainerController()->rightTopView());
    EXPECT_EQ(p.doubles.ticks->view()->parentWidget(), c.panKouContainerController()->rightBottomView());
    EXPECT_EQ(c.guanLianBaoJiaVC(), nullptr);
    EXPECT_FALSE(p.doubles.top->openURLBlock) << "no forum callback";
    EXPECT_EQ(p.doubles.top->statisticsTable()->toolTip(), QString()) << "no statistics table to wire";

    EXPECT_TRUE(c.isVisiblePanKou());
    EXPECT_TRUE(c.isVisibleZiXun());
    // The right column's width. Hiding the column turns this to -260, and the frames shift by it.
    EXPECT_EQ(c.rightDeltaX(), 260) << "the width of the right column";
    EXPECT_EQ(c.leftPageCtrlBtn()->toolTip(), u"收起左侧栏"_s);
    EXPECT_EQ(p.rightToolTip(), u"收起左右侧栏"_s);
    EXPECT_EQ(p.rightToggle(), u"switchright"_s);
    EXPECT_EQ(c.relativeNewsCtrlView()->backgroundColor(), QColor(212, 221, 226));
    EXPECT_TRUE(c.relativeNewsCtrlView()->topBorder());
    EXPECT_EQ(c.fktitleView()->backgroundColor(), QColor(248, 249, 251));
    EXPECT_EQ(c.topView()->backgroundColor(), QColor(226, 233, 239));
    EXPECT_EQ(c.rightView()->borderWidth(), 2.0);
    EXPECT_EQ(c.rightView()->borderColor(), QColor(204, 211, 217));
}

TEST(MeiGuPageContainerController, TheIntradayChartRequestsUnder14185)
{
    // binary_search needs QuoteInstanceIds::Fixed sorted. Both the curve's instance and its
    // snapshot's must be in that table.
    EXPECT_TRUE(std::ranges::binary_search(QuoteInstanceIds::Fixed, 14185L));
    EXPECT_TRUE(std::ranges::binary_search(QuoteInstanceIds::Fixed, 28370L)) << "its snapshot";

    MeiGuPage p;
    EXPECT_EQ(p.doubles.fenshi->instanceId, 14185);
    EXPECT_TRUE(p.doubles.fenshi->crossLineEnabled && p.doubles.fenshi->showFloatBox);
    EXPECT_TRUE(p.doubles.kline->crossLineEnabled && p.doubles.kline->showFloatBox);

    MeiGuPageContainerController::Parts parts = p.parts();
    // Only the intraday chart is a real view on the fake service, so the writes read back below
    // are its own.
    parts.children.makeIntradayChart = [&p] { return new FenshiGraphView(nullptr, &p.service); };
    MeiGuPageContainerController real(std::move(parts), nullptr, &p.center);
    real.view()->show();
    real.setParams(QVariantMap{{u"StockCode"_s, u"AAPL"_s}, {u"Market"_s, u"UNQS"_s}});
    real.updatePageControllerView();
    QList<long> instances;
    for (const FakeDataServiceWrite& write : p.service.writes())
        if (write.text.contains(u"AAPL"_s))
            instances.append(write.instance);
    // Writes about AAPL, in order: the push cancel, then the snapshot under 28370, then the curve
    // under 14185.
    EXPECT_EQ(instances, QList<long>({QuoteInstanceIds::ChartPushDelete, 28370, 14185}))
        << "the cancel, then the snapshot and the curve";
}

TEST(MeiGuPageContainerController, BuildingTheViewsAgainMakesNoChildAndNoConnectionTwice)
{
    ApplePage p;
    MeiGuPageContainerController& c = p.us();
    const std::vector<const void*> before{c.fenshiTitleView(), c.fenshiGraphView(),   c.klineGraphView(),
                                          c.fenshiStateCtrlVC(), c.klineStateCtrlVC(), c.relativeCtrlVC(),
                                          c.relativeNewsVC(),  c.panKouContainerController(),
                                          c.rightTopViewController(), c.rightBottomViewController()};
    // Runs view building again on a built page. Every child pointer must be unchanged afterwards.
    c.initDetailViews();
    const std::vector<const void*> after{c.fenshiTitleView(), c.fenshiGraphView(),   c.klineGraphView(),
                                         c.fenshiStateCtrlVC(), c.klineStateCtrlVC(), c.relativeCtrlVC(),
                                         c.relativeNewsVC(),  c.panKouContainerController(),
                                         c.rightTopViewController(), c.rightBottomViewController()};
    EXPECT_EQ(after, before);
    // One news click after the rebuild must give exactly one request; a connection made twice
    // would log it twice.
    p.doubles.news->view()->hide();
    p.doubles.log.clear();
    p.bar().xinWenZiXunBtn()->click();
    EXPECT_EQ(p.newsRequests(), QStringList{u"news requestForNewsTable AAPL UNQS"_s});
}

// ---- Page update

TEST(MeiGuPageContainerController, APageUpdateCallsThePanelsInTheUSOrder)
{
    MeiGuPage p;
    p.show(u"AAPL"_s, u"UNQS"_s);
    // As the A-share page up to the top panel's request; its reset is the US panel's resetPankouItem.
    QStringList expected = family_page::updateCalls(u"AAPL UNQS"_s).mid(0, 12);
    // After the shared prefix, the tick list takes code and market between cancelling and removing
    // its old request and ordering the new one. The intraday chart then cancels, removes and
    // requests, and the top panel's self-stock button comes last.
    expected << u"ticks deleteOrder"_s << u"ticks setStockCode AAPL"_s << u"ticks setMarket UNQS"_s
             << u"ticks remove"_s << u"ticks requestForDealDetailData AAPL UNQS"_s << u"ticks order"_s
             << u"fenshi deleteOrder"_s << u"fenshi remove"_s << u"fenshi requestData AAPL UNQS"_s
             << u"top changeUpdateSelfStockButtonState"_s;
    // Guards the prefix length before the long comparison, so a change in the A-share sequence
    // fails here first.
    ASSERT_EQ(expected.at(11), u"top requestForStateData AAPL UNQS"_s);
    EXPECT_EQ(p.ticksAndPanels(), expected);
    EXPECT_EQ(p.newsRequests().constLast(), u"news requestForNewsTable AAPL UNQS"_s);
    EXPECT_TRUE(p.doubles.top->updateSelfStockBtn()->isEnabled());
}

TEST(MeiGuPageContainerController, APageUpdateHidesTheRelatedQuotesButtonAndShowsTheNewsList)
{
    MeiGuPage p;
    // Starts from the opposite state on both so the update must hide the button and show the news
    // list.
    p.bar().guanLianBaoJiaBtn()->show();
    p.doubles.news->view()->hide();
    p.show(u"AAPL"_s, u"UNQS"_s);
    EXPECT_TRUE(p.bar().guanLianBaoJiaBtn()->isHidden());
    EXPECT_FALSE(p.doubles.news->view()->isHidden());
    EXPECT_TRUE(p.bar().xinWenZiXunBtn()->isSelected());
    EXPECT_EQ(p.newsRequests().constLast(), u"news requestForNewsTable AAPL UNQS"_s) << "the list now shown follows";
}

TEST(MeiGuPageContainerController, WheneverTheBottomPaneOpensTheNewsButtonIsSelected)
{
    ApplePage p;
    // Closing the pane drops it to height 0 and deselects news. Reopening it with the same toggle
    // selects news again.
    p.bar().ziXunControlBtn()->click();
    EXPECT_EQ(p.frames().bottomPane.height(), 0);
    EXPECT_FALSE(p.bar().xinWenZiXunBtn()->isSelected());
    p.bar().ziXunControlBtn()->click();
    EXPECT_TRUE(p.bar().xinWenZiXunBtn()->isSelected()) << "by the pane's toggle";

    p.bar().ziXunControlBtn()->click();
    // With the pane closed, the news button itself opens it to the layout's 147 and flips the
    // bottom toggle to switchdown.
    p.bar().xinWenZiXunBtn()->click();
    EXPECT_EQ(p.frames().bottomPane.height(), 147) << "the news button opens the pane";
    EXPECT_TRUE(p.bar().xinWenZiXunBtn()->isSelected());
    EXPECT_EQ(p.bottomToggle(), u"switchdown"_s);
    // No request here, because the news list was still visible when the pane opened.
    EXPECT_TRUE(p.newsRequests().isEmpty()) << "the list was shown already";

    // With the list hidden, the same click shows it and asks for the current stock's news once.
    p.doubles.news->view()->hide();
    p.bar().xinWenZiXunBtn()->click();
    EXPECT_FALSE(p.doubles.news->view()->isHidden());
    EXPECT_EQ(p.newsRequests(), QStringList{u"news requestForNewsTable AAPL UNQS"_s});
}

TEST(MeiGuPageContainerController, TheRelatedQuotesButtonIsNeverWired)
{
    ApplePage p;
    p.bar().ziXunControlBtn()->click();
    const PageContainerPaneFrames closed = p.frames();
    // The related-quotes button has no action: the frames stay as they were with the pane closed
    // and nothing is logged.
    p.bar().guanLianBaoJiaBtn()->click();
    EXPECT_EQ(p.frames(), closed);
    EXPECT_TRUE(p.doubles.log.isEmpty());
}

TEST(MeiGuPageContainerController, NullArgumentsChangeNothing)
{
    ApplePage p;
    // A null selection leaves the intraday button selected, and a null news reset leaves the news
    // list shown. A real button still moves the selection.
    p.us().setSelectedItem(nullptr);
    EXPECT_TRUE(p.us().fenShiBtn()->isSelected());
    p.us().resetRelativeNewsView(nullptr);
    EXPECT_FALSE(p.doubles.news->view()->isHidden());
    p.us().setSelectedItem(p.us().thirtyBtn());
    EXPECT_TRUE(p.us().thirtyBtn()->isSelected());
    EXPECT_FALSE(p.us().fenShiBtn()->isSelected());
}

// ---- Cycles

TEST(MeiGuPageContainerController, AKLineModeUpdateReadsTheUSCycle)
{
    MeiGuPage p;
    // The two cycles are set to different values so the request shows which one the US page reads:
    // only 16 appears.
    p.cycles.setCurrentKLineCycleTypeMeiGuSingleStock(16);
    p.cycles.setCurrentKLineCycleTypeSingleStock(12);
    p.us().setSelectedItem(p.us().riBtn());
    p.show(u"AAPL"_s, u"UNQS"_s);
    EXPECT_EQ(p.doubles.log.filter(u"kline request"_s), QStringList{u"kline requestData AAPL UNQS 16"_s});
}

TEST(MeiGuPageContainerController, TheWeekStoresElevenInTheUSCycleOnlyAndF8ThenShowsTheMonth)
{
    ApplePage p;
    p.us().squareBtn()->click();
    ASSERT_NE(p.us().geguSubMenuVC(), nullptr);
    // Picking the week stores 11 in the US cycle only. The A-share cycle keeps the 5 it had.
    chooseRow(p.us().geguSubMenuVC(), 3);
    EXPECT_EQ(p.cycles.currentKLineCycleTypeMeiGuSingleStock(), 11u);
    EXPECT_EQ(p.cycles.currentKLineCycleTypeSingleStock(), 5u) << "the A-share page's cycle stays";
    EXPECT_EQ(p.us().cycleBtn()->text(), u"周K"_s);
    EXPECT_TRUE(p.us().cycleBtn()->isSelected());

    // switchKLineCycle steps the US cycle from 11 to 12, relabels the button and requests again.
    // Each cycle gives one k-line request, and the A-share cycle stays 5.
    p.us().switchKLineCycle();
    EXPECT_EQ(p.cycles.currentKLineCycleTypeMeiGuSingleStock(), 12u);
    EXPECT_EQ(p.us().cycleBtn()->text(), u"月K"_s);
    EXPECT_EQ(p.doubles.log.filter(u"kline requestData"_s),
              QStringList({u"kline requestData AAPL UNQS 11"_s, u"kline requestData AAPL UNQS 12"_s}));
    EXPECT_EQ(p.cycles.currentKLineCycleTypeSingleStock(), 5u);
}

TEST(MeiGuPageContainerController, TheCyclePopOverClosedWithoutAChoiceStillLetsF8Step)
{
    ApplePage p;
    p.us().subMenuBtnClicked(p.us().squareBtn());
    ASSERT_NE(p.us().geguSubMenuVC(), nullptr);
    // Hiding the popover's window without a choice clears geguSubMenuVC. F8 afterwards still steps
    // the US cycle to 11 and selects the cycle button.
    p.us().geguSubMenuVC()->view()->window()->hide();
    EXPECT_EQ(p.us().geguSubMenuVC(), nullptr);
    p.us().switchKLineCycle();
    EXPECT_EQ(p.cycles.currentKLineCycleTypeMeiGuSingleStock(), 11u);
    EXPECT_TRUE(p.us().cycleBtn()->isSelected());
}

// ---- Ex-rights

TEST(MeiGuPageContainerController, APageUpdateInAKLineModeShowsTheExRightsControlForUSAndAShares)
{
    // Expected visibility per market: both US markets and the USHA A-share show the control; UHKM
    // does not.
    const std::tuple<const char*, const char*, bool> stocks[] = {
        {"AAPL", "UNQS", true}, {"BABA", "UNYN", true}, {"600000", "USHA", true}, {"00700", "UHKM", false}};
    for (const auto& [code, market, shown] : stocks) {
        ApplePage p;
        p.us().KlineBtnClicked(p.us().riBtn());
        SegmentedControl* control = p.us().klineStateCtrlVC()->ex_rightSegment();
        // Each control starts in the opposite state, so the update itself must set it.
        control->setVisible(!shown);
        p.show(QString::fromLatin1(code), QString::fromLatin1(market));
        EXPECT_EQ(!control->isHidden(), shown) << market;
    }
}

TEST(MeiGuPageContainerController, TheDayKItemShowsAHiddenExRightsControlForAUSStock)
{
    ApplePage p;
    SegmentedControl* control = p.us().klineStateCtrlVC()->ex_rightSegment();
    control->hide();
    // The day button alone shows the hidden control and requests cycle 5 for the stock.
    p.us().riBtn()->click();
    EXPECT_FALSE(control->isHidden());
    EXPECT_EQ(p.doubles.log.filter(u"kline requestData"_s), QStringList{u"kline requestData AAPL UNQS 5"_s});
}

// ---- Right column

TEST(MeiGuPageContainerController, TheRightToggleGoesFromBothColumnsToHideAndShow)
{
    ApplePage p;
    const PageContainerPaneFrames start = p.frames();
    // Hiding moves the column right by 260, widens the chart area by the same and switches the
    // header to its price title.
    p.us().rightPageCtrlBtn()->click();
    EXPECT_EQ(p.rightToggle(), u"switchleft"_s);
    EXPECT_EQ(p.rightToolTip(), u"展开右侧栏"_s);
    EXPECT_FALSE(p.us().isVisiblePanKou());
    EXPECT_EQ(p.us().rightDeltaX(), -260);
    EXPECT_EQ(p.frames().rightColumn, start.rightColumn.translated(260, 0));
    EXPECT_EQ(p.frames().chartArea, start.chartArea.adjusted(0, 0, 260, 0));
    EXPECT_EQ(p.doubles.log.constLast(), u"header showPriceTitle"_s);

    // A click while the column still moves is ignored. runMainQueue lets the move finish so the
    // next click counts.
    p.us().rightPageCtrlBtn()->click();
    EXPECT_EQ(p.rightToggle(), u"switchleft"_s) << "nothing while the column moves";
    MeiGuPage::runMainQueue();
    p.us().rightPageCtrlBtn()->click();
    EXPECT_EQ(p.rightToggle(), u"switchright"_s);
    EXPECT_EQ(p.rightToolTip(), u"收起右侧栏"_s);
    EXPECT_TRUE(p.us().isVisiblePanKou());
    // Showing again restores every frame and switches the header back to its lines type.
    EXPECT_EQ(p.frames(), start);
    EXPECT_EQ(p.doubles.log.constLast(), u"header showLinesType"_s);
}

// ---- Company profile

TEST(MeiGuPageContainerController, AVisitToTheCompanyProfileGivesBackTheColumnAndThePane)
{
    struct Case
    {
        const char* name;
        bool hideColumnAndPane;
        const char* toggleAfter;
        const char* toolTipAfterClick;
    };
    // The second case hides both the column and the bottom pane first, to check that the way back
    // restores a hidden state too.
    for (const Case c : {Case{"column shown, pane open", false, "switchright", "展开右侧栏"},
                         Case{"column hidden, pane closed", true, "switchleft", "收起右侧栏"}}) {
        SCOPED_TRACE(c.name);
        ApplePage p;
        if (c.hideColumnAndPane) {
            p.us().rightPageCtrlBtn()->click();
            MeiGuPage::runMainQueue();
            p.bar().ziXunControlBtn()->click();
        }
        const PageContainerPaneFrames before = p.frames();
        const QString toolTip = p.rightToolTip();
        // Two visits in a row. The second proves the first way back left nothing behind.
        for (int visit = 0; visit < 2; ++visit) {
            p.us().geGuZiliaoBtn()->click();
            MeiGuPage::runMainQueue();
            const PageContainerPaneFrames web = p.frames();
            EXPECT_TRUE(p.us().rightPageCtrlBtn()->isHidden());
            // On this layout the profile takes a 1000 by 670 chart area, and the column sits at x
            // 1000, just outside it.
            EXPECT_EQ(web.chartArea, QRectF(0, 0, 1000, 670)) << "the page takes the whole centre column";
            EXPECT_EQ(web.rightColumn.x(), 1000);
            EXPECT_TRUE(web.stateStripHidden);
            // The profile moves the column and pane away but keeps their flags, which the way back
            // restores from.
            EXPECT_EQ(p.us().isVisiblePanKou(), !c.hideColumnAndPane) << "the flag keeps its value";
            EXPECT_EQ(p.us().isVisibleZiXun(), !c.hideColumnAndPane);

            p.us().fenShiBtn()->click();
            MeiGuPage::runMainQueue();
            EXPECT_EQ(p.frames(), before) << visit;
            EXPECT_FALSE(p.us().rightPageCtrlBtn()->isHidden());
            EXPECT_EQ(p.rightToggle(), QString::fromUtf8(c.toggleAfter));
            // The way back does not rewrite the tool tip; only the next click changes it, to the
            // case's toolTipAfterClick.
            EXPECT_EQ(p.rightToolTip(), toolTip) << "the way back leaves the tool tip";
            EXPECT_EQ(p.bottomToggle(), c.hideColumnAndPane ? u"switchup"_s : u"switchdown"_s);
        }
        p.us().rightPageCtrlBtn()->click();
        EXPECT_EQ(p.rightToolTip(), QString::fromUtf8(c.toolTipAfterClick));
    }
}

TEST(MeiGuPageContainerController, F10ShowsTheCompanyProfileOfTheStock)
{
    ApplePage p;
    // A code with a dot and an ampersand. The profile URL must percent-encode the ampersand and
    // keep the dot.
    p.show(u"BRK.B&x"_s, u"UNYN"_s);
    p.doubles.log.clear();
    p.us().geguClick(p.us().companyProfileButton());
    ASSERT_NE(p.doubles.webView, nullptr);
    EXPECT_EQ(p.us().geGuWebview(), p.doubles.webView);
    EXPECT_EQ(p.doubles.webView->loaded, QList<QUrl>{QUrl(p.http.baseAddress() + u"/f10/BRK.B%26x"_s)});
    EXPECT_TRUE(p.us().geGuZiliaoBtn()->isSelected());
    EXPECT_TRUE(p.doubles.fenshi->isHidden() && p.doubles.kline->isHidden());
    // The profile mode hides both charts and requests no chart data.
    EXPECT_TRUE(p.doubles.log.filter(u"requestData"_s).isEmpty());

    // A later page update reloads the profile for the new stock.
    p.show(u"MSFT"_s, u"UNQS"_s);
    EXPECT_EQ(p.doubles.webView->loaded.constLast(), QUrl(p.http.baseAddress() + u"/f10/MSFT"_s))
        << "a page update loads the new stock's page";
}

TEST(MeiGuPageContainerController, TheProfileTipShowsOnlyIfTheAShareOrUSPageNeverShowedIt)
{
    // Run alone, then after an A-share page has shown the tip. The flag sits in the shared
    // defaults file, so only the first page to open a profile shows the tip.
    for (const bool aShareFirst : {false, true}) {
        SCOPED_TRACE(aShareFirst);
        ApplePage p;
        if (aShareFirst) {
            RecordingPageChildren aGuDoubles;
            AGuPageContainerController::Parts aGuParts;
            aGuParts.children = aGuDoubles.children();
            aGuParts.services = {&p.service, &p.cycles, &p.endpoints, &p.defaults, &p.timers};
            aGuParts.layout = aGuTestLayout();
            AGuPageContainerController aGu(std::move(aGuParts), nullptr, &p.center);
            aGu.view()->show();
            aGu.geguClick(aGu.companyProfileButton());
            ASSERT_NE(aGu.hudTipsWC(), nullptr);
        }
        p.us().geguClick(p.us().companyProfileButton());
        QVHUDTipsWindowController* tips = p.us().hubTipsWC();
        EXPECT_EQ(tips && tips->window()->isVisible(), !aShareFirst);
        // Either way the flag in defaults.ini ends as 1.
        EXPECT_EQ(UserDefaults(p.dir.filePath(u"defaults.ini"_s)).integerForKey(u"F10SkinChangeTipsFlag"_s), 1);
    }
}

TEST(MeiGuPageContainerController, F9LeavesThePageUnchanged)
{
    ApplePage p;
    const PageContainerPaneFrames before = p.frames();
    QWidget other;
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    // F9 sent to another widget and then to keyDownInMainWindow is declined. The mode, the frames
    // and the log stay unchanged.
    QApplication::sendEvent(&other, &f9);
    EXPECT_FALSE(p.us().keyDownInMainWindow(&f9));
    EXPECT_TRUE(p.us().fenShiBtn()->isSelected());
    EXPECT_EQ(p.frames(), before);
    EXPECT_EQ(p.doubles.webView, nullptr);
    EXPECT_TRUE(p.doubles.log.isEmpty());
}

// ---- News, themes, leaving the screen

namespace {

// Classes of their own, so that no other test has asked for their news trees in this process.
class NewsTreeUSContainer : public MeiGuPageContainerController
{
    Q_OBJECT

public:
    using MeiGuPageContainerController::MeiGuPageContainerController;
};

// An A-share subclass of its own, so its news tree request happens only in the test below.
class NewsTreeAGuBeforeUSContainer : public AGuPageContainerController
{
    Q_OBJECT

public:
    using AGuPageContainerController::AGuPageContainerController;
};

// Clears the log, then builds a Container of the given class on the parts and shows it. It updates
// the container for AAPL and then MSFT on one market and returns only the news requests made.
template <typename Container>
QStringList newsRequestsOverTwoUpdates(MeiGuPage& p, FamilyPageParts parts, const QString& market)
{
    p.doubles.log.clear();
    Container container(std::move(parts), nullptr, &p.center);
    container.view()->show();
    for (const QString& code : {u"AAPL"_s, u"MSFT"_s}) {
        container.setParams(QVariantMap{{u"StockCode"_s, code}, {u"Market"_s, market}});
        container.updatePageControllerView();
    }
    return p.newsRequests();
}

} // namespace

TEST(MeiGuPageContainerController, TheUSClassAsksForTheNewsTreeOnceEvenAfterTheAShareContainer)
{
    MeiGuPage p;
    FamilyPageParts aGuParts = p.parts();
    aGuParts.layout = aGuTestLayout();
    // The A-share container asks for the news tree once over its two updates.
    ASSERT_EQ(newsRequestsOverTwoUpdates<NewsTreeAGuBeforeUSContainer>(p, aGuParts, u"USHA"_s)
                  .count(u"news requestForNewsTree"_s),
              1);
    const QStringList tables{u"news requestForNewsTable AAPL UNQS"_s, u"news requestForNewsTable MSFT UNQS"_s};
    // The first US container still asks once, so the A-share request does not count for the US
    // class, then asks for each stock's table.
    EXPECT_EQ(newsRequestsOverTwoUpdates<NewsTreeUSContainer>(p, p.parts(), u"UNQS"_s),
              QStringList{u"news requestForNewsTree"_s} + tables);
    // A second US container of the same class asks for no tree, only the two tables.
    EXPECT_EQ(newsRequestsOverTwoUpdates<NewsTreeUSContainer>(p, p.parts(), u"UNQS"_s), tables)
        << "another US container asks for no tree";
}

TEST(MeiGuPageContainerController, TheOpenURLBlockGoesToTheNewsListOnly)
{
    MeiGuPage p;
    family_page::expectTheOpenURLBlockGoesToTheNewsListOnly(p);
}

TEST(MeiGuPageContainerController, BothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn)
{
    family_page::expectBothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn<MeiGuPage>();
}

TEST(MeiGuPageContainerController, LeavingTheScreenCancelsAndUnregistersBothChartsThenBothPanels)
{
    ApplePage p;
    // Hiding the view logs the cancels of both charts and then both panels, in the fixture's
    // order.
    p.container->view()->hide();
    EXPECT_EQ(p.doubles.log, family_page::cancelCalls());
}

TEST(MeiGuPageContainerController, TheProgramsRegistryMakesTheUSContainerWithTheUSPanels)
{
    // The registry must build this class by name, and programChildren's factories must make the US
    // holder, top panel and tick list.
    family_page::expectTheProgramsRegistryMakes<MeiGuPageContainerController>(u"MeiGuPageContainerController"_s);
    const FamilyPageChildren children = MeiGuPageContainerController::programChildren();
    EXPECT_NE(dynamic_cast<MeiGuPanKouContainerController*>(children.makeHolder().get()), nullptr);
    EXPECT_NE(dynamic_cast<MeiGuRightTopViewController*>(children.makeTopPanel().get()), nullptr);
    EXPECT_NE(dynamic_cast<MeiGuRightBottomViewController*>(children.makeTickList().get()), nullptr);
}

#include "MeiGuPageContainerControllerTest.moc"
