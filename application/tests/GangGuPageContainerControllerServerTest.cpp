/*
 * Runs one HK page end to end against the fake quote server. The live parts supply a listening
 * session, the family page supplies the layout, and each factory in the parts records the view or
 * panel it makes, so the test can watch it once the container has built it. Setting params and
 * updating the page drives the intraday request, and the day-K button then switches the charts.
 */
#include "FamilyPageFixture.h"
#include "FundTestLayout.h"
#include "LiveFamilyParts.h"
#include "WaitFor.h"

#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/港股/GangGuPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightTopViewController.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Through the real charts, panels and data service to the fake quote server: an HK stock's
// intraday chart under the HK page's instance, its quote panel and its ticks, then its day bars.
TEST(GangGuPageContainerController, ShowsAnHKStockFromTheServerInTheIntradayThenTheDayMode)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    live.session.server.setRows(FakeQuoteServer::rowsOf(FakeCodeTable::entries()));
    family_page::FamilyPage<GangGuPageContainerController> page(fundTestLayout(),
                                                               GangGuPanKouContainerViewController::TopHeight);
    GangGuPageContainerController::Parts parts = page.parts();
    FenshiGraphView* fenshi = nullptr;
    KlineGraphView* kline = nullptr;
    // Fills in the chart factories so both charts use the live service and hand back the views
    // they make. The pointers are checked for null only after the page update, once the container
    // has had the chance to build the charts.
    live_family::chartsOnServer(parts, live, &fenshi, &kline);
    parts.children.makeHolder = [] { return std::make_unique<GangGuPanKouContainerViewController>(); };
    GangGuRightTopViewController* top = nullptr;
    parts.children.makeTopPanel = live_family::topPanelOnServer(live, top);
    GangGuRightBottomViewController* ticks = nullptr;
    // Captures the list by reference so the test can read its rows later; ticks is set only when
    // the container calls this factory.
    parts.children.makeTickList = [&] {
        auto list = std::make_unique<GangGuRightBottomViewController>(&live.session.service);
        ticks = list.get();
        return list;
    };
    GangGuPageContainerController container(std::move(parts), nullptr, &live.session.center);
    container.view()->show();
    container.setParams(QVariantMap{{u"StockCode"_s, u"00700"_s}, {u"Market"_s, u"UHKM"_s}});
    container.updatePageControllerView();

    // The request must carry the HK intraday instance, 13179, and the stock's code before any
    // chart, panel or tick data is checked.
    ASSERT_TRUE(waitFor([&] { return live.serverSaw(u"id=3&instance=13179&zipversion=3&code=00700&"_s); }));
    ASSERT_NE(fenshi, nullptr);
    EXPECT_TRUE(waitFor([fenshi] { return fenshi->fenShiHasData() && !fenshi->curvesMArray().empty(); }));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(waitFor([top] { return top->stockNameTF()->text() == u"腾讯控股"_s; }));
    ASSERT_NE(ticks, nullptr);
    EXPECT_TRUE(waitFor([ticks] { return ticks->getDealDetailTableRowsNumber() > 0; }));

    // Day K swaps the charts. The wait holds until the server has seen requests for 00700 under
    // both the intraday instance and the default K-line instance.
    container.menu().riKBtn->click();
    ASSERT_NE(kline, nullptr);
    EXPECT_TRUE(live.waitForChartsOf(u"00700"_s, QuoteInstanceIds::GangGuPageIntraday, QuoteInstanceIds::KLineDefault));
    EXPECT_TRUE(waitFor([&] { return kline->kLineHasData(); }));
    EXPECT_FALSE(kline->isHidden());
}
