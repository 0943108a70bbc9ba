#include "GUI_Layer/ViewController/HuShenAStockContainerController.h"

#include "GUI_Layer/ViewController/ContainerPartsFactory.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "LiveQuoteSession.h"
#include "RecordingSelfStock.h"
#include "WaitFor.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

bool serverSaw(const FakeQuoteServer& server, const QString& start)
{
    const QStringList texts = server.requestTexts();
    return std::any_of(texts.begin(), texts.end(), [&start](const QString& text) { return text.startsWith(start); });
}

} // namespace

// Through the real lists, charts and data service to the fake quote server: the list on show
// fills, its first row is selected, and the column asks for that stock's charts.
TEST(HuShenAStockContainerController, FillsTheListAndChartsTheFirstRowFromTheServer)
{
    LiveQuoteSession session;
    ASSERT_TRUE(session.listening);
    RecordingSelfStock selfStock;
    ContainerPartsFactory parts(QVTableServices{.dataService = &session.service,
                                                .pool = &session.pool,
                                                .timers = &session.link.timers,
                                                .notifications = &session.center,
                                                .selfStocks = &selfStock});
    HuShenAStockContainerController container(nullptr, &session.center, &parts);
    container.view()->show();

    HuShenBaseTableViewController* list = container.currentTableVC();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QString::fromLatin1(list->metaObject()->className()), QStringLiteral("HuShenAGuTableViewController"));
    ASSERT_TRUE(waitFor([&] { return !list->page().isEmpty(); }));

    ASSERT_TRUE(waitFor([&] {
        return serverSaw(session.server, QStringLiteral("id=3&instance=211&"))
               && serverSaw(session.server, QStringLiteral("id=1&instance=422&"))
               && serverSaw(session.server, QStringLiteral("id=5&instance=212&"));
    }));
    const QString code = QVQuoteListController::stockKeyOf(list->page().first()).mid(4);
    EXPECT_TRUE(serverSaw(session.server, QStringLiteral("id=3&instance=211&zipversion=3&code=%1&").arg(code)));
}
