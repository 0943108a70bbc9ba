#include "GUI_Layer/ViewController/HuShenAStockContainerController.h"

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "LiveContainerParts.h"
#include "WaitFor.h"

#include <QWidget>

#include <gtest/gtest.h>

// Through the real lists, charts and data service to the fake quote server: the list on show
// fills, its first row is selected, and the column asks for that stock's charts.
TEST(HuShenAStockContainerController, FillsTheListAndChartsTheFirstRowFromTheServer)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    HuShenAStockContainerController container(nullptr, &live.session.center, &live.parts);
    container.view()->show();

    HuShenBaseTableViewController* list = container.currentTableVC();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QString::fromLatin1(list->metaObject()->className()), QStringLiteral("HuShenAGuTableViewController"));
    ASSERT_TRUE(waitFor([&] { return !list->page().isEmpty(); }));

    ASSERT_TRUE(waitFor([&] {
        return live.serverSaw(QStringLiteral("id=3&instance=211&")) && live.serverSaw(QStringLiteral("id=1&instance=422&"))
               && live.serverSaw(QStringLiteral("id=5&instance=212&"));
    }));
    const QString code = QVQuoteListController::stockKeyOf(list->page().first()).mid(4);
    EXPECT_TRUE(live.serverSaw(QStringLiteral("id=3&instance=211&zipversion=3&code=%1&").arg(code)));
}
