/*
 * Runs a fund page end to end, through the real charts and data service, against a fake quote
 * server started by LiveContainerParts. Setting the stock params and updating the page makes the
 * intraday chart request data under the funds' instance. Clicking the day-bar button then switches
 * to the candlestick chart, which must request, receive and show its data. Each network step is
 * awaited by polling rather than by a fixed delay.
 */
#include "FamilyPageFixture.h"
#include "FundTestLayout.h"
#include "LiveFamilyParts.h"
#include "WaitFor.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/基金/FundPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightCustomViewController.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Through the real charts and data service to the fake quote server: the fund's intraday chart
// under the funds' instance, then its first page of day bars.
TEST(FundPageContainerController, ChartsAFundFromTheServerInTheIntradayThenTheDayMode)
{
    LiveContainerParts live;
    // Without a listening server every wait below would time out, so the test stops here.
    ASSERT_TRUE(live.session.listening);
    family_page::FamilyPage<FundPageContainerController> page(fundTestLayout(), RightCustomViewController::TopHeight);
    FundPageContainerController::Parts parts = page.parts();
    KlineGraphView* kline = nullptr;
    live_family::chartsOnServer(parts, live, nullptr, &kline);
    // The container takes the parts, which were wired to the live service just before.
    FundPageContainerController container(std::move(parts), nullptr, &live.session.center);
    container.view()->show();
    container.setParams(QVariantMap{{u"StockCode"_s, u"510050"_s}, {u"Market"_s, u"USHJ"_s}});
    container.updatePageControllerView();
    // waitFor polls until the server's log holds this query, which carries the instance 311 and
    // the code.
    ASSERT_TRUE(waitFor([&] { return live.serverSaw(u"id=3&instance=311&zipversion=3&code=510050&"_s); }));
    // Pins the named id to the number seen in the query above.
    EXPECT_EQ(QuoteInstanceIds::FundIntraday, 311);

    container.menu().riKBtn->click();
    // The candlestick chart is looked at only after the day-bar click.
    ASSERT_NE(kline, nullptr);
    // Both the intraday and the default candlestick instance must have been requested for the
    // code.
    EXPECT_TRUE(live.waitForChartsOf(u"510050"_s, QuoteInstanceIds::FundIntraday, QuoteInstanceIds::KLineDefault));
    EXPECT_TRUE(waitFor([&] { return kline->kLineHasData(); }));
    EXPECT_FALSE(kline->isHidden());
}
