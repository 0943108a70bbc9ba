#include "GUI_Layer/ViewController/GangGuContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "LiveContainerParts.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

// Through the real Hong Kong lists, charts and data service to the fake quote server: the list
// of all Hong Kong stocks fills, its first row is selected, and its block points the column at
// that stock.
TEST(GangGuContainerController, FillsTheListAndChartsTheFirstRowFromTheServer)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    live.session.server.setRows(FakeQuoteServer::overseasRows());
    live.session.server.setListMembers(QStringLiteral("B"), {QStringLiteral("UHKM00700"), QStringLiteral("UHKM00005")});
    GangGuContainerController container(nullptr, &live.session.center, &live.parts);

    HuShenBaseTableViewController* list = LiveContainerParts::showFilled(container);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QString::fromLatin1(list->metaObject()->className()), QStringLiteral("AllGangGuTableViewController"));
    const QString code = LiveContainerParts::firstCode(*list);
    EXPECT_TRUE(code == QStringLiteral("00700") || code == QStringLiteral("00005")) << code.toStdString();
    EXPECT_TRUE(live.waitForChartsOf(code, QuoteInstanceIds::GangGuIntraday, QuoteInstanceIds::GangGuKLine));
    EXPECT_EQ(container.rightColumn().kLineView()->market(), QStringLiteral("UHKM"));
}
