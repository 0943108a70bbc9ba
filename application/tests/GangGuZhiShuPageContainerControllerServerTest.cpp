/*
 * Runs the HK index page container against the fake quote server, with real charts, top panel and
 * major-index list wired in by the live_family helpers. The test sets the server's rows and the
 * three members of block D385, and builds the container from the family page's parts with
 * factories backed by the server. It then shows the container so the list loads, points the page
 * at HSI, picks the sixty-minute item and points it at DJI. Along the way it checks the server's
 * requests and the top panel's name, and that the list's request count, selection and size are
 * unchanged.
 */
#include "FamilyPageFixture.h"
#include "GangGuZhiShuTestLayout.h"
#include "LiveFamilyParts.h"
#include "WaitFor.h"

#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/港股指数/GangGuZhiShuPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuZhiShuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股指数/GangGuZhiShuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股指数/GangGuZhiShuRightTopViewController.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Counts every logged request for the D385 block, whatever else it asks for. The test compares
// this count before and after the page updates, so a list request caused by setParams would show
// as a larger number.
qsizetype majorIndexRequests(const LiveContainerParts& live)
{
    const QStringList texts = live.session.server.requestTexts();
    return std::ranges::count_if(texts, [](const QString& text) { return text.contains(u"blockid=D385"_s); });
}

} // namespace

// Through the real charts, top panel, list and data service to the fake quote server: the page
// shows a Hong Kong index, then an overseas one on the same cycle, while the major-index list
// beside them asks for nothing more.
TEST(GangGuZhiShuPageContainerController, ShowsIndicesFromTheServerBesideAMajorIndexListThatStaysPut)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    // The server answers codes from the fake code table, and D385 gets three members, which is the
    // page size the list must reach before the baseline is taken.
    live.session.server.setRows(FakeQuoteServer::rowsOf(FakeCodeTable::entries()));
    live.session.server.setListMembers(u"D385"_s, {u"UHKIHSI"_s, u"UHKIHSCEI"_s, u"UFIIDJI"_s});
    family_page::FamilyPage<GangGuZhiShuPageContainerController> page(gangGuZhiShuTestLayout(),
                                                                      GangGuZhiShuPanKouContainerController::TopHeight);
    const QVTableServices lists = live_family::listServices(live);
    GangGuZhiShuPageContainerController::Parts parts = page.parts();
    KlineGraphView* kline = nullptr;
    // Only the K-line chart pointer is kept, for the check after the cycle change.
    live_family::chartsOnServer(parts, live, nullptr, &kline);
    parts.children.makeHolder = [] { return std::make_unique<GangGuZhiShuPanKouContainerController>(); };
    GangGuZhiShuRightTopViewController* top = nullptr;
    parts.children.makeTopPanel = live_family::topPanelOnServer(live, top);
    parts.makeMajorIndexList = [&lists] { return std::make_unique<GangGuZhiShuRightBottomViewController>(lists); };
    // The parts, with all the factories set above, are moved into the container, which builds its
    // children from them.
    GangGuZhiShuPageContainerController container(std::move(parts), nullptr, &live.session.center);
    container.view()->show();
    GangGuZhiShuRightBottomViewController* list = container.zhongYaoZhiShuPanKouBottomVC();
    // The baseline is read only after the list holds all three members, so its first page request
    // is already counted and only later requests could change the number.
    ASSERT_TRUE(waitFor([list] { return list->page().size() == 3; }));
    const qsizetype listRequests = majorIndexRequests(live);
    const QString listSelection = list->selectedCode();

    container.setParams(QVariantMap{{u"StockCode"_s, u"HSI"_s}, {u"Market"_s, u"UHKI"_s}});
    container.updatePageControllerView();
    ASSERT_TRUE(waitFor([&] { return live.serverSaw(u"id=3&instance=311&zipversion=3&code=HSI&"_s); }));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(waitFor([top] { return top->indexName()->text() == u"恒生指数"_s; }));

    // The cycle is picked while HSI is shown, and the DJI request below must carry it, so the
    // choice has to outlive a change of both index and market.
    container.menu().sixtyMinute->click();
    ASSERT_NE(kline, nullptr);
    container.setParams(QVariantMap{{u"StockCode"_s, u"DJI"_s}, {u"Market"_s, u"UFII"_s}});
    container.updatePageControllerView();
    EXPECT_TRUE(waitFor([top] { return top->indexName()->text() == u"道琼斯工业指数"_s; }));
    EXPECT_TRUE(waitFor([&] { return live.serverSaw(u"id=19&instance=1045&zipversion=3&code=DJI&market=UFII&"_s); }))
        << "the 60-minute bars chosen for the Hong Kong index";
    EXPECT_EQ(majorIndexRequests(live), listRequests) << "the list is never pointed at the page's index";
    EXPECT_EQ(list->selectedCode(), listSelection);
    EXPECT_EQ(list->page().size(), 3);
}
