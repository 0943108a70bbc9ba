// The broker refuses an order while another alert is on screen, against the fake broker on a
// real trade session: the refusal waits for that alert and is then shown, not lost.
#include "BrokerOrderView.h"
#include "WaitFor.h"

#include "support/Gb18030Text.h"
#include "support/TradeReplyBuilder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(JYMaiMaiView, ARefusalArrivingUnderAnotherAlertIsShownOnceThatOneIsAnswered)
{
    BrokerSessionFixture broker;
    ASSERT_TRUE(broker.logIn(testsupport::FakeBrokerBook::DemoBook().Accounts().front()));
    ASSERT_TRUE(waitFor([&] { return broker.account->isUserLogin(); }));
    BrokerOrderView desk(broker);
    JYMaiMaiView& view = desk.view;
    FakeAlertPresenter& alerts = broker.accounts.alerts;
    QTest::keyClicks(view.outlets().stockCodeTextField, u"600000"_s);
    ASSERT_TRUE(waitFor([&] { return !view.outlets().jiaGeTextField->text().isEmpty(); }));
    view.outlets().shuliangTextField->setText(u"100"_s);
    testsupport::TradeReply refusal;
    refusal.typeWord = 258;
    refusal.errorCode = -1;
    refusal.errorMessage = testsupport::Gb18030("可用资金不足");
    broker.server.ScriptAnswer(258, refusal);

    view.outlets().okMaiMaiButton->click();
    ASSERT_EQ(alerts.shown().size(), 1);
    alerts.answer(0);
    // Before the broker's answer can reach the view.
    QWidget elsewhere;
    ASSERT_TRUE(alerts.beginSheet(&elsewhere, AlertRequest{u"另一提示"_s, QString(), {}}, {}));

    ASSERT_TRUE(waitFor([&] { return alerts.waitingCount() == 1; }));
    ASSERT_EQ(alerts.shown().size(), 2);
    ASSERT_TRUE(alerts.answer(0));
    ASSERT_EQ(alerts.shown().size(), 3);
    EXPECT_EQ(alerts.shown().back().request.informativeText, u"可用资金不足"_s);
    EXPECT_EQ(alerts.shown().back().window, view.window());
}
