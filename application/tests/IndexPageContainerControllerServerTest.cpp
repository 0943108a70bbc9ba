#include "AGuTestLayout.h"
#include "FamilyPageFixture.h"
#include "LiveFamilyParts.h"
#include "WaitFor.h"

#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/ViewController/IndexStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/指数/IndexPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightCustomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/IndexStockRightTopViewController.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Through the real charts, panels and data service to the fake quote server: the Shanghai index
// charted under the index page's instance, its quote head filled and the Shanghai A shares
// listed beside it.
TEST(IndexPageContainerController, ShowsAnIndexFromTheServerWithItsQuoteHeadAndConstituents)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    live.session.server.setRows(FakeQuoteServer::rowsOf(FakeCodeTable::entries()));
    live.session.server.setListMembers(u"15"_s, {u"USHA600000"_s, u"USHA600004"_s});
    family_page::FamilyPage<IndexPageContainerController> page(
        familyTestLayout(u"IndexPageContainerController"_s, FamilyPageContainerLayout::Menu::Charts),
        RightCustomViewController::TopHeight);
    IndexPageContainerController::Parts parts = page.parts();
    live_family::chartsOnServer(parts, live);
    IndexStockRightTopViewController* top = nullptr;
    parts.children.makeTopPanel = live_family::topPanelOnServer(live, top);
    parts.makeConstituents = [&live] {
        return std::make_unique<IndexStockRightBottomViewController>(live_family::listServices(live));
    };
    IndexPageContainerController container(std::move(parts), nullptr, &live.session.center);
    container.view()->show();
    container.setParams(QVariantMap{{u"StockCode"_s, u"1A0001"_s}, {u"Market"_s, u"USHI"_s}});
    container.updatePageControllerView();

    EXPECT_TRUE(waitFor([&] { return live.serverSaw(u"id=3&instance=321&zipversion=3&code=1A0001&"_s); }));
    EXPECT_TRUE(live.serverSaw(u"id=1&instance=642&zipversion=3&codelist=1A0001&"_s)) << "the snapshot under twice";
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(waitFor([top] { return top->indexName()->text() == u"上证指数"_s; }));
    IndexStockRightBottomViewController* constituents = container.indexPanKouBottomVC();
    EXPECT_TRUE(waitFor([constituents] { return constituents->page().size() == 2; }))
        << live.session.server.requestTexts().filter(u"id=7"_s).join(u"\n"_s).toStdString();
}
