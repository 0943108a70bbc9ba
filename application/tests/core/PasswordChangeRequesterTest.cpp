// The password change's requests against the fake broker, its answers read into outcomes, and its
// rules: the kinds offered, the form's checks and the simple password warning.
#include "Trade/PasswordChangeRequester.h"

#include "Public/CustomInfo.h"
#include "Trade/TradeReqType.h"
#include "Trade/UserManager.h"

#include "BrokerSessionFixture.h"
#include "BrokerCustomisation.h"
#include "FakeEngineSink.h"
#include "QStringPrinting.h"
#include "RecordingTradeRequester.h"
#include "TemporaryDocuments.h"
#include "TradeAccountFixture.h"
#include "WaitFor.h"
#include "support/Gb18030Text.h"

#include "trade_client/CTradeResponse.h"


#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// Named, not anonymous: the suite shares a unit with other suites in batched builds.
namespace passwordchangetest {

using testsupport::BrokerAccount;
using testsupport::BrokerPacket;
using testsupport::FakeBrokerBook;
using testsupport::WaitUntil;
using Requester = PasswordChangeRequester;

// Every requester's id callback returns this value; the last test checks that a sent request
// carries it.
constexpr qint64 InstanceId = 4712;

// The demo account with a communication password.
BrokerAccount accountWithBothPasswords()
{
    // The form and packet tests take this account's trade, fund and communication passwords as the
    // stored ones.
    return FakeBrokerBook::DemoBook().Accounts().at(1);
}


std::string valueIn(const std::map<std::string, std::string>& fields, const std::string& key)
{
    const auto found = fields.find(key);
    return found == fields.end() ? std::string("<none>") : found->second;
}

// Builds a fake broker reply of the given type and reads it the way the requester does, with no
// session or broker involved.
Requester::Outcome outcomeOf(unsigned short type, const FakeEngineSink::Values& values = {})
{
    const std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(type, 1, values);
    return Requester::readReply(*reply->GetTradeReplyPacket());
}

TEST(PasswordChangeRequester, TheOfferedKindsAndTheCurrentOne)
{
    constexpr quint64 T = Requester::TradePassword, F = Requester::FundPassword, C = Requester::CommPassword;
    const struct
    {
        quint64 types;
        quint64 offered;
    } sets[] = {{0, T | F}, {8, T | F}, {C, C}, {T | C, T | C}, {7, 7}, {C | 8, C | 8}};
    for (const auto& s : sets)
        EXPECT_EQ(Requester::offeredKinds(s.types), s.offered) << s.types;

    const struct
    {
        quint64 types;
        quint64 current;
        quint64 result;
    } currents[] = {{T | F, F, F}, {C, T, C}, {F | C, T, F}, {T, C, T}, {0, C, C}};
    for (const auto& c : currents)
        EXPECT_EQ(Requester::currentKindIn(c.types, c.current), c.result) << c.types << " " << c.current;

    EXPECT_EQ(Requester::kindName(T), "交易密码");
    EXPECT_EQ(Requester::kindName(F), "资金密码");
    EXPECT_EQ(Requester::kindName(C), "通讯密码");
    // A combined set has no name, so only single kinds map to a label.
    EXPECT_EQ(Requester::kindName(T | F), "");

    const TemporaryDocuments documents;
    TradeAccountFixture accounts;
    RecordingTradeRequester replies;
    // MODPWDTYPE sets the customised kinds directly. The value 0 falls back to trade plus fund,
    // like offeredKinds(0).
    const BrokerCustomisation allKinds({{QStringLiteral("MODPWDTYPE"), 7}});
    const BrokerCustomisation none({{QStringLiteral("MODPWDTYPE"), 0}});
    EXPECT_EQ(Requester(replies, [] { return InstanceId; }, &accounts.users, allKinds.info()).customisedKinds(), 7u);
    EXPECT_EQ(Requester(replies, [] { return InstanceId; }, &accounts.users, none.info()).customisedKinds(), T | F);
}

// In order: presence, the stored password, presence, length, difference, confirmation.
TEST(PasswordChangeRequester, EachCheckOfTheFormHasItsMessage)
{
    const QString trade = QString::fromStdString(accountWithBothPasswords().tradePassword);
    const QString comm = QString::fromStdString(accountWithBothPasswords().commPassword);
    // Each row gives kind, old, new and confirmation with the expected message, or nullptr when
    // the form passes. The fund row passes with a made-up old password, so that kind's old
    // password is not compared with a stored one. The communication row fails when given the trade
    // password.
    const struct
    {
        quint64 kind;
        QString oldPwd, newPwd, confirmation;
        const char* error;
    } cases[] = {
        {Requester::TradePassword, "", "qv7k2m", "qv7k2m", "请输入交易密码"},
        {Requester::FundPassword, "", "qv7k2m", "qv7k2m", "请输入资金密码"},
        {Requester::TradePassword, "wrong1", "qv7k2m", "qv7k2m", "密码输入错误，请重新输入"},
        {Requester::CommPassword, trade, "qv7k2m", "qv7k2m", "密码输入错误，请重新输入"},
        {Requester::FundPassword, "any-old", "qv7k2m", "qv7k2m", nullptr},
        {Requester::TradePassword, trade, "", "", "密码不能为空，请输入新密码"},
        {Requester::TradePassword, trade, "12345", "12345", "密码长度不能小于6位，请重新输入"},
        {Requester::TradePassword, trade, trade, trade, "新密码不得与原密码相同，请重新输入"},
        {Requester::CommPassword, comm, "qv7k2m", "", "请确认新密码"},
        {Requester::CommPassword, comm, "qv7k2m", "qv7k2n", "两次密码输入不一致，请重新输入"},
        {Requester::CommPassword, comm, "qv7k2m", "qv7k2m", nullptr},
    };
    TradeAccountFixture accounts;
    accounts.logIn(accountWithBothPasswords());
    RecordingTradeRequester replies;
    // Built without customisation info; the form rules checked here do not depend on it.
    const Requester requester(replies, [] { return InstanceId; }, &accounts.users);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldPwd.toStdString() + "/" + c.newPwd.toStdString() + "/" + c.confirmation.toStdString());
        const std::optional<QString> error = requester.formError(c.kind, c.oldPwd, c.newPwd, c.confirmation);
        // value_or makes a form that wrongly passes print "<passes>" instead of dereferencing an
        // empty optional.
        if (c.error)
            EXPECT_EQ(error.value_or("<passes>"), QString::fromUtf8(c.error));
        else
            EXPECT_FALSE(error.has_value()) << error->toStdString();
    }
}

TEST(PasswordChangeRequester, WithoutAnActiveAccountThereIsNoStoredPasswordToCompareWith)
{
    TradeAccountFixture accounts;
    const auto account = accounts.logIn(accountWithBothPasswords());
    // With the account inactive the requester has no stored password, so a made-up old password
    // passes the form. sendChange then sends nothing through this requester.
    account->setBActiveUser(false);
    RecordingTradeRequester replies;
    Requester requester(replies, [] { return InstanceId; }, &accounts.users);
    EXPECT_FALSE(requester.formError(Requester::TradePassword, "any-old", "qv7k2m", "qv7k2m").has_value());
    requester.sendChange(Requester::TradePassword, "any-old", "qv7k2m");
    // None of the account's recorded requests may come from this requester.
    for (const RecordingUserModel::SentRequest& sent : account->sentRequests())
        EXPECT_FALSE(sent.sentBy(replies));
}

TEST(PasswordChangeRequester, ASimplePasswordNeedsAWarningUnlessTheBrokerTurnedTheCheckOff)
{
    const TemporaryDocuments documents;
    TradeAccountFixture accounts;
    RecordingTradeRequester replies;
    // An empty customisation leaves the simple-password check on; SimplePasswordCheck set to NO
    // turns it off.
    const BrokerCustomisation checked({});
    const BrokerCustomisation unchecked({{QStringLiteral("SimplePasswordCheck"), QStringLiteral("NO")}});
    const Requester warns(replies, [] { return InstanceId; }, &accounts.users, checked.info());
    const Requester silent(replies, [] { return InstanceId; }, &accounts.users, unchecked.info());
    // Rising digits, one repeated digit, falling letters and a repeated pair all count as simple,
    // while qv7k2m does not.
    for (const char* simple : {"123456", "111111", "fedcba", "abab"}) {
        EXPECT_TRUE(warns.needsSimpleWarning(QString::fromUtf8(simple))) << simple;
        EXPECT_FALSE(silent.needsSimpleWarning(QString::fromUtf8(simple))) << simple;
    }
    EXPECT_FALSE(warns.needsSimpleWarning(QStringLiteral("qv7k2m")));
}

// Every key the broker reads, in the packet as it arrived, and the broker's answer.
TEST(PasswordChangeRequester, OneRequestPerChangeWithTheKeysOfItsKind)
{
    const BrokerAccount demo = accountWithBothPasswords();
    const struct
    {
        quint64 kind;
        unsigned short type;
        std::string oldPwd;
        const char* mmlx;
        const char* message;
        bool logout;
    } cases[] = {
        {Requester::TradePassword, 0x1001, demo.tradePassword, "1029", "修改交易密码成功，请重新登录", true},
        {Requester::FundPassword, 0x404, demo.fundPassword, "1122", "修改资金密码成功！", false},
        {Requester::CommPassword, 0xF, demo.commPassword, "1030", "修改通讯密码成功，请重新登录", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A fresh session for each kind, so the server's packet record holds only this change.
        BrokerSessionFixture broker;
        ASSERT_TRUE(broker.logIn(demo));
        // Login completes asynchronously and must finish before the change is sent.
        ASSERT_TRUE(WaitUntil([&] { return broker.account->isUserLogin(); }));
        RecordingTradeRequester replies;
        Requester requester(replies, [] { return InstanceId; }, &broker.accounts.users);
        requester.sendChange(c.kind, QString::fromStdString(c.oldPwd), QStringLiteral("qv7k2m"));
        // The reply arrives asynchronously; one recorded reply means the round trip is done.
        ASSERT_TRUE(WaitUntil([&] { return replies.count() == 1; }));

        std::vector<BrokerPacket> packets;
        for (const BrokerPacket& packet : broker.server.Packets()) {
            // Packets of the request type and of its reply type are both gathered, so any extra
            // packet of either kind breaks the count of one.
            if (packet.type == TradeReqType::replyTypeOf(c.type) || packet.type == c.type)
                packets.push_back(packet);
        }
        ASSERT_EQ(packets.size(), 1u);
        const BrokerPacket& packet = packets.front();
        // Fields sent for every kind: the old and new passwords, an empty scdm and
        // xd_local_setcode, the fund account, the kind's mmlx code and zhlx 0.
        const std::map<std::string, std::string> lines = {
            {"ymm", c.oldPwd}, {"xmm", "qv7k2m"}, {"scdm", ""},       {"xd_local_setcode", ""},
            {"zjzh", demo.fundAccount}, {"mmlx", c.mmlx}, {"zhlx", "0"},
        };
        for (const auto& [key, value] : lines)
            EXPECT_EQ(valueIn(packet.fields, key), value) << key;
        const bool fund = c.kind == Requester::FundPassword;
        // Only the fund password's change fills the head's places.
        EXPECT_EQ(valueIn(packet.request, "yhzzmm"), fund ? c.oldPwd : std::string("<none>"));
        EXPECT_EQ(valueIn(packet.request, "new_password"), fund ? std::string("qv7k2m") : std::string("<none>"));

        // The reply read here is the one the broker actually sent. Trade and communication changes
        // report a logout, while the fund change does not.
        const Requester::Outcome outcome = Requester::readReply(*replies.replies().front());
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
        EXPECT_EQ(outcome.logout, c.logout);
    }
}

TEST(PasswordChangeRequester, TheBrokersAnswerIsReadIntoAnOutcome)
{
    // The trade row uses type 1 while the request type is 0x1001, so replies are matched on their
    // low 12 bits: 0x1001 & 0xFFF = 1. Any other type gets a generic success message without
    // logout.
    const struct
    {
        const char* name;
        unsigned short type;
        FakeEngineSink::Values values;
        bool succeeded;
        const char* message;
        bool logout;
    } cases[] = {
        {"fund", 0x404, {}, true, "修改资金密码成功！", false},
        {"communication", 0xF, {}, true, "修改通讯密码成功，请重新登录", true},
        {"trade, under its low 12 bits", 1, {}, true, "修改交易密码成功，请重新登录", true},
        {"another type", 0x999, {}, true, "修改密码成功，请牢记新密码", false},
        {"refused",
         0xF,
         {{"errorcode", "-3"}, {"errormsg", testsupport::Gb18030("原密码错误")}},
         false,
         "原密码错误",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // readReply traces an error code to standard output. Capturing it lets the test check that
        // only the refused case prints error_code=-3.
        testing::internal::CaptureStdout();
        const Requester::Outcome outcome = outcomeOf(c.type, c.values);
        const std::string traced = testing::internal::GetCapturedStdout();
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
        EXPECT_EQ(outcome.logout, c.logout);
        EXPECT_EQ(traced.find("error_code=-3") != std::string::npos, !c.succeeded) << traced;
    }
}

TEST(PasswordChangeRequester, NothingIsSentForAnUnknownKindOrAnEmptyNewPassword)
{
    TradeAccountFixture accounts;
    const auto account = accounts.logIn(accountWithBothPasswords());
    RecordingTradeRequester replies;
    Requester requester(replies, [] { return InstanceId; }, &accounts.users);
    // T|F is not a single kind, and the next call has an empty new password, so neither sends
    // anything. A valid change then proves that sends are recorded at all, and that the callback's
    // id is attached to the request.
    requester.sendChange(Requester::TradePassword | Requester::FundPassword, "246810", "qv7k2m");
    requester.sendChange(Requester::TradePassword, "246810", "");
    for (const RecordingUserModel::SentRequest& sent : account->sentRequests())
        EXPECT_FALSE(sent.sentBy(replies));
    requester.sendChange(Requester::TradePassword, "246810", "qv7k2m");
    ASSERT_FALSE(account->sentRequests().empty());
    EXPECT_TRUE(account->sentRequests().back().sentBy(replies));
    EXPECT_EQ(account->sentRequests().back().instanceId, InstanceId);
}

} // namespace passwordchangetest
