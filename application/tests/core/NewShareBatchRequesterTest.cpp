// The batch subscription's requests at the fake trade server (every key, as the broker reads
// it), the list and the maxima read from the broker's tables and replies, and the batch rules.
#include "Trade/NewShareBatchRequester.h"

#include "Trade/CTradeDataTableNew.h"
#include "Trade/MarketModel.h"
#include "Trade/TradeReqType.h"
#include "Trade/UserInfoModel.h"
#include "Trade/tools.h"

#include "FakeEngineSink.h"
#include "QStringPrinting.h"
#include "RecordingTradeRequester.h"
#include "RequesterBrokerSession.h"
#include "TradeAccountFixture.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

namespace {

using Kind = NewShareBatchRequester::Reply::Kind;
using Values = FakeEngineSink::Values;

constexpr qint64 Instance = 930101;
constexpr unsigned short Text = 0x2000;
constexpr unsigned short Decimal = 0x5000;

std::string gb(const QString& text)
{
    return tools::NSString2CString(text).toStdString();
}

struct Listed
{
    QString code;
    QString name;
    QString market;
    double price = 10;
    double maximum = 10000;
};

// The broker's list: code 2102, name 2103, market 2171, price 2197, maximum 3016.
std::unique_ptr<CTradeResponse> listReply(const std::vector<Listed>& shares)
{
    std::vector<testsupport::Hd10Row> rows;
    for (const Listed& share : shares)
        rows.push_back({gb(share.code), gb(share.name), gb(share.market), share.price, share.maximum});
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(TradeReqType::Command, 1);
    FakeEngineSink::attachTable(*reply, testsupport::buildHd10({{Text | 2102, 0, 8},
                                                                {Text | 2103, 0, 16},
                                                                {Text | 2171, 0, 16},
                                                                {Decimal | 2197, 0, 0xC3},
                                                                {Decimal | 3016, 0, 0xC2}},
                                                               rows));
    return reply;
}

QVariantMap calendarEntry(const QString& code, const QString& name, const QString& price, const QString& market)
{
    return {{"SGCODE", code}, {"STOCKNAME", name}, {"YCFXJG", price}, {"SSDD", market}};
}

// A maximum query's answer: row 0 with "stockcode", "canbuy" and, when given, "st_type".
std::unique_ptr<CTradeResponse> maximumReply(const QString& code, const QString& canBuy, const QString& flags = {},
                                             const Values& values = {})
{
    std::vector<testsupport::Hd10Column> columns{{Text | 1, 0, 8, "stockcode"}, {Text | 2, 0, 12, "canbuy"}};
    testsupport::Hd10Row row{gb(code), gb(canBuy)};
    if (!flags.isEmpty()) {
        columns.push_back({Text | 3, 0, 4, "st_type"});
        row.push_back(gb(flags));
    }
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(TradeReqType::StockQuery, 1, values);
    FakeEngineSink::attachTable(*reply, testsupport::buildHd10(columns, {row}));
    return reply;
}

NewShareBatchRequester::Reply read(NewShareBatchRequester& requester, const std::unique_ptr<CTradeResponse>& reply)
{
    return requester.read(*reply->GetTradeReplyPacket());
}

// A requester on a list of accounts (by default none).
struct Batch
{
    explicit Batch(const UserManager* users = nullptr)
        : requester(replies, Instance, users ? users : &noAccount)
    {
    }

    void list(const std::vector<Listed>& shares, const QVariantList& calendar = {})
    {
        requester.listTable().CopyFrom(listReply(shares)->GetTradeReplyPacket()->GetTable());
        requester.fillList(calendar);
    }

    UserManager noAccount;
    RecordingTradeRequester replies;
    NewShareBatchRequester requester;
};

QString marketNameOf(const UserModel& account, const QString& marketCode)
{
    const auto details = account.lockUserInfo();
    for (const auto& market : account.getUserInfo().marketArray()) {
        if (market->strMarketCode() == marketCode)
            return market->strMarketName();
    }
    return {};
}

} // namespace

TEST(NewShareBatchRequester, TheMaximumQueryAndTheSubscriptionCarryEveryKeyToTheBroker)
{
    RequesterBrokerSession broker;
    RecordingTradeRequester replies;
    NewShareBatchRequester requester(replies, Instance, &broker.accounts.users);
    const std::optional<testsupport::BrokerPacket> query =
        broker.sent(TradeReqType::StockQuery, [&] { return requester.queryMaximum("732001", "10.50"); });
    ASSERT_TRUE(query);
    RequesterBrokerSession::expectFields(*query, {{"stockcode", "732001"}, {"wtjg", "10.50"}, {"amount", "5"}});
    EXPECT_EQ(query->request.at("zjzh"), broker.demo.fundAccount);

    ASSERT_FALSE(broker.demo.holders.empty());
    const auto& [marketCode, holder] = *broker.demo.holders.begin();
    const QString market = marketNameOf(*broker.account, QString::fromStdString(marketCode));
    ASSERT_FALSE(market.isEmpty());
    requester.fillList({calendarEntry("732001", "新股", "10.50", market)});
    read(requester, maximumReply("732001", "3000"));
    const NewShareBatchRequester::Batch batch = requester.batchOfTicked();
    ASSERT_EQ(batch.orders.size(), 1);
    const std::optional<testsupport::BrokerPacket> order =
        broker.sent(TradeReqType::BuyOrder, [&] { return requester.subscribe(batch.orders[0]); });
    ASSERT_TRUE(order);
    RequesterBrokerSession::expectFields(*order, {{"stockcode", "732001"},
                                                  {"zqdm", "732001"},
                                                  {"scdm", marketCode},
                                                  {"mkcode", marketCode},
                                                  {"amount", "3000"},
                                                  {"wtsl", "3000"},
                                                  {"wtjg", "10.50"},
                                                  {"gdzh", holder}});
    EXPECT_EQ(order->account, broker.demo.account);
}

TEST(NewShareBatchRequester, WithoutAnAccountNothingGoes)
{
    Batch b;
    EXPECT_FALSE(b.requester.queryMaximum("732001", "10"));
    JYShenGouParamModel order;
    order.setNReqType(TradeReqType::BuyOrder);
    EXPECT_FALSE(b.requester.subscribe(order));
}

TEST(NewShareBatchRequester, TheBrokersListComesFirstEachCodeOnceAndTheCalendarOnlyWithoutIt)
{
    const QVariantList calendar{calendarEntry("780001", "日历股", "5.5", "上海A股")};
    Batch b;
    b.list({{"732001", "沪新股", "上海A股", 10.5, 12000.7}, {"732001", "重复", "上海A股"}, {"", "无代码", "上海A股"},
            {"002001", "深新股", "深圳A股", 8, 500}},
           calendar);
    const JYShenGouTableDataSource& list = b.requester.list();
    EXPECT_EQ(list.stockCodeAry(), (QStringList{"732001", "002001"}));
    EXPECT_EQ(list.stockNameDic().value("732001"), "沪新股");
    EXPECT_EQ(list.priceDic().value("732001"), "10.500");
    EXPECT_EQ(list.maxAmountDic().value("732001"), "12001") << "rounded to a whole number";
    EXPECT_EQ(list.amountDic().value("002001"), "500") << "the amount starts as the maximum";
    EXPECT_EQ(list.setCodeNameDic().value("002001"), "深圳A股");
    EXPECT_EQ(list.tickedCodes(), list.stockCodeAry());

    Batch fromCalendar;
    EXPECT_TRUE(fromCalendar.requester.fillList(calendar));
    EXPECT_EQ(fromCalendar.requester.list().stockCodeAry(), QStringList{"780001"});
    EXPECT_TRUE(fromCalendar.requester.list().maxAmountDic().isEmpty()) << "until its query is answered";

    Batch empty;
    EXPECT_FALSE(empty.requester.fillList({}));
    b.requester.clearList();
    EXPECT_TRUE(b.requester.list().stockCodeAry().isEmpty());
    EXPECT_EQ(b.requester.listTable().GetRowCount(), 0);
}

TEST(NewShareBatchRequester, RepliesAreReadIntoTheListByTheirKind)
{
    Batch b;
    b.requester.fillList({calendarEntry("732001", "a", "10", "上海A股"), calendarEntry("002001", "b", "8", "深圳A股")});
    const JYShenGouTableDataSource& list = b.requester.list();

    NewShareBatchRequester::Reply got = read(b.requester, maximumReply("732001", "3000", "10"));
    EXPECT_EQ(got.kind, Kind::Maximum);
    EXPECT_FALSE(got.listComplete);
    EXPECT_EQ(list.maxAmountDic().value("732001"), "3000");
    EXPECT_EQ(list.setTypeDic().value("732001"), "10");
    EXPECT_FALSE(read(b.requester, maximumReply("002001", "4000", {}, {{"push_reply", "1"}})).listComplete)
        << "a push changes nothing";
    EXPECT_FALSE(list.maxAmountDic().contains("002001"));
    read(b.requester, maximumReply("999999", "4000"));
    EXPECT_FALSE(list.maxAmountDic().contains("999999")) << "not listed";
    got = read(b.requester, maximumReply("002001", "-1"));
    EXPECT_TRUE(got.listComplete);
    EXPECT_EQ(list.maxAmountDic().value("002001"), "0") << "never a negative maximum";
    read(b.requester, maximumReply("732001", ""));
    EXPECT_EQ(list.maxAmountDic().value("732001"), "3000") << "without canbuy the maximum stays";

    got = read(b.requester, maximumReply("732001", "1", {}, {{"errorcode", "-1"}, {"errormsg", gb("额度不足")}}));
    EXPECT_EQ(got.kind, Kind::Failure);
    EXPECT_EQ(got.text, "额度不足");
    got = read(b.requester, FakeEngineSink::reply(TradeReqType::BuyOrder, 1, {{"htbh", "88001"}}));
    EXPECT_EQ(got.kind, Kind::Order);
    EXPECT_EQ(got.text, "88001");
    EXPECT_EQ(read(b.requester, FakeEngineSink::reply(TradeReqType::SellOrder, 1)).kind, Kind::Other);
}

TEST(NewShareBatchRequester, TheBatchKeepsEachAmountToItsLotAndMaximumAndLeavesOutUnknownMarkets)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    const testsupport::BrokerAccount real = TradeAccountFixture::realAccount();
    ASSERT_FALSE(real.holders.empty());
    const auto& [marketCode, holder] = *real.holders.begin();
    const QString market = marketNameOf(*account, QString::fromStdString(marketCode));
    ASSERT_FALSE(market.isEmpty());
    Batch b(&accounts.users);
    b.list({{"732001", "a", market, 10, 2600}, {"732002", "b", "无此市场", 10, 5000}});
    const NewShareBatchRequester::Batch batch = b.requester.batchOfTicked();
    EXPECT_FALSE(batch.amountMissing);
    ASSERT_EQ(batch.orders.size(), 1) << "the share of an unknown market is left out";
    const JYShenGouParamModel& order = batch.orders[0];
    const QString lot = market.contains(u'深') ? "2500" : "2000";
    EXPECT_EQ(order.strStockCode(), "732001");
    EXPECT_EQ(order.strAmount(), lot);
    EXPECT_EQ(b.requester.list().amountDic().value("732001"), lot) << "the rule's amount is shown";
    EXPECT_EQ(order.strSetCode(), QString::fromStdString(marketCode));
    EXPECT_EQ(order.strGdzh(), QString::fromStdString(holder));
    EXPECT_EQ(order.nReqType(), TradeReqType::BuyOrder);
}

TEST(NewShareBatchRequester, ATickedShareWithoutAnAmountStopsTheWholeBatch)
{
    Batch b;
    b.list({{"732001", "a", "上海A股", 10, 5000}, {"732002", "b", "上海A股", 10, 999}});
    const NewShareBatchRequester::Batch batch = b.requester.batchOfTicked();
    EXPECT_TRUE(batch.amountMissing);
    EXPECT_TRUE(batch.orders.isEmpty());
    EXPECT_EQ(b.requester.list().amountDic().value("732002"), "0") << "below one lot";
}
