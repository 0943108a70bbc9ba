// An order confirmed in the order view whose link drops before the broker's answer, against the
// fake broker on a real trade session: the user is told its state is unknown, it is not sent
// again, and once the session is back the day's orders show it placed, which the user is told
// as for an accepted order, and the orders tables are told to refresh.
#include "BrokerOrderView.h"
#include "NotificationSpy.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(JYMaiMaiView, AnOrderWhoseLinkDropsBeforeItsAnswerIsReportedUnknownThenPlacedAndNotSentAgain)
{
    BrokerSessionFixture broker;
    ASSERT_TRUE(broker.logIn(testsupport::FakeBrokerBook::DemoBook().Accounts().front()));
    ASSERT_TRUE(waitFor([&] { return broker.account->isUserLogin(); }));
    NotificationSpy refreshes(broker.center, {u"refreshdata_after_weituo"_s});
    BrokerOrderView desk(broker);
    JYMaiMaiView& view = desk.view;
    FakeNotificationBackend& desktop = desk.desktop;
    QTest::keyClicks(view.outlets().stockCodeTextField, u"600000"_s);
    ASSERT_TRUE(waitFor([&] { return !view.outlets().jiaGeTextField->text().isEmpty(); }));
    view.outlets().shuliangTextField->setText(u"100"_s);

    broker.server.SetReplyFault(258, testsupport::FakeBrokerServer::ReplyFault::CloseUnanswered);
    view.outlets().okMaiMaiButton->click();
    ASSERT_EQ(broker.accounts.alerts.shown().size(), 1);
    broker.accounts.alerts.answer(0);

    ASSERT_TRUE(waitFor([&] { return broker.accounts.alerts.shown().size() == 2; }));
    EXPECT_EQ(broker.accounts.alerts.shown().back().request.informativeText, u"委托状态未知"_s);
    EXPECT_TRUE(desktop.delivered().empty()) << "no acceptance was announced";

    broker.session.reconnectSession();
    ASSERT_TRUE(waitFor([&] { return broker.server.LoggedIn(1); }));
    ASSERT_TRUE(waitFor([&] { return refreshes.count(u"refreshdata_after_weituo"_s) == 1; }));
    EXPECT_EQ(refreshes.lastObject(u"refreshdata_after_weituo"_s), QVariant(u"258"_s));
    ASSERT_TRUE(waitFor([&] { return desktop.delivered().size() == 1; }));
    EXPECT_TRUE(desktop.delivered().front().text.contains(u"合同号"_s)) << desktop.delivered().front().text.toStdString();
    int orders = 0;
    for (const testsupport::BrokerPacket& packet : broker.server.Packets())
        orders += packet.type == 258 ? 1 : 0;
    EXPECT_EQ(orders, 1);
}
