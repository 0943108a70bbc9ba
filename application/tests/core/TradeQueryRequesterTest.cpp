// The query table's requests at the fake trade server (every key, as the broker reads it), its
// replies read into the table, and its rules: the range, the refresh after accepted orders and
// transfers, and the cancellation of listed orders.
#include "Trade/TradeQueryRequester.h"

#include "Trade/CTradeDataTableNew.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeReqType.h"
#include "Trade/UserInfoModel.h"
#include "Trade/tools.h"

#include "FakeEngineSink.h"
#include "QStringPrinting.h"
#include "RecordingTradeRequester.h"
#include "RequesterBrokerSession.h"
#include "TradeAccountFixture.h"
#include "WaitFor.h"
#include "support/FakeBrokerServer.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using testsupport::BrokerPacket;
using testsupport::FakeBrokerBook;
using testsupport::WaitUntil;

// The instance id every requester here is built with; the cancel test checks that each sent
// request carries it back as instanceId.
constexpr qint64 Instance = 930001;
// OR'd into each of the three column ids that ordersReply builds its fake table with.
constexpr unsigned short Text = 0x2000;

// Converts through tools::NSString2CString, so expected field values and fake reply cells are
// compared as the same bytes the requester sends and reads, not as QString text.
std::string gb(const QString& text)
{
    return tools::NSString2CString(text).toStdString();
}

// A requester whose replies are recorded with the "dataid" of the request each answers.
struct QuerySession : RequesterBrokerSession
{
    // Each reply is recorded with the data id TradeQueryRequester::dataIdOf reads from it. The
    // hook can run while the test thread reads, so the ids are guarded by dataIdsMutex.
    QuerySession()
    {
        replies.onReply = [this](CTradeResponse& response) {
            const std::lock_guard lock(dataIdsMutex);
            dataIds.push_back(TradeQueryRequester::dataIdOf(response));
        };
    }

    // Replies kept with their data id: a wait on the replies alone may end before the id is kept.
    std::size_t recorded()
    {
        const std::lock_guard lock(dataIdsMutex);
        return dataIds.size();
    }

    // Returns a null QString for an index not yet recorded, so a read after a failed wait goes on
    // with an empty id instead of indexing past the end.
    QString dataIdOfReply(std::size_t reply)
    {
        const std::lock_guard lock(dataIdsMutex);
        return reply < dataIds.size() ? dataIds[reply] : QString();
    }

    // Before the requester, which may still be answered while the members go.
    std::mutex dataIdsMutex;
    std::vector<QString> dataIds;
    RecordingTradeRequester replies;
    // Declared last, so it is destroyed first, before the replies and ids its answers write to.
    // Its last argument is the same flag the range test varies as pickable.
    TradeQueryRequester requester{replies, Instance, &accounts.users, true};
};

} // namespace

// For each kind of query: the packet type the fake server receives, the keys it must carry with
// their values, the keys it must lack, and the account fields every query carries.
TEST(TradeQueryRequester, EachQueryCarriesTheKeysOfItsKindAndTheAccountsIdentity)
{
    struct Case
    {
        const char* what;
        TradeQueryRequester::Query query;
        QString pendingCancelType;
        unsigned short sentType;
        RequesterBrokerSession::Fields fields;
        std::vector<std::string> absent;
    };
    // The range set below holds for every case. Only the non-today deals query carries its dates;
    // the cancellable query with today off still omits qsrq and jzrq.
    const std::vector<Case> cases = {
        {"today's orders", {.type = TradeReqType::TodayOrders}, {}, 0x603, {}, {"dataid", "qsrq", "jzrq", "cmd"}},
        {"a range of deals",
         {.type = TradeReqType::TodayDeals, .today = false},
         {},
         0x602,
         {{"dataid", "H"}, {"qsrq", "20240102"}, {"jzrq", "20240131"}},
         {"cmd"}},
        {"the cancellable orders",
         {.type = TradeReqType::TodayOrders, .cancellableOnly = true, .today = false},
         {},
         0x603,
         {{"dataid", "ptwt_kcwt"}, {"stockcode", "W"}},
         {"qsrq", "jzrq"}},
        {"the cancellable orders for a pending cancel",
         {.type = TradeReqType::TodayOrders, .cancellableOnly = true},
         TradeQueryRequester::CancelTypeBuy,
         0x603,
         {{"dataid", "wt_canceltype_buy"}, {"stockcode", "W"}},
         {}},
        {"the new-share results", {.type = TradeReqType::NewShareResults}, {}, 0x641, {}, {"cmd", "menuid"}},
        {"the new-share results as a command",
         {.type = TradeReqType::NewShareResults, .newSharesByCommand = true},
         {},
         0x900,
         {{"menuid", "1501"}, {"cmd", "Query_IPO"}},
         {"dataid"}},
    };
    QuerySession broker;
    // Set once, before the loop, so each case's query reads the same range.
    broker.requester.setRange("20240102", "20240131", "一月");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every case, empty included, so one case's cancel type cannot carry into the
        // next. With a cancel type pending, the cancellable query's dataid is that type instead of
        // ptwt_kcwt.
        broker.requester.setPendingCancelType(c.pendingCancelType);
        // Empty when no packet of sentType reached the fake server while the query ran.
        const std::optional<BrokerPacket> packet =
            broker.sent(c.sentType, [&] { return broker.requester.query(c.query); });
        ASSERT_TRUE(packet);
        RequesterBrokerSession::expectFields(*packet, c.fields, c.absent);
        // Whatever the kind, the request names the demo account's fund account and the packet
        // names its account.
        EXPECT_EQ(packet->request.at("zjzh"), broker.demo.fundAccount);
        EXPECT_EQ(packet->account, broker.demo.account);
    }
}

// A UserManager with no account logged in: both query and cancel report false instead of sending.
TEST(TradeQueryRequester, WithoutAnAccountNothingGoes)
{
    UserManager noAccount;
    RecordingTradeRequester replies;
    TradeQueryRequester requester(replies, Instance, &noAccount, true);
    EXPECT_FALSE(requester.query({.type = TradeReqType::TodayOrders}));
    EXPECT_FALSE(requester.cancel({"600000", "1", "A1", "上海A股"}));
}

// The whole flow at the broker: a cancel button's query of cancellable orders, its reply read,
// the orders selected and cancelled, the cancel accepted.
TEST(TradeQueryRequester, APendingCancelRunsOverItsListAndTheCancelNamesTheOrderAtTheBroker)
{
    QuerySession broker;
    broker.requester.setPendingCancelType(TradeQueryRequester::CancelTypeAll);
    // The pending cancel type becomes the query's dataid, which its reply gives back below.
    ASSERT_TRUE(broker.requester.query({.type = TradeReqType::TodayOrders, .cancellableOnly = true}));
    ASSERT_TRUE(waitFor([&] { return broker.recorded() == 1; }));
    CTradeDataTableNew table;
    // Reads the reply under the data id it was recorded with. That id is what turns the list into
    // a cancel run of type CancelTypeAll and clears the pending type.
    const TradeQueryRequester::Reply read =
        broker.requester.read(*broker.replies.replies()[0], broker.dataIdOfReply(0), table);
    EXPECT_FALSE(read.failure);
    EXPECT_TRUE(read.listed);
    EXPECT_FALSE(read.answersCancellable) << "it answers the cancel, not the switch";
    EXPECT_EQ(read.cancelTypeToRun, TradeQueryRequester::CancelTypeAll);
    EXPECT_EQ(broker.requester.pendingCancelType(), "") << "taken by its reply";

    // Of the fake book's orders, only the open purchase is cancellable, so the selection holds one
    // order.
    const QList<TradeQueryRequester::OrderToCancel> orders =
        TradeQueryRequester::ordersToCancel(table, read.cancelTypeToRun);
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders[0].contractNumber, "100002") << "the open purchase";
    QString marketCode;
    {
        // The lock object is held only while the market name is mapped to its code, and it is
        // released at the end of the block, before the cancel is sent.
        const auto details = broker.account->lockUserInfo();
        marketCode = broker.account->getUserInfo().getSetCodeByScmc(orders[0].marketName);
    }
    // An empty code would leave scdm and mkcode empty in the cancel, as the cancel test's third
    // case shows.
    ASSERT_FALSE(marketCode.isEmpty());

    const std::optional<BrokerPacket> cancel =
        broker.sent(TradeReqType::CancelOrder, [&] { return broker.requester.cancel(orders[0]); });
    ASSERT_TRUE(cancel);
    // The holder account and the contract number share a place in the head: the contract stays.
    RequesterBrokerSession::expectFields(*cancel,
                 {{"htbh", "100002"},
                  {"stockcode", gb(orders[0].stockCode)},
                  {"zqdm", gb(orders[0].stockCode)},
                  {"scdm", gb(marketCode)},
                  {"mkcode", gb(marketCode)}},
                 {});
    ASSERT_TRUE(waitFor([&] { return broker.recorded() == 2; }));
    // A cancel's reply carries no data id. Reading it leaves the one-row table as the list left
    // it.
    const TradeQueryRequester::Reply accepted = broker.requester.read(*broker.replies.replies()[1], "", table);
    EXPECT_FALSE(accepted.failure);
    EXPECT_FALSE(accepted.listed) << "a cancel's reply leaves the list";
    EXPECT_EQ(table.GetRowCount(), 1);
}

namespace {

// Builds a TodayOrders reply with three columns. Each row gives one cell per column, and its first
// cell is what the table later returns under TradeColumnId::StockCode. values adds reply fields
// such as an error code.
std::unique_ptr<CTradeResponse> ordersReply(const std::vector<std::array<QString, 3>>& rows,
                                            const FakeEngineSink::Values& values = {})
{
    std::vector<testsupport::Hd10Row> cells;
    for (const auto& row : rows)
        cells.push_back({gb(row[0]), gb(row[1]), gb(row[2])});
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(TradeReqType::TodayOrders, 1, values);
    FakeEngineSink::attachTable(
        *reply, testsupport::buildHd10({{Text | 2102, 0, 8}, {Text | 2109, 0, 16}, {Text | 2140, 0, 8}}, cells));
    return reply;
}

// Collects one column's values in row order, so tests can compare the whole order of rows at once.
QStringList column(const CTradeDataTableNew& table, long id)
{
    QStringList values;
    for (int row = 0; row < table.GetRowCount(); ++row)
        values << table.GetValueByWtId(row, id);
    return values;
}

// A requester with no account: it can send nothing, but read, ordersToCancel and keepCodes still
// work.
struct OfflineRequester
{
    UserManager noAccount;
    RecordingTradeRequester replies;
    TradeQueryRequester requester{replies, Instance, &noAccount, true};
};

} // namespace

// The same two rows are read under three data ids. The empty id and the cancellable id reverse the
// broker's order, putting 600001 first; the history id keeps the order as sent.
TEST(TradeQueryRequester, TodaysOrdersComeNewestFirstAndAHistoryAsTheBrokerSentIt)
{
    const auto reply = ordersReply({{"600000", "买入", "093000"}, {"600001", "卖出", "101500"}});
    for (const auto& [dataId, codes] : std::vector<std::pair<QString, QStringList>>{
             {"", {"600001", "600000"}},
             {TradeQueryRequester::CancellableDataId, {"600001", "600000"}},
             {TradeQueryRequester::HistoryDataId, {"600000", "600001"}}}) {
        SCOPED_TRACE(dataId.toStdString());
        OfflineRequester offline;
        CTradeDataTableNew table;
        const TradeQueryRequester::Reply read = offline.requester.read(*reply->GetTradeReplyPacket(), dataId, table);
        EXPECT_TRUE(read.listed);
        // Only the cancellable id marks the reply as answering the cancellable list.
        EXPECT_EQ(read.answersCancellable, dataId == TradeQueryRequester::CancellableDataId);
        EXPECT_EQ(read.cancelTypeToRun, "");
        EXPECT_EQ(column(table, TradeColumnId::StockCode), codes);
    }
}

// A refused reply after a listed one: the table keeps the earlier row, and the pending cancel type
// is not taken even though the reply's data id names it.
TEST(TradeQueryRequester, AFailureKeepsTheTableAndThePendingCancel)
{
    OfflineRequester offline;
    offline.requester.setPendingCancelType(TradeQueryRequester::CancelTypeSell);
    CTradeDataTableNew table;
    const auto listed = ordersReply({{"600000", "买入", "093000"}});
    offline.requester.read(*listed->GetTradeReplyPacket(), "", table);
    // No rows, only an error code and message, which read reports as the failure's text.
    const auto refused = ordersReply({}, {{"errorcode", "-1"}, {"errormsg", gb("查询失败")}});
    const TradeQueryRequester::Reply read =
        offline.requester.read(*refused->GetTradeReplyPacket(), TradeQueryRequester::CancelTypeSell, table);
    ASSERT_TRUE(read.failure);
    EXPECT_EQ(*read.failure, "查询失败");
    EXPECT_FALSE(read.listed);
    EXPECT_EQ(read.cancelTypeToRun, "");
    EXPECT_EQ(offline.requester.pendingCancelType(), TradeQueryRequester::CancelTypeSell);
    EXPECT_EQ(column(table, TradeColumnId::StockCode), QStringList{"600000"});
}

// Rows 1 and 3 are taken by the buy type, rows 2 and 3 by the sell type, all four by the all type.
// A data id that is not a cancel type selects nothing.
TEST(TradeQueryRequester, ACancelTypeSelectsTheOrdersOfItsSide)
{
    OfflineRequester offline;
    CTradeDataTableNew table;
    const auto reply = ordersReply({{"1", "买入", "1"}, {"2", "卖出", "2"}, {"3", "买卖", "3"}, {"4", "撤单", "4"}});
    // Read with the history id, so the rows keep the broker's order and the expected lists follow
    // it.
    offline.requester.read(*reply->GetTradeReplyPacket(), TradeQueryRequester::HistoryDataId, table);
    const auto codes = [&](const QString& cancelType) {
        QStringList selected;
        for (const TradeQueryRequester::OrderToCancel& order : TradeQueryRequester::ordersToCancel(table, cancelType))
            selected << order.stockCode;
        return selected;
    };
    EXPECT_EQ(codes(TradeQueryRequester::CancelTypeAll), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(codes(TradeQueryRequester::CancelTypeBuy), (QStringList{"1", "3"}));
    EXPECT_EQ(codes(TradeQueryRequester::CancelTypeSell), (QStringList{"2", "3"}));
    EXPECT_EQ(codes("ptwt_kcwt"), QStringList{});
    for (const QString& text : {TradeQueryRequester::CancelTypeAll, TradeQueryRequester::CancelTypeBuy,
                                TradeQueryRequester::CancelTypeSell})
        EXPECT_TRUE(TradeQueryRequester::isCancelType(text));
    EXPECT_FALSE(TradeQueryRequester::isCancelType(TradeQueryRequester::CancellableDataId));
}

// Codes are matched whole against the dash-separated list: 32001 lies inside 732001 and the list,
// yet its row goes. An empty list removes every row.
TEST(TradeQueryRequester, NewShareOrdersKeepTheListedCodesComparedWhole)
{
    OfflineRequester offline;
    CTradeDataTableNew table;
    const auto reply = ordersReply({{"732001", "买入", "1"}, {"32001", "买入", "2"}, {"780002", "买入", "3"}});
    offline.requester.read(*reply->GetTradeReplyPacket(), TradeQueryRequester::HistoryDataId, table);
    TradeQueryRequester::keepCodes(table, "-732001-780002");
    EXPECT_EQ(column(table, TradeColumnId::StockCode), (QStringList{"732001", "780002"}));
    TradeQueryRequester::keepCodes(table, "");
    EXPECT_EQ(table.GetRowCount(), 0);
}

// Each case gives the pickable flag, the range and its title, and whether new-share orders are
// asked. It expects whether the query counts as today's and which single day its rows belong to
// (empty when the range spans several days).
TEST(TradeQueryRequester, TheRangeDecidesWhetherAQueryIsTodaysAndTheDayOfItsRows)
{
    // Passed in explicitly, so no case depends on the clock.
    const QString today = "20240315";
    struct Case
    {
        bool pickable;
        QString begin, end, title;
        bool newShareOrders;
        bool isToday;
        QString day;
    };
    // A non-pickable range, the second case's title, new-share orders, or a range of just today
    // all count as today's. A several-day range has no day, a one-day range has its day, and an
    // empty range is neither.
    const std::vector<Case> cases = {
        {false, "20240101", "20240131", "一月", false, true, today},
        {true, "20240101", "20240131", "今天", false, true, today},
        {true, "20240101", "20240131", "一月", true, true, today},
        {true, today, today, "当天", false, true, today},
        {true, "20240101", "20240131", "一月", false, false, ""},
        {true, "20240101", "20240101", "那天", false, false, "20240101"},
        {true, "", "", "", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.title + " " + c.begin + "-" + c.end).toStdString());
        UserManager noAccount;
        RecordingTradeRequester replies;
        TradeQueryRequester requester(replies, Instance, &noAccount, c.pickable);
        requester.setRange(c.begin, c.end, c.title);
        EXPECT_EQ(requester.isTodayQuery(today, c.newShareOrders), c.isToday);
        EXPECT_EQ(requester.dayOfQuery(today, c.newShareOrders), c.day);
    }
    // Any title but TodayTitle retries after a failure.
    EXPECT_TRUE(TradeQueryRequester::retriesAfterFailure("一月"));
    EXPECT_FALSE(TradeQueryRequester::retriesAfterFailure(TradeQueryRequester::TodayTitle));
}

TEST(TradeQueryRequester, AcceptedOrdersRefreshOrdersAndDealsAndTransfersTheirRecords)
{
    using namespace TradeReqType;
    // Each case: the accepted request, the query shown, and whether that query is refreshed. Buys
    // and sells refresh orders and deals; transfers refresh only transfer records; a cancel
    // refreshes neither.
    const std::vector<std::tuple<qint64, qint64, bool>> cases = {
        {BuyOrder, TodayOrders, true},         {SellOrder, TodayDeals, true},
        {BuyOrder, Holdings, false},           {BuyOrder, TransferRecords, false},
        {BankToSecurities, TransferRecords, true}, {SecuritiesToBank, TransferRecords, true},
        {BankToSecurities, TodayOrders, false},    {CancelOrder, TodayOrders, false},
    };
    for (const auto& [accepted, query, refreshes] : cases)
        EXPECT_EQ(TradeQueryRequester::refreshesAfterAccepted(accepted, query), refreshes) << accepted << " " << query;
}

// The account's own fields come first; the market code replaces its default market's. The
// contract number follows the holder account, which shares its place in the request's head.
TEST(TradeQueryRequester, ACancelNamesTheOrderInOrderAndTheMarketCodeOfItsMarketName)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    RecordingTradeRequester replies;
    TradeQueryRequester requester(replies, Instance, &accounts.users, true);
    // The first two market names map to codes; the third has none, yet its cancel is still sent,
    // with both market fields empty.
    const std::vector<std::pair<TradeQueryRequester::OrderToCancel, QString>> cases = {
        {{"600036", "7001", "A123456789", "上海A股"}, "1"},
        {{"000001", "7002", "0123456789", "深圳A股"}, "2"},
        {{"830001", "7003", "B1", "北交所"}, ""},
    };
    for (const auto& [order, marketCode] : cases) {
        SCOPED_TRACE(order.marketName.toStdString());
        ASSERT_TRUE(requester.cancel(order));
        const RecordingUserModel::SentRequest sent = account->sentRequests().back();
        QStringList keys;
        // Keys are collected from req_type onward, so the account's own leading fields are skipped
        // and only the order's fields are checked, in sent order.
        bool from = false;
        for (const auto& [key, value] : sent.fields) {
            from = from || key == "req_type";
            if (from)
                keys << key + "=" + value;
        }
        EXPECT_EQ(keys, (QStringList{"req_type=4", "stockcode=" + order.stockCode, "zqdm=" + order.stockCode,
                                     "gdzh=" + order.shareholderAccount, "htbh=" + order.contractNumber}));
        EXPECT_EQ(sent.value("mkcode"), marketCode);
        EXPECT_EQ(sent.value("scdm"), marketCode);
        EXPECT_EQ(sent.instanceId, Instance);
        // Checks that the request is tied to this requester's reply sink, so its answer comes back
        // through the same recorder.
        EXPECT_TRUE(sent.sentBy(replies));
    }
}

// Only a refresh of the window's own that no broker answered (the session failed it: not sent, or
// its answer lost with the link) waits unreported for the next login; the user reads the rest.
TEST(TradeQueryRequester, ABackgroundQueryNoBrokerAnsweredIsKeptOnceForTheLogin)
{
    // A session-side failure: an error code with a message, and no request fields, since no broker
    // answered.
    const FakeEngineSink::Values failed = {{"errorcode", "-1"}, {"errormsg", gb("交易连接已中断，请求未发送")}};
    const struct
    {
        const char* what;
        bool inBackground;
        unsigned short replyType;
        FakeEngineSink::Values values;
        bool brokerAnswered;
        bool kept;
    } cases[] = {
        {"a background query the session failed", true, TradeReqType::TodayOrders, failed, false, true},
        {"the user's query the session failed", false, TradeReqType::TodayOrders, failed, false, false},
        {"a background query the broker refused", true, TradeReqType::TodayOrders, failed, true, false},
        {"a cancel the session failed", true, TradeReqType::CancelOrder, failed, false, false},
        {"a background query answered", true, TradeReqType::TodayOrders, {}, false, false},
    };
    // One requester serves every case. Each case's query replaces the previous one, and each case
    // checks that its kept query is taken.
    TradeAccountFixture accounts;
    accounts.logIn(TradeAccountFixture::realAccount());
    RecordingTradeRequester replies;
    TradeQueryRequester requester(replies, Instance, &accounts.users, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(requester.query({.type = TradeReqType::TodayOrders, .inBackground = c.inBackground}));
        std::unique_ptr<CTradeResponse> response = FakeEngineSink::reply(c.replyType, 1, c.values);
        // Adding the request's req_type is what makes answeredByBroker true; every other case
        // lacks it.
        if (c.brokerAnswered)
            response = FakeEngineSink::withRequest(*response, {{"req_type", "1539"}});
        const bool answered = TradeQueryRequester::answeredByBroker(*response);
        EXPECT_EQ(answered, c.brokerAnswered);
        // Kept only when a background orders query failed with no broker answer. A user's query, a
        // broker's refusal, a cancel's reply, and a successful answer are not kept.
        EXPECT_EQ(requester.keepsForLogin(*response->GetTradeReplyPacket(), answered), c.kept);
        EXPECT_EQ(requester.takeKeptQuery(), c.kept);
        // Taking it clears it, so a second take finds nothing.
        EXPECT_FALSE(requester.takeKeptQuery()) << "once";
    }
    // A kept background query is dropped by the next query sent, which the final take shows.
    const auto notSent = FakeEngineSink::reply(TradeReqType::TodayOrders, 1, failed);
    ASSERT_TRUE(requester.query({.type = TradeReqType::TodayOrders, .inBackground = true}));
    ASSERT_TRUE(requester.keepsForLogin(*notSent->GetTradeReplyPacket(), false));
    ASSERT_TRUE(requester.query({.type = TradeReqType::TodayOrders}));
    EXPECT_FALSE(requester.takeKeptQuery()) << "a later query takes its place";
}
