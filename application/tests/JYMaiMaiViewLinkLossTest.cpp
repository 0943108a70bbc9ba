// An order confirmed in the order view whose link drops before the broker's answer, or whose
// answer cannot be read, against the fake broker on a real trade session: the user is told its
// state is unknown, it is not sent again, and once the day's orders have been asked for they show
// it placed, which the user is told as for an accepted order, and the orders tables are told to
// refresh.
#include "BrokerOrderView.h"
#include "NotificationSpy.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A buy of 600000 typed in the order view over a real trade session, its answer spoilt as the
// fault has it, confirmed by the user.
struct ConfirmedOrder
{
    explicit ConfirmedOrder(testsupport::FakeBrokerServer::ReplyFault fault)
    {
        EXPECT_TRUE(broker.logIn(testsupport::FakeBrokerBook::DemoBook().Accounts().front()));
        EXPECT_TRUE(waitFor([&] { return broker.account->isUserLogin(); }));
        QTest::keyClicks(view.outlets().stockCodeTextField, u"600000"_s);
        EXPECT_TRUE(waitFor([&] { return !view.outlets().jiaGeTextField->text().isEmpty(); }));
        view.outlets().shuliangTextField->setText(u"100"_s);
        broker.server.SetReplyFault(258, fault);
        view.outlets().okMaiMaiButton->click();
        EXPECT_EQ(broker.accounts.alerts.shown().size(), 1);
        broker.accounts.alerts.answer(0);
    }

    int ordersAtTheBroker() const
    {
        int orders = 0;
        for (const testsupport::BrokerPacket& packet : broker.server.Packets())
            orders += packet.type == 258 ? 1 : 0;
        return orders;
    }

    BrokerSessionFixture broker;
    NotificationSpy refreshes{broker.center, {u"refreshdata_after_weituo"_s}};
    BrokerOrderView desk{broker};
    JYMaiMaiView& view = desk.view;
    FakeNotificationBackend& desktop = desk.desktop;
};

} // namespace

TEST(JYMaiMaiView, AnOrderWhoseLinkDropsBeforeItsAnswerIsReportedUnknownThenPlacedAndNotSentAgain)
{
    ConfirmedOrder order(testsupport::FakeBrokerServer::ReplyFault::CloseUnanswered);
    auto& [broker, refreshes, desk, view, desktop] = order;

    ASSERT_TRUE(waitFor([&] { return broker.accounts.alerts.shown().size() == 2; }));
    EXPECT_EQ(broker.accounts.alerts.shown().back().request.informativeText, u"委托状态未知"_s);
    EXPECT_TRUE(desktop.delivered().empty()) << "no acceptance was announced";

    broker.session.reconnectSession();
    ASSERT_TRUE(waitFor([&] { return broker.server.LoggedIn(1); }));
    ASSERT_TRUE(waitFor([&] { return refreshes.count(u"refreshdata_after_weituo"_s) == 1; }));
    EXPECT_EQ(refreshes.lastObject(u"refreshdata_after_weituo"_s), QVariant(u"258"_s));
    ASSERT_TRUE(waitFor([&] { return desktop.delivered().size() == 1; }));
    EXPECT_TRUE(desktop.delivered().front().text.contains(u"合同号"_s)) << desktop.delivered().front().text.toStdString();
    EXPECT_EQ(order.ordersAtTheBroker(), 1);
}

// The broker placed the order but its answer cannot be read, the link kept: the user is told the
// order's state is unknown, never an empty warning, and the day's orders, asked for at once, show
// it placed.
TEST(JYMaiMaiView, AnOrderWhoseAnswerCannotBeReadIsReportedUnknownThenPlaced)
{
    ConfirmedOrder order(testsupport::FakeBrokerServer::ReplyFault::Unreadable);
    auto& [broker, refreshes, desk, view, desktop] = order;

    ASSERT_TRUE(waitFor([&] { return broker.accounts.alerts.shown().size() == 2; }));
    EXPECT_EQ(broker.accounts.alerts.shown().back().request.informativeText, u"委托状态未知"_s);
    ASSERT_TRUE(waitFor([&] { return desktop.delivered().size() == 1; }));
    EXPECT_TRUE(desktop.delivered().front().text.contains(u"合同号"_s)) << desktop.delivered().front().text.toStdString();
    EXPECT_EQ(refreshes.count(u"refreshdata_after_weituo"_s), 1);
    EXPECT_FALSE(broker.server.LoggedIn(1)) << "the link stayed up: no new login";
    EXPECT_EQ(order.ordersAtTheBroker(), 1);
}

// The link drops while an order is typed: confirmed, it brings the reconnect question and is not
// sent, and the view warns that it was not sent, so that the code emptied behind it does not pass
// for an order on its way.
TEST(JYMaiMaiView, AnOrderConfirmedWhileTheLinkIsLostIsToldItWasNotSent)
{
    BrokerSessionFixture broker;
    BrokerOrderView desk{broker};
    JYMaiMaiView& view = desk.view;
    ASSERT_TRUE(broker.logIn(testsupport::FakeBrokerBook::DemoBook().Accounts().front()));
    ASSERT_TRUE(waitFor([&] { return broker.account->isUserLogin(); }));
    QTest::keyClicks(view.outlets().stockCodeTextField, u"600000"_s);
    ASSERT_TRUE(waitFor([&] { return !view.outlets().jiaGeTextField->text().isEmpty(); }));
    view.outlets().shuliangTextField->setText(u"100"_s);
    broker.server.CloseConnections();
    ASSERT_TRUE(waitFor([&] { return broker.session.isDisconnected(); }));
    const int questions = broker.account->reconnectQuestions();

    view.outlets().okMaiMaiButton->click();
    ASSERT_EQ(broker.accounts.alerts.shown().size(), 1);
    broker.accounts.alerts.answer(0);
    ASSERT_TRUE(waitFor([&] { return broker.accounts.alerts.shown().size() == 2; }));
    EXPECT_EQ(broker.accounts.alerts.shown().back().request.informativeText, u"交易连接已断开，请求未发送"_s);
    EXPECT_EQ(broker.account->reconnectQuestions(), questions + 1);
    for (const testsupport::BrokerPacket& packet : broker.server.Packets())
        EXPECT_NE(packet.type, 258) << "no order reached the broker";
}
