#include "GUI_Layer/ViewController/HuShenAStockContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "LiveContainerParts.h"

#include <gtest/gtest.h>

// Through the real lists, charts and data service to the fake quote server: the list on show
// fills, its first row is selected, and the column asks for that stock's charts.
TEST(HuShenAStockContainerController, FillsTheListAndChartsTheFirstRowFromTheServer)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    HuShenAStockContainerController container(nullptr, &live.session.center, &live.parts);

    HuShenBaseTableViewController* list = LiveContainerParts::showFilled(container);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QString::fromLatin1(list->metaObject()->className()), QStringLiteral("HuShenAGuTableViewController"));
    EXPECT_TRUE(live.waitForChartsOf(LiveContainerParts::firstCode(*list), QuoteInstanceIds::HuShenAIntraday,
                                     QuoteInstanceIds::HuShenAKLine));
}
