#include "GUI_Layer/ViewController/GuZhiContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include "LiveContainerParts.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

// Through the real lists, charts and data service to the fake quote server: the important
// indices fill, their first row is selected, its notification reaches the container and the
// column asks for that index's charts. A list behind the one on show sends nothing and tells
// nobody of its rows; shown by its button it asks again and its highlighted first row is the
// one the charts show.
TEST(GuZhiContainerController, FillsTheListAndChartsTheFirstRowFromTheServer)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    // Each list its own rows (blocks as sent, in hexadecimal), so that the charts tell them apart.
    FakeQuoteServer& server = live.session.server;
    server.setRows(FakeQuoteServer::cannedRows() + FakeQuoteServer::futuresRows());
    server.setListMembers(QStringLiteral("D385"), {QStringLiteral("USHI1A0001"), QStringLiteral("USZI399001")});
    server.setListMembers(QStringLiteral("D2"), {QStringLiteral("USZI399006"), QStringLiteral("USHI1B0016")});
    server.setListMembers(QStringLiteral("DB5E"), {QStringLiteral("UIFFIF2412"), QStringLiteral("UIFFIH2412")});
    GuZhiContainerController container(nullptr, &live.session.center, &live.parts);

    HuShenBaseTableViewController* important = LiveContainerParts::showFilled(container);
    ASSERT_NE(important, nullptr);
    EXPECT_EQ(QString::fromLatin1(important->metaObject()->className()),
              QStringLiteral("ZhongYaoZhiShuTableViewController"));
    const QString importantCode = LiveContainerParts::firstCode(*important);
    EXPECT_TRUE(live.waitForChartsOf(importantCode, QuoteInstanceIds::GuZhiIntraday, QuoteInstanceIds::GuZhiKLine));
    EXPECT_EQ(container.rightColumn().fenShiView()->stockCode(), importantCode);

    container.guZhiQiHuoBtnClicked();
    HuShenBaseTableViewController* futures = container.madeList(2);
    ASSERT_NE(futures, nullptr);
    ASSERT_TRUE(waitFor([&] { return !futures->page().isEmpty(); }));
    const QString futuresCode = LiveContainerParts::firstCode(*futures);
    ASSERT_TRUE(waitFor([&] { return container.rightColumn().fenShiView()->stockCode() == futuresCode; }))
        << "the highlighted first row and the charts agree from the first reply";
    EXPECT_EQ(futures->selectedRowIndexs(), std::optional(QVBaseTableViewController::RowIndexes{0}));

    container.huShenZhiShuBtnClicked();
    HuShenBaseTableViewController* huShen = container.madeList(1);
    ASSERT_TRUE(waitFor([&] { return !huShen->page().isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return container.rightColumn().fenShiView()->stockCode() == LiveContainerParts::firstCode(*huShen); }));
    container.zhongYaoZhiShuBtnClicked();
    ASSERT_TRUE(waitFor([&] { return container.rightColumn().fenShiView()->stockCode() == importantCode; }));

    NotificationSpy selections(live.session.center, {AppNotification::theSelectRowDidChangedNotification});
    container.view()->hide();
    container.view()->show();
    ASSERT_TRUE(waitFor([&] { return selections.count(AppNotification::theSelectRowDidChangedNotification) == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(selections.count(AppNotification::theSelectRowDidChangedNotification), 1) << "only the list on show";
    EXPECT_EQ(container.rightColumn().fenShiView()->stockCode(), importantCode);
}
