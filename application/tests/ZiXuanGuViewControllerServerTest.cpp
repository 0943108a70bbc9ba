#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FKTitleViewController.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/SelfStockContainerController.h"
#include "GUI_Layer/ViewController/ZiXuanGuTableViewController.h"

#include "LiveContainerParts.h"
#include "QStringPrinting.h"
#include "WaitFor.h"

#include <QWidget>

#include <gtest/gtest.h>

// Through the real containers, table, charts and data service to the fake quote server: the page
// shown offscreen fills the self-stock table, its first reply selects row 0, and the column asks
// for the stock under 111 (snapshot 222) and for its reference index under 112 (snapshot 224).
TEST(ZiXuanGuViewController, FillsTheSelfStocksAndShowsTheFirstWithItsReferenceIndex)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    live.session.server.setRows(FakeQuoteServer::cannedRows());
    live.selfStock.setSelfStocks({QStringLiteral("USHA600000")});
    ZiXuanGuViewController page(nullptr, &live.session.center, &live.parts);
    page.view()->show();

    SelfStockContainerController* selfStocks = page.selfStockContainerController();
    ZiXuanGuTableViewController* table = selfStocks->ziXuanGuTableVC();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(waitFor([&] { return table->page().size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return selfStocks->fenshiView()->stockCode() == QStringLiteral("600000"); }));
    EXPECT_EQ(page.fenShiTitleVC()->stockCodeTF()->text(), QStringLiteral("600000"));
    EXPECT_EQ(page.fenShiTitleVC()->stockNameTF()->text(), QStringLiteral("示例银行"));
    EXPECT_TRUE(live.waitForIntradayOf(QStringLiteral("600000"), QuoteInstanceIds::SelfStockIntraday));
    EXPECT_TRUE(live.waitForIntradayOf(QStringLiteral("1A0001"), QuoteInstanceIds::SelfStockReferenceIntraday));
    EXPECT_EQ(selfStocks->daPanFenShiView()->market(), QStringLiteral("USHI"));
    EXPECT_EQ(selfStocks->indexTitleView()->indexNameAndStockTF()->text(), QStringLiteral("上证指数 1A0001"));
}
