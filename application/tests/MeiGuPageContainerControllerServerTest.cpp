/*
 * Runs the US stock page container against the fake quote server through real charts, the quote
 * panel and the tick list. The test swaps in its own child factories so it keeps pointers to the
 * panels they make. It then waits on the server log and on the panels' contents, first in the
 * intraday mode and then after the day button.
 */
#include "FamilyPageFixture.h"
#include "FundTestLayout.h"
#include "LiveFamilyParts.h"
#include "WaitFor.h"

#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/美股/MeiGuPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/MeiGuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/美股/MeiGuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/美股/MeiGuRightTopViewController.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Through the real charts, panels and data service to the fake quote server: a US stock's
// intraday chart under the US page's instance, its quote panel and its ticks, then its day bars.
TEST(MeiGuPageContainerController, ShowsAUSStockFromTheServerInTheIntradayThenTheDayMode)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    live.session.server.setRows(FakeQuoteServer::rowsOf(FakeCodeTable::entries()));
    family_page::FamilyPage<MeiGuPageContainerController> page(fundTestLayout(),
                                                               MeiGuPanKouContainerController::TopHeight);
    // These parts are moved into the controller below, so every factory must be set before
    // construction.
    MeiGuPageContainerController::Parts parts = page.parts();
    KlineGraphView* kline = nullptr;
    // Both charts are made on the live service; only the k-line pointer is kept, for the day-mode
    // checks.
    live_family::chartsOnServer(parts, live, nullptr, &kline);
    parts.children.makeHolder = [] { return std::make_unique<MeiGuPanKouContainerController>(); };
    MeiGuRightTopViewController* top = nullptr;
    parts.children.makeTopPanel = live_family::topPanelOnServer(live, top);
    MeiGuRightBottomViewController* ticks = nullptr;
    // The raw pointer is taken before ownership passes to the container, so ticks is valid only
    // while the container lives.
    parts.children.makeTickList = [&] {
        auto list = std::make_unique<MeiGuRightBottomViewController>(&live.session.service);
        ticks = list.get();
        return list;
    };
    MeiGuPageContainerController container(std::move(parts), nullptr, &live.session.center);
    container.view()->show();
    container.setParams(QVariantMap{{u"StockCode"_s, u"AAPL"_s}, {u"Market"_s, u"UNQS"_s}});
    container.updatePageControllerView();

    // The intraday request must reach the server under instance 14185 before the panels are
    // checked; otherwise the asserts below stop the test.
    ASSERT_TRUE(waitFor([&] { return live.serverSaw(u"id=3&instance=14185&zipversion=3&code=AAPL&"_s); }));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(waitFor([top] { return top->stockNameTF()->text() == u"苹果"_s; }));
    ASSERT_NE(ticks, nullptr);
    EXPECT_TRUE(waitFor([ticks] { return ticks->getDealDetailTableRowsNumber() > 0; }));

    // After the day button, the intraday stays under the US page's instance while the k-line
    // requests under the default one and must show data.
    container.riBtn()->click();
    ASSERT_NE(kline, nullptr);
    EXPECT_TRUE(live.waitForChartsOf(u"AAPL"_s, QuoteInstanceIds::MeiGuPageIntraday, QuoteInstanceIds::KLineDefault));
    EXPECT_TRUE(waitFor([&] { return kline->kLineHasData(); }));
    EXPECT_FALSE(kline->isHidden());
}
