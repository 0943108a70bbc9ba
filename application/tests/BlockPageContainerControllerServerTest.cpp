/*
 * Runs one sector page end to end through a live session, with real charts, panels and data
 * service, against the fake quote server. The server is given the code table and a three-stock
 * member list for URFI991001. The page's chart and top-panel makers are replaced by server-backed
 * ones, and the top panel is captured through an out pointer. The test then waits on server
 * traffic and widget text, not on direct calls.
 */
#include "AGuTestLayout.h"
#include "FamilyPageFixture.h"
#include "LiveFamilyParts.h"
#include "WaitFor.h"

#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "GUI_Layer/ViewController/BlockStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/板块/BlockPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/BlockPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/BlockStockRightTopViewContoller.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Through the real charts, panels and data service to the fake quote server: a sector charted
// under the sector page's instance, its quote head filled, and its member stocks listed once the
// top panel has reported the sector.
TEST(BlockPageContainerController, ShowsASectorFromTheServerWithItsQuoteHeadAndThenItsMembers)
{
    LiveContainerParts live;
    // Without a listening server none of the later waits could succeed, so the test stops here.
    ASSERT_TRUE(live.session.listening);
    live.session.server.setRows(FakeQuoteServer::rowsOf(FakeCodeTable::entries()));
    live.session.server.setListMembers(u"URFI991001"_s, {u"USHA600000"_s, u"USHA600004"_s, u"USHA600009"_s});
    family_page::FamilyPage<BlockPageContainerController> page(
        familyTestLayout(u"BlockPageContainerController"_s, FamilyPageContainerLayout::Menu::ChartsOnly),
        BlockPanKouContainerViewController::TopHeight);
    BlockPageContainerController::Parts parts = page.parts();
    live_family::chartsOnServer(parts, live);
    BlockStockRightTopViewContoller* top = nullptr;
    // The maker stores the panel it builds into top, which stays null until the container builds
    // its children.
    parts.children.makeTopPanel = live_family::topPanelOnServer(live, top);
    parts.makeBottomPanel = [&live] {
        return std::make_unique<BlockStockRightBottomViewController>(live_family::listServices(live));
    };
    BlockPageContainerController container(std::move(parts), nullptr, &live.session.center);
    container.view()->show();
    // The parameters must be set before updatePageControllerView, which reads them to request the
    // sector.
    container.setParams(QVariantMap{{u"StockCode"_s, u"991001"_s}, {u"Market"_s, u"URFI"_s}});
    container.updatePageControllerView();

    EXPECT_TRUE(waitFor([&] { return live.serverSaw(u"id=3&instance=331&zipversion=3&code=991001&"_s); }));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(waitFor([top] { return top->indexName()->text() == u"金融板块"_s; }));
    BlockStockRightBottomViewController* bottom = container.blockPanKouBottomVC();
    // Three rows is the size of the member list given to the server for this sector.
    EXPECT_TRUE(waitFor([bottom] { return bottom->page().size() == 3; }));
    // The id 7 request is the bottom panel's member-page request, which goes out only after the
    // top panel's report.
    EXPECT_TRUE(live.serverSaw(u"id=7&"_s));
}
