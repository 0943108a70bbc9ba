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

#include <QWidget>

#include <gtest/gtest.h>

// Through the real lists, charts and data service to the fake quote server: the important
// indices fill, their first row is selected, its notification reaches the container and the
// column asks for that index's charts; the futures list behind fills too.
//
// Every list made keeps running behind the one on show and posts its first row when it fills
// after an appearance. The list on show starts last, so with a server that answers in order
// its row is the one the charts end on.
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
    HuShenBaseTableViewController* futures = container.madeList(2);
    ASSERT_NE(futures, nullptr);
    ASSERT_TRUE(waitFor([&] { return !futures->page().isEmpty(); }));
    const QString importantCode = LiveContainerParts::firstCode(*important);
    EXPECT_TRUE(live.waitForChartsOf(importantCode, QuoteInstanceIds::GuZhiIntraday, QuoteInstanceIds::GuZhiKLine));
    EXPECT_EQ(container.rightColumn().fenShiView()->stockCode(), importantCode) << "not the futures list's row";

    container.huShenZhiShuBtnClicked();
    HuShenBaseTableViewController* huShen = container.madeList(1);
    ASSERT_TRUE(waitFor([&] { return !huShen->page().isEmpty(); }));
    ASSERT_EQ(container.rightColumn().fenShiView()->stockCode(), LiveContainerParts::firstCode(*huShen));
    container.zhongYaoZhiShuBtnClicked();

    NotificationSpy selections(live.session.center, {AppNotification::theSelectRowDidChangedNotification});
    container.view()->hide();
    container.view()->show();
    ASSERT_TRUE(waitFor([&] { return selections.count(AppNotification::theSelectRowDidChangedNotification) == 3; }));
    EXPECT_EQ(container.rightColumn().fenShiView()->stockCode(), importantCode) << "the list on show posts last";
}
