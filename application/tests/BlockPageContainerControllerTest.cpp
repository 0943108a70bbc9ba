/*
 * Unit tests for the sector page container on the SectorPage fixture, whose children are recording
 * doubles apart from a real bottom panel on the fixture's fake data service. Each double appends
 * to a shared log, so tests can check the exact order of cancel, remove and request calls. The two
 * query helpers parse every written request with FakeQuoteRequest and keep only member-page
 * requests (id 7) or pie snapshot requests (id 30). The tests cover start-up, the top panel's
 * report through getBlockTopViewDataWithLinkCode that drives the bottom panel, and the
 * cancellations on leaving or moving to another sector.
 */
#include "AGuTestLayout.h"
#include "FamilyPageFixture.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/Drawing/CapitalPieChartView.h"
#include "GUI_Layer/ViewController/BlockStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/板块/BlockPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/BlockPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/BlockStockRightTopViewContoller.h"
#include "quote/FakeQuoteRequest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The family page on the sector container at the A-share test frames, its bottom panel the real
// one on the page's fake data service; "closeHistoryFSNotification" posts join the log.
struct SectorPage : family_page::FamilyPage<BlockPageContainerController>
{
    SectorPage()
        : FamilyPage(familyTestLayout(u"BlockPageContainerController"_s, FamilyPageContainerLayout::Menu::ChartsOnly),
                     BlockPanKouContainerViewController::TopHeight, true,
                     [this](BlockPageContainerController::Parts& parts, RecordingPageChildren&) {
                         // Capturing this makes the bottom panel, built later by the container,
                         // use this fixture's service, timers and center.
                         parts.makeBottomPanel = [this] {
                             return std::make_unique<BlockStockRightBottomViewController>(QVTableServices{
                                 .dataService = &service, .timers = &timers, .notifications = &center});
                         };
                     })
    {
    }

    // Dereferences without a check, so it needs a container that has already built its bottom
    // panel.
    BlockStockRightBottomViewController& bottom() const { return *container->blockPanKouBottomVC(); }
    // The link codes of the sector member pages the bottom panel asked for.
    QStringList memberRequests() const
    {
        // Link codes are kept in write order, so a repeated request appears twice.
        QStringList links;
        for (const FakeDataServiceWrite& write : service.writes()) {
            const FakeQuoteRequest request = FakeQuoteRequest::parse(0, write.text);
            if (request.id() == 7)
                links.append(request.value(u"linkcode"_s));
        }
        return links;
    }
    // The capital-flow pie's snapshot requests (id 30), codes and markets as sent.
    QStringList pieRequests() const
    {
        // Each entry is the code and market joined by one space, e.g. "880472 URFI".
        QStringList pies;
        for (const FakeDataServiceWrite& write : service.writes()) {
            const FakeQuoteRequest request = FakeQuoteRequest::parse(0, write.text);
            if (request.id() == 30)
                pies.append(request.value(u"codelist"_s) + u' ' + request.value(u"market"_s));
        }
        return pies;
    }
};

} // namespace

// ---- Start-up

TEST(BlockPageContainerController, StartsWithTheSectorPanelsAFiveButtonMenuAndTheNewsTableAlone)
{
    SectorPage p;
    EXPECT_TRUE(p.container->stockCode().isNull()) << "a missing stock stays missing";
    EXPECT_TRUE(p.menu().fenshiBtn->isSelected());
    const FamilyMenuOutlets& m = p.menu();
    // All five chart-menu buttons must exist; the profile buttons checked below must not.
    for (QVButton* item : {m.fenshiBtn.data(), m.riKBtn.data(), m.sixtyMinute.data(), m.thirtyMinute.data(),
                           m.cycleSelectBtn.data()})
        EXPECT_NE(item, nullptr);
    EXPECT_EQ(m.geguZiliaoBtn, nullptr) << "no company profile";
    EXPECT_EQ(m.zhenGuBtn, nullptr);
    EXPECT_EQ(p.container->webViewForGeGu(), nullptr);
    EXPECT_EQ(p.doubles.top->view()->parentWidget(), p.container->rightColumnHolder()->rightTopView());
    EXPECT_EQ(p.bottom().view()->parentWidget(), p.container->rightColumnHolder()->rightBottomView());
    EXPECT_EQ(p.doubles.ticks, nullptr);
    // The news table hides its right view exactly once during start-up.
    EXPECT_EQ(p.startLog.count(u"news hideRightView"_s), 1);
    EXPECT_TRUE(p.doubles.top->openURLBlock) << "the forum button opens the forum page";
    // An invalid colour means no background was set on the state control view.
    EXPECT_FALSE(p.outlets().fenShiKLineStateControlView->backgroundColor().isValid());
    EXPECT_EQ(p.container->requestCodeModule(), nullptr);
}

TEST(BlockPageContainerController, TheProgramsRegistryMakesItUnderItsClassName)
{
    family_page::expectTheProgramsRegistryMakes<BlockPageContainerController>(u"BlockPageContainerController"_s);
}

TEST(BlockPageContainerController, ItIsItsTopPanelsDelegate)
{
    SectorPage p;
    BlockPageContainerController::Parts parts = p.parts();
    BlockStockRightTopViewContoller* top = nullptr;
    // Swaps in a real top panel and keeps a raw pointer to it; the container owns the panel
    // itself.
    parts.children.makeTopPanel = [&top] {
        auto panel = std::make_unique<BlockStockRightTopViewContoller>();
        top = panel.get();
        return panel;
    };
    BlockPageContainerController container(std::move(parts), nullptr, &p.center);
    // view() builds the children, which is when the top panel maker runs.
    container.view();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->delegate(), &container);
}

// ---- Page update and the top panel's report

TEST(BlockPageContainerController, APageUpdateRequestsTheTopPanelOnlyAndDisablesTheSelfStockButton)
{
    SectorPage p;
    p.show(u"880471"_s, u"URFI"_s);
    // News calls are filtered out. Every child is cancelled and removed first, then the top panel
    // is reset and asked for state, then the time-sharing chart requests data, and the self-stock
    // button state comes last.
    EXPECT_EQ(family_page::without(p.doubles.log, u"news "_s),
              QStringList({u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"kline deleteOrder"_s, u"kline remove"_s,
                           u"top deleteOrder"_s, u"top remove"_s, u"? remove"_s, u"top deleteOrder"_s,
                           u"top remove"_s, u"top clearCacheDataAndReset"_s, u"top requestForStateData 880471 URFI"_s,
                           u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"fenshi requestData 880471 URFI"_s,
                           u"top changeUpdateSelfStockButtonState"_s}));
    EXPECT_FALSE(p.doubles.top->updateSelfStockBtn()->isEnabled()) << "until the panel's own state";
    EXPECT_TRUE(p.memberRequests().isEmpty()) << "the bottom panel waits for the top panel's report";
}

TEST(BlockPageContainerController, TheReportOfASectorPointsThePieAtItThenRequestsTheBottomPanel)
{
    SectorPage p;
    p.show(u"880471"_s, u"URFI"_s);
    // The report's link code is the market followed by the code; it is split back into the two
    // parts for the pie.
    p.container->getBlockTopViewDataWithLinkCode(u"URFI880471"_s, u"银行"_s);
    EXPECT_EQ(p.memberRequests(), QStringList{u"URFI880471"_s});
    EXPECT_EQ(p.bottom().capitalPieView()->stockCode(), u"880471"_s);
    EXPECT_EQ(p.bottom().capitalPieView()->market(), u"URFI"_s);

    // With the pie shown, the next sector's report asks for the pie of that sector.
    p.bottom().capitalBtn()->click();
    // With the pie selected, a second sector's report must point the pie at 880472 before the pie
    // sends its request.
    p.show(u"880472"_s, u"URFI"_s);
    p.container->getBlockTopViewDataWithLinkCode(u"URFI880472"_s, u"证券"_s);
    ASSERT_FALSE(p.pieRequests().isEmpty());
    EXPECT_EQ(p.pieRequests().constLast(), u"880472 URFI"_s) << "the pie has the sector before its request";
}

TEST(BlockPageContainerController, OnAnotherMarketTheReportLeavesTheBottomPanelAlone)
{
    SectorPage p;
    // An index on the USHI market is not treated as a sector, so neither the member list nor the
    // pie is touched.
    p.show(u"1A0001"_s, u"USHI"_s);
    p.container->getBlockTopViewDataWithLinkCode(u"USHI1A0001"_s, u"上证指数"_s);
    EXPECT_TRUE(p.memberRequests().isEmpty());
    EXPECT_EQ(p.bottom().capitalPieView()->stockCode(), u""_s);
}

TEST(BlockPageContainerController, BothThemesReachTheChartsOnly)
{
    // Both themes must reach the time-sharing and K-line charts.
    family_page::expectBothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn<SectorPage>(
        5, {u"fenshi"_s, u"kline"_s});
}

// The bottom panel subscribed to the members of the sector shown.
TEST(BlockPageContainerController, LeavingTheScreenCancelsTheChartsAndBothPanels)
{
    SectorPage p;
    p.show(u"880471"_s, u"URFI"_s);
    p.container->getBlockTopViewDataWithLinkCode(u"URFI880471"_s, u"银行"_s);
    // A pushed member entry is set so its cancellation can be observed.
    p.bottom().setOrderCodeMArray({QVariantMap{{u"StockCode"_s, u"600000"_s}, {u"Market"_s, u"USHA"_s}}});
    // Clearing the log leaves only the calls made by leaving.
    p.doubles.log.clear();
    p.container->deleteOrderBlockVC();
    // "? remove": the real bottom panel taken off the data service.
    EXPECT_EQ(p.doubles.log, QStringList({u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"kline deleteOrder"_s,
                                          u"kline remove"_s, u"top deleteOrder"_s, u"top remove"_s, u"? remove"_s}));
    EXPECT_TRUE(p.bottom().orderCodeMArray().isEmpty()) << "the members' pushes are cancelled";
    EXPECT_TRUE(p.service.removals().contains(&p.bottom())) << "and the panel is off the data service";
}

// The pie subscribed to the capital flow of the sector shown: leaving, or moving to another
// sector, cancels it for that sector.
TEST(BlockPageContainerController, LeavingOrMovingOnCancelsThePiesPushesOfTheSectorShown)
{
    const QString cancel880471 = u"id=10200&instance=200111&zipversion=3&action=delete&codelist=880471&market=URFI"_s;
    // Runs once for leaving the screen and once for showing another sector; both must cancel the
    // pie's pushes for 880471.
    for (const bool leaving : {true, false}) {
        SCOPED_TRACE(leaving);
        SectorPage p;
        p.show(u"880471"_s, u"URFI"_s);
        p.container->getBlockTopViewDataWithLinkCode(u"URFI880471"_s, u"银行"_s);
        p.bottom().capitalBtn()->click();
        // The pie must first have subscribed to 880471; on failure every written text is printed.
        ASSERT_FALSE(p.service.writtenTexts()
                         .filter(u"id=10200&instance=200101&zipversion=3&action=add&codelist=880471&market=URFI&"_s)
                         .isEmpty())
            << p.service.writtenTexts().join(u'\n').toStdString();
        // Clearing the records means only writes made after this point can match the cancel text.
        p.service.clearRecords();
        if (leaving)
            p.container->deleteOrderBlockVC();
        else
            p.show(u"880472"_s, u"URFI"_s);
        EXPECT_TRUE(p.service.writtenTexts().contains(cancel880471)) << p.service.writtenTexts().join(u'\n').toStdString();
    }
}

TEST(BlockPageContainerController, APageUpdateCancelsTheBottomPanelsPushesOfTheSectorBefore)
{
    SectorPage p;
    p.show(u"880471"_s, u"URFI"_s);
    p.container->getBlockTopViewDataWithLinkCode(u"URFI880471"_s, u"银行"_s);
    p.bottom().setOrderCodeMArray({QVariantMap{{u"StockCode"_s, u"600000"_s}, {u"Market"_s, u"USHA"_s}}});
    // Moving to an index on another market still clears the previous sector's member pushes and
    // takes the panel off the data service.
    p.show(u"1A0001"_s, u"USHI"_s);
    EXPECT_TRUE(p.bottom().orderCodeMArray().isEmpty());
    EXPECT_TRUE(p.service.removals().contains(&p.bottom()));
}
