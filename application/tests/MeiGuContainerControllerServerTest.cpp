#include "GUI_Layer/ViewController/MeiGuContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "LiveContainerParts.h"
#include "QStringPrinting.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

// Through the real US lists, charts and data service to the fake quote server: the list of all
// US stocks fills once its financial items are in, its first row is selected, and its block
// points the column at that stock; the China-concept list asks the block server for its page.
TEST(MeiGuContainerController, FillsTheListsAndChartsTheFirstRowFromTheServer)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    FakeQuoteServer& server = live.session.server;
    server.setRows(FakeQuoteServer::overseasRows());
    server.setListMembers(QStringLiteral("DC47"), {QStringLiteral("UNQSAAPL"), QStringLiteral("UNYNIBM")});
    server.setListMembers(QStringLiteral("DAF3"), {QStringLiteral("UNQSBIDU")});
    MeiGuContainerController container(nullptr, &live.session.center, &live.parts);

    HuShenBaseTableViewController* all = LiveContainerParts::showFilled(container);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(QString::fromLatin1(all->metaObject()->className()), QStringLiteral("AllMeiGuTableViewController"));
    const QString code = LiveContainerParts::firstCode(*all);
    EXPECT_TRUE(code == QStringLiteral("AAPL") || code == QStringLiteral("IBM")) << code.toStdString();
    EXPECT_TRUE(live.waitForChartsOf(code, QuoteInstanceIds::MeiGuIntraday, QuoteInstanceIds::MeiGuKLine));

    container.zhongGaiGuBtnClicked(container.zhongGaiGuBtn());
    HuShenBaseTableViewController* chinaConcept = container.currentTableVC();
    ASSERT_TRUE(waitFor([&] { return !chinaConcept->page().isEmpty(); }));
    EXPECT_TRUE(live.waitForChartsOf(QStringLiteral("BIDU"), QuoteInstanceIds::MeiGuIntraday, QuoteInstanceIds::MeiGuKLine));
    EXPECT_EQ(container.rightColumn().kLineView()->market(), QStringLiteral("UNQS"));
}
