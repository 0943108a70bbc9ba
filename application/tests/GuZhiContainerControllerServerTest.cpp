#include "GUI_Layer/ViewController/GuZhiContainerController.h"

#include "GUI_Layer/ViewController/ContainerPartsFactory.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "LiveQuoteSession.h"
#include "RecordingSelfStock.h"
#include "WaitFor.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

bool serverSawStart(const FakeQuoteServer& server, const QString& start)
{
    const QStringList texts = server.requestTexts();
    return std::any_of(texts.begin(), texts.end(), [&start](const QString& text) { return text.startsWith(start); });
}

} // namespace

// Through the real lists, charts and data service to the fake quote server: the important
// indices fill, their first row is selected, its notification reaches the container and the
// column asks for that index's charts; the futures list behind asks for its page too.
TEST(GuZhiContainerController, FillsTheListAndChartsTheFirstRowFromTheServer)
{
    LiveQuoteSession session;
    ASSERT_TRUE(session.listening);
    RecordingSelfStock selfStock;
    ContainerPartsFactory parts(QVTableServices{.dataService = &session.service,
                                                .pool = &session.pool,
                                                .timers = &session.link.timers,
                                                .notifications = &session.center,
                                                .selfStocks = &selfStock});
    GuZhiContainerController container(nullptr, &session.center, &parts);
    container.view()->show();

    HuShenBaseTableViewController* list = container.currentTableVC();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QString::fromLatin1(list->metaObject()->className()),
              QStringLiteral("ZhongYaoZhiShuTableViewController"));
    ASSERT_TRUE(waitFor([&] { return !list->page().isEmpty(); }));
    HuShenBaseTableViewController* futures = container.madeList(2);
    ASSERT_NE(futures, nullptr);
    ASSERT_TRUE(waitFor([&] { return !futures->page().isEmpty(); })) << "the list behind fills too";

    ASSERT_TRUE(waitFor([&] {
        return serverSawStart(session.server, QStringLiteral("id=3&instance=241&"))
               && serverSawStart(session.server, QStringLiteral("id=1&instance=482&"))
               && serverSawStart(session.server, QStringLiteral("id=5&instance=242&"));
    }));
    const QString code = QVQuoteListController::stockKeyOf(list->page().first()).mid(4);
    EXPECT_TRUE(serverSawStart(session.server, QStringLiteral("id=3&instance=241&zipversion=3&code=%1&").arg(code)));
}
