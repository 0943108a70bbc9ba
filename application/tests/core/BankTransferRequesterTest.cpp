// The bank transfer's requests against the fake broker, its replies read into values, and its
// rules.
#include "Trade/BankTransferRequester.h"

#include "Trade/TradeReqType.h"
#include "Trade/UserManager.h"

#include "BrokerSessionFixture.h"
#include "FakeEngineSink.h"
#include "QStringPrinting.h"
#include "RecordingTradeRequester.h"
#include "TradeAccountFixture.h"
#include "WaitFor.h"
#include "support/BrokerReplyTables.h"
#include "support/Gb18030Text.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Named, not anonymous: the suite shares a unit with other suites in batched builds.
namespace banktransfertest {

using testsupport::BrokerAccount;
using testsupport::BrokerPacket;
using testsupport::FakeBrokerBook;
using testsupport::WaitUntil;
using Direction = BankTransferRequester::Direction;
using Kind = BankTransferRequester::Reply::Kind;

// Returned by the requester's id callback; every request sent must carry this value.
constexpr qint64 InstanceId = 4711;

BrokerAccount demoAccount()
{
    // The first account of the demo book; its fund, bank and trade passwords are what the transfer
    // cases compare against.
    return FakeBrokerBook::DemoBook().Accounts().front();
}

// The demo account logged in at the fake broker, with a requester whose replies are recorded.
struct TransferBroker : BrokerSessionFixture
{
    TransferBroker()
    {
        EXPECT_TRUE(logIn(demoAccount()));
        // Login completes asynchronously, so the wait polls until the account reports it is logged
        // in.
        EXPECT_TRUE(WaitUntil([&] { return account->isUserLogin(); }));
    }

    std::vector<BrokerPacket> packetsOfType(unsigned short type) const
    {
        // Keeps only the packets of one request type, in the order the broker received them.
        std::vector<BrokerPacket> packets;
        for (const BrokerPacket& packet : server.Packets()) {
            if (packet.type == type)
                packets.push_back(packet);
        }
        return packets;
    }
    // The reply of the type, read; Other when none came.
    BankTransferRequester::Reply replyOfType(unsigned short type)
    {
        // The recorded replies are scanned afresh on each call, so the wait below sees replies
        // that arrive while it polls; the first reply of the type wins.
        const auto arrived = [&] {
            for (const auto& reply : replies.replies()) {
                if (reply->GetReplyType() == type)
                    return reply;
            }
            return pendrel::CTLRefPtr<CTradeReplyData>();
        };
        if (!WaitUntil([&] { return arrived() != nullptr; }))
            return {};
        // The raw reply is read into a Reply carrying its kind, reply type, message and bank
        // lines.
        return BankTransferRequester::readReply(*arrived());
    }

    RecordingTradeRequester replies;
    // Declared after replies so that the recorder exists before the requester is constructed with
    // it.
    BankTransferRequester requester{replies, [] { return InstanceId; }, &accounts.users};
};

std::string valueIn(const std::map<std::string, std::string>& fields, const std::string& key)
{
    const auto found = fields.find(key);
    return found == fields.end() ? std::string("<none>") : found->second;
}

TEST(BankTransferRequester, CurrencyCodesHaveTheirNames)
{
    // Per these cases, "0", "R" or "r", the empty code and non-numeric text give 人民币. Numeric
    // codes without a name, such as 5 and -1, give empty text. A leading space before 2 still
    // gives 美元.
    const struct
    {
        const char* code;
        const char* name;
    } cases[] = {
        {"0", "人民币"}, {"R", "人民币"}, {"1", "港币"}, {"2", "美元"},     {"5", ""},
        {"", "人民币"},  {"abc", "人民币"}, {"-1", ""}, {" 2", "美元"}, {"r", "人民币"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BankTransferRequester::currencyName(QString::fromUtf8(c.code)), QString::fromUtf8(c.name)) << c.code;
}

TEST(BankTransferRequester, OnlyAPositiveAmountOfAtMostTwoDecimalsIsATransfer)
{
    // Only ASCII digits, optionally followed by a dot and one or two digits, are accepted, and the
    // value must be above zero. Exponents, full-width digits, thousands separators, a bare leading
    // or trailing dot, and surrounding spaces are all rejected.
    const struct
    {
        const char* amount;
        bool accepted;
    } cases[] = {
        {"", false},    {"abc", false},  {"0", false},    {"-5", false}, {"0.00", false}, {"1.234", false},
        {"1e3", false}, {"１００", false}, {"1.", false},  {".5", false},  {"1,000", false}, {" ", false},
        {" 8 ", false}, {"100", true},   {"0.01", true},  {"12.5", true}, {"8", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BankTransferRequester::isTransferAmount(QString::fromUtf8(c.amount)), c.accepted) << c.amount;
}

// The display name picks the line's codes; the amount is trimmed, the passwords go as typed.
TEST(BankTransferRequester, ATransferTakesTheCodesOfItsLine)
{
    TradeAccountFixture accounts;
    RecordingTradeRequester replies;
    BankTransferRequester requester(replies, [] { return InstanceId; }, &accounts.users);
    // A bank-list reply built by hand with two lines for the same bank in different currencies, so
    // only the currency part of a display name tells them apart.
    const std::unique_ptr<CTradeResponse> list = FakeEngineSink::reply(TradeReqType::BankList, 1);
    FakeEngineSink::attachTable(*list, testsupport::BanksTable({{"1001", "工商银行", "0", "6222000011112222"},
                                                                 {"1002", "工商银行", "1", "6222000033334444"}}));
    // transferOf later looks up codes and accounts in these lines by display name.
    requester.setBankLines(BankTransferRequester::readReply(*list->GetTradeReplyPacket()).lines);

    // 港币 is currency 1, which selects the second line with its code 1002 and its account; " 8 " is
    // trimmed although isTransferAmount would reject it as typed.
    const BankTransferRequester::Transfer known =
        requester.transferOf(Direction::SecuritiesToBank, QStringLiteral("工商银行(港币)"), QStringLiteral(" 8 "),
                             QStringLiteral("f1"), QStringLiteral("b1"));
    EXPECT_EQ(known.direction, Direction::SecuritiesToBank);
    EXPECT_EQ(known.bankCode, "1002");
    EXPECT_EQ(known.currencyCode, "1");
    EXPECT_EQ(known.bankAccount, "6222000033334444");
    EXPECT_EQ(known.amount, "8");
    EXPECT_EQ(known.fundPassword, "f1");
    EXPECT_EQ(known.bankPassword, "b1");
    EXPECT_EQ(requester.currencyNameOfLine(QStringLiteral("工商银行(港币)")), "港币");

    // A display name absent from the lines yields empty codes and account rather than an error.
    const BankTransferRequester::Transfer unknown =
        requester.transferOf(Direction::BankToSecurities, QStringLiteral("某银行(人民币)"), QStringLiteral("1"),
                             QString(), QString());
    EXPECT_TRUE(unknown.bankCode.isEmpty() && unknown.currencyCode.isEmpty() && unknown.bankAccount.isEmpty());
    // The request type for each direction is also the type of its reply: 11 for bank to
    // securities, 12 for the reverse.
    EXPECT_EQ(BankTransferRequester::requestTypeOf(Direction::BankToSecurities), 11);
    EXPECT_EQ(BankTransferRequester::requestTypeOf(Direction::SecuritiesToBank), 12);
}

TEST(BankTransferRequester, TheBankListAndTheFundsAreAskedForAndTheLinesRead)
{
    TransferBroker broker;
    // One call sends two requests, the bank list and then the funds query.
    broker.requester.requestBanksAndFunds();

    const BankTransferRequester::Reply banks = broker.replyOfType(TradeReqType::BankList);
    ASSERT_EQ(banks.kind, Kind::BankList);
    EXPECT_EQ(banks.lines.allBankArray, (QStringList{"演示银行(人民币)", "样例银行(人民币)"}));
    EXPECT_EQ(banks.lines.dicBankName2Code.value("样例银行(人民币)"), "1002");
    EXPECT_EQ(banks.lines.dicBankName2BankAcc.value("样例银行(人民币)"), "6217000033334444");
    EXPECT_EQ(banks.lines.allCurrencyDic.value("演示银行(人民币)"), "0");
    EXPECT_EQ(broker.replyOfType(TradeReqType::Funds).kind, Kind::Other) << "the funds are the cache's";
    ASSERT_EQ(broker.packetsOfType(TradeReqType::BankList).size(), 1u);
    ASSERT_EQ(broker.packetsOfType(TradeReqType::Funds).size(), 1u);
    // The packet numbers show that the bank list went out before the funds query.
    EXPECT_LT(broker.packetsOfType(TradeReqType::BankList).front().number,
              broker.packetsOfType(TradeReqType::Funds).front().number);
}

// Every key the broker reads, in the packet as it arrived: the codes and amount under the head's
// key and the line's, the passwords, the account's trade password.
TEST(BankTransferRequester, ATransferCarriesEveryKeyTheBrokerReads)
{
    const BrokerAccount demo = demoAccount();
    // Two accepted transfers, one in each direction, and two refusals whose message must be the
    // broker's refusal text.
    const struct
    {
        const char* name;
        Direction direction;
        std::string fundPassword;
        std::string bankPassword;
        Kind kind;
        QString refusal;
    } cases[] = {
        {"bank to securities", Direction::BankToSecurities, demo.fundPassword, demo.bankPassword, Kind::Transferred, {}},
        {"securities to bank", Direction::SecuritiesToBank, demo.fundPassword, demo.bankPassword, Kind::Transferred, {}},
        {"no fund password", Direction::SecuritiesToBank, "", demo.bankPassword, Kind::Refused, "资金密码错误"},
        {"wrong bank password", Direction::BankToSecurities, demo.fundPassword, "000000", Kind::Refused, "银行密码错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh broker and login for each case, so packetsOfType sees only this case's transfer.
        TransferBroker broker;
        const BankTransferRequester::Transfer transfer{c.direction,
                                                       QStringLiteral("1002"),
                                                       QStringLiteral("0"),
                                                       QStringLiteral("6217000033334444"),
                                                       QStringLiteral("250.5"),
                                                       QString::fromStdString(c.fundPassword),
                                                       QString::fromStdString(c.bankPassword)};
        broker.requester.sendTransfer(transfer);
        const int type = BankTransferRequester::requestTypeOf(c.direction);
        // The reply is awaited before the packets are read, so the transfer packet has already
        // reached the broker.
        const BankTransferRequester::Reply reply = broker.replyOfType(static_cast<unsigned short>(type));

        const std::vector<BrokerPacket> packets = broker.packetsOfType(static_cast<unsigned short>(type));
        ASSERT_EQ(packets.size(), 1u);
        const BrokerPacket& packet = packets.front();
        // Line fields as the broker read them: zzmm1 holds the bank password, zzmm2 the fund
        // password, and gdmm the account's trade password, which the Transfer itself does not
        // carry.
        const std::map<std::string, std::string> lines = {
            {"hbdm", "0"},          {"yhdm", "1002"},           {"yhzh", "6217000033334444"},
            {"wtje", "250.5"},      {"zzmm1", c.bankPassword}, {"zzmm2", c.fundPassword},
            {"gdmm", demo.tradePassword},
        };
        for (const auto& [key, value] : lines)
            EXPECT_EQ(valueIn(packet.fields, key), value) << key;
        // The request part of the same packet, where the amount 250.5 appears with two decimals as
        // 250.50.
        const std::map<std::string, std::string> read = {
            {"mkcode", "0"},
            {"stockcode", "1002"},
            {"yhzzje", "250.50"},
            {"yhzzmm", c.bankPassword},
        };
        for (const auto& [key, value] : read)
            EXPECT_EQ(valueIn(packet.request, key), value) << key;
        // The head's password place holds the fund password; the library sends the marker of none
        // as an empty place.
        EXPECT_EQ(packet.password, c.fundPassword);

        EXPECT_EQ(reply.kind, c.kind);
        EXPECT_EQ(reply.replyType, type);
        if (c.kind == Kind::Transferred)
            EXPECT_FALSE(reply.message.isEmpty()) << "the reference number";
        else
            EXPECT_EQ(reply.message, c.refusal);
    }
}

TEST(BankTransferRequester, WithoutAnActiveAccountNothingIsSent)
{
    TradeAccountFixture accounts;
    const auto account = accounts.logIn(TradeAccountFixture::realAccount());
    // With the account inactive, neither call may send anything; the loop checks that no sent
    // request came from this recorder.
    account->setBActiveUser(false);
    RecordingTradeRequester replies;
    BankTransferRequester requester(replies, [] { return InstanceId; }, &accounts.users);
    requester.requestBanksAndFunds();
    // An empty Transfer is enough here, because nothing should reach the account.
    requester.sendTransfer({});
    for (const RecordingUserModel::SentRequest& sent : account->sentRequests())
        EXPECT_FALSE(sent.sentBy(replies));
}

// Each request names the requester's instance id and routes to it.
TEST(BankTransferRequester, RequestsGoOutUnderTheRequestersInstanceId)
{
    TradeAccountFixture accounts;
    const auto account = accounts.logIn(TradeAccountFixture::realAccount());
    RecordingTradeRequester replies;
    BankTransferRequester requester(replies, [] { return InstanceId; }, &accounts.users);
    // Counting from the current size skips any requests already on the account before the call.
    const std::size_t before = account->sentRequests().size();
    requester.requestBanksAndFunds();
    const auto sent = account->sentRequests();
    ASSERT_EQ(sent.size(), before + 2);
    for (std::size_t i = before; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].instanceId, InstanceId);
        EXPECT_TRUE(sent[i].sentBy(replies));
        EXPECT_TRUE(sent[i].value("gdmm").isNull()) << "no trade password on a query";
    }
}

} // namespace banktransfertest
