#include "GUI_Layer/ViewController/GuZhiContainerController.h"

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "LiveContainerParts.h"
#include "WaitFor.h"

#include <QWidget>

#include <gtest/gtest.h>

// Through the real lists, charts and data service to the fake quote server: the important
// indices fill, their first row is selected, its notification reaches the container and the
// column asks for that index's charts; the futures list behind fills too.
TEST(GuZhiContainerController, FillsTheListAndChartsTheFirstRowFromTheServer)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    GuZhiContainerController container(nullptr, &live.session.center, &live.parts);
    container.view()->show();

    HuShenBaseTableViewController* list = container.currentTableVC();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QString::fromLatin1(list->metaObject()->className()),
              QStringLiteral("ZhongYaoZhiShuTableViewController"));
    ASSERT_TRUE(waitFor([&] { return !list->page().isEmpty(); }));
    HuShenBaseTableViewController* futures = container.madeList(2);
    ASSERT_NE(futures, nullptr);
    ASSERT_TRUE(waitFor([&] { return !futures->page().isEmpty(); }));

    ASSERT_TRUE(waitFor([&] {
        return live.serverSaw(QStringLiteral("id=3&instance=241&")) && live.serverSaw(QStringLiteral("id=1&instance=482&"))
               && live.serverSaw(QStringLiteral("id=5&instance=242&"));
    }));
    const QString code = QVQuoteListController::stockKeyOf(list->page().first()).mid(4);
    EXPECT_TRUE(live.serverSaw(QStringLiteral("id=3&instance=241&zipversion=3&code=%1&").arg(code)));
}
