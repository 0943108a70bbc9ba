#include "Trade/TradeRequestsInDoubt.h"

#include "Trade/TradeReqType.h"
#include "Trade/tools.h"

#include "FakeEngineSink.h"
#include "RecordingTradeRequester.h"
#include "support/BrokerReplyTables.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::BrokerOrder;

BrokerOrder row(const char* contract, const char* code, bool buy, double price, int amount)
{
    BrokerOrder order;
    order.contract = contract;
    order.code = code;
    order.buy = buy;
    order.price = price;
    order.amount = amount;
    return order;
}

// A new share's subscription, which the day's orders list as "申购".
BrokerOrder subscription(const char* contract, const char* code, double price, int amount)
{
    BrokerOrder order = row(contract, code, true, price, amount);
    order.subscription = true;
    return order;
}

std::unique_ptr<CTradeResponse> dayOrders(const std::vector<BrokerOrder>& rows, const FakeEngineSink::Values& values = {})
{
    std::unique_ptr<CTradeResponse> response = FakeEngineSink::reply(TradeReqType::TodayOrders, 1, values);
    FakeEngineSink::attachTable(*response, testsupport::OrdersTable(rows, "20261216"));
    return response;
}

// "" for a page told its order was placed with that contract, else the failure's message; the
// page's reply of that number.
QString heard(const RecordingTradeRequester& page, std::size_t reply = 0)
{
    if (page.count() <= reply)
        return QStringLiteral("%1 replies").arg(page.count());
    const pendrel::CTLRefPtr<CTradeReplyData> answer = page.replies().at(reply);
    if (answer->GetValueRef("errorcode"))
        return tools::CString2NSstring(answer->GetValue("errormsg").c_str());
    return QStringLiteral("placed ") + tools::CString2NSstring(answer->GetValue("htbh").c_str());
}

const QString NotPlaced = QString::fromUtf8(TradeRequestsInDoubt::NotPlaced);
const QString CannotTell = QString::fromUtf8(TradeRequestsInDoubt::CannotTell);

// One session's requests, numbered in the order they are sent as the routing tables number them:
// the queries of the day's orders after each login, orders answered to their pages and orders
// whose answer was lost.
struct DoubtSession
{
    // The day's orders query sent after a login, answered with the rows.
    void loginQuery(const std::vector<BrokerOrder>& rows, const FakeEngineSink::Values& values = {})
    {
        const TradeRoutingTables::Answered own{inDoubt.requesterLink().lock(), TradeReqType::TodayOrders, ++sent};
        inDoubt.noteReply(own, *dayOrders(rows, values)->GetTradeReplyPacket());
    }
    // A page's own query of the day's orders (it may list some of them only).
    void pageQuery(const std::vector<BrokerOrder>& rows)
    {
        inDoubt.noteReply({nullptr, TradeReqType::TodayOrders, ++sent}, *dayOrders(rows)->GetTradeReplyPacket());
    }
    // An order of 600000 at 7.19, answered with its contract.
    void answeredOrder(const char* contract)
    {
        const std::unique_ptr<CTradeResponse> reply =
            FakeEngineSink::reply(TradeReqType::BuyOrder, 1, {{"htbh", contract}});
        inDoubt.noteReply({nullptr, TradeReqType::BuyOrder, ++sent}, *reply->GetTradeReplyPacket());
    }
    // An order whose answer was lost, sent now by the page.
    void lostOrder(const RecordingTradeRequester& page, int reqType = TradeReqType::BuyOrder, const char* amount = "100",
                   quint32 contextId = 0)
    {
        inDoubt.add({page.requesterLink(), reqType, {QStringLiteral("600000"), QStringLiteral("7.19"), QString::fromLatin1(amount)},
                     contextId, ++sent});
    }

    TradeRequestsInDoubt inDoubt;
    quint64 sent = 0;
};

BrokerOrder sameTerms(const char* contract)
{
    return row(contract, "600000", true, 7.19, 100);
}

} // namespace

TEST(TradeRequestsInDoubt, AnOrderIsPlacedWhenTheDaysOrdersHoldItsTermsAndNotPlacedOtherwise)
{
    const struct
    {
        const char* name;
        int reqType;
        BrokerOrder found;
        QString outcome;
    } cases[] = {
        {"same terms", TradeReqType::BuyOrder, row("C1", "600000", true, 7.19, 100), QStringLiteral("placed C1")},
        {"a sell", TradeReqType::SellOrder, row("C1", "600000", false, 7.19, 100), QStringLiteral("placed C1")},
        {"a subscription", TradeReqType::BuyOrder, subscription("C1", "600000", 7.19, 100), QStringLiteral("placed C1")},
        {"other side", TradeReqType::BuyOrder, row("C1", "600000", false, 7.19, 100), NotPlaced},
        {"other price", TradeReqType::BuyOrder, row("C1", "600000", true, 7.2, 100), NotPlaced},
        {"other amount", TradeReqType::BuyOrder, row("C1", "600000", true, 7.19, 200), NotPlaced},
        {"other code", TradeReqType::BuyOrder, row("C1", "000001", true, 7.19, 100), NotPlaced},
    };
    for (const auto& c : cases) {
        DoubtSession session;
        RecordingTradeRequester page;
        session.loginQuery({});
        session.lostOrder(page, c.reqType);
        ASSERT_TRUE(session.inDoubt.pending());
        session.loginQuery({c.found});
        EXPECT_EQ(heard(page), c.outcome) << c.name;
        EXPECT_EQ(page.count(), 1u) << c.name;
        EXPECT_FALSE(session.inDoubt.pending()) << c.name;
    }
}

// The program started again the same day, with identical orders of the morning at the broker.
TEST(TradeRequestsInDoubt, IdenticalOrdersAreNeverToldAContractAnotherOrderCanOwn)
{
    const struct
    {
        const char* name;
        bool loginQueryFailed;
        std::vector<BrokerOrder> listedAtLogin;
        std::vector<const char*> answered;       // this session's orders answered with contracts
        std::vector<BrokerOrder> listedAfter;
        QString outcome;
    } cases[] = {
        {"never reached the broker", false, {sameTerms("C1")}, {}, {sameTerms("C1")}, NotPlaced},
        {"reached it", false, {sameTerms("C1")}, {}, {sameTerms("C1"), sameTerms("C2")}, QStringLiteral("placed C2")},
        {"an earlier one of the session was answered", false, {}, {"C1"}, {sameTerms("C1")}, NotPlaced},
        {"the login's query failed: a morning order may own the row", true, {}, {}, {sameTerms("C1")}, CannotTell},
        {"two rows it may be", false, {}, {}, {sameTerms("C1"), sameTerms("C2")}, CannotTell},
    };
    for (const auto& c : cases) {
        DoubtSession session;
        session.loginQuery(c.listedAtLogin, c.loginQueryFailed ? FakeEngineSink::Values{{"errorcode", "-1"}}
                                                               : FakeEngineSink::Values{});
        for (const char* contract : c.answered)
            session.answeredOrder(contract);
        RecordingTradeRequester page;
        session.lostOrder(page);
        session.loginQuery(c.listedAfter);
        EXPECT_EQ(heard(page), c.outcome) << c.name;
        EXPECT_EQ(page.count(), 1u) << c.name;
    }
}

TEST(TradeRequestsInDoubt, TwoIdenticalOrdersInDoubtWithOneNewRowCannotBeToldApartEvenWhenAPageWent)
{
    DoubtSession session;
    session.loginQuery({sameTerms("C1")});
    auto gone = std::make_unique<RecordingTradeRequester>();
    session.lostOrder(*gone);
    gone.reset();
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({sameTerms("C1"), sameTerms("C2")});
    EXPECT_EQ(heard(page), CannotTell);

    // Told apart by their amounts, each is told its own row.
    DoubtSession apart;
    apart.loginQuery({});
    RecordingTradeRequester hundred;
    RecordingTradeRequester twoHundred;
    apart.lostOrder(hundred, TradeReqType::BuyOrder, "100");
    apart.lostOrder(twoHundred, TradeReqType::BuyOrder, "200");
    apart.loginQuery({row("C7", "600000", true, 7.19, 200), row("C8", "600000", true, 7.19, 100)});
    EXPECT_EQ(heard(hundred), QStringLiteral("placed C8"));
    EXPECT_EQ(heard(twoHundred), QStringLiteral("placed C7"));
}

TEST(TradeRequestsInDoubt, ARowAPagesQueryListedBeforeTheOrderWasSentIsNotIt)
{
    DoubtSession session;
    session.loginQuery({});
    session.pageQuery({sameTerms("C1")});
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({sameTerms("C1")});
    EXPECT_EQ(heard(page), NotPlaced);
}

TEST(TradeRequestsInDoubt, TheAnswerThatComesAfterAllTellsThePageOnceAndTheQueryPassesItOver)
{
    DoubtSession session;
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page, TradeReqType::BuyOrder, "100", 77);
    RecordingTradeRequester identical;
    session.lostOrder(identical);

    EXPECT_FALSE(session.inDoubt.answerLate(78, *FakeEngineSink::reply(TradeReqType::BuyOrder, 78, {{"htbh", "C5"}})))
        << "no order in doubt had that context";
    EXPECT_FALSE(session.inDoubt.answerLate(77, *FakeEngineSink::reply(TradeReqType::StockQuery, 77)))
        << "not an answer to an order";
    EXPECT_TRUE(session.inDoubt.answerLate(77, *FakeEngineSink::reply(TradeReqType::BuyOrder, 77, {{"htbh", "C5"}})));
    EXPECT_EQ(heard(page), QStringLiteral("placed C5"));

    // The row of the late answer is its own: the identical order never reached the broker.
    session.loginQuery({sameTerms("C5")});
    EXPECT_EQ(page.count(), 1u);
    EXPECT_EQ(heard(identical), NotPlaced);
    EXPECT_FALSE(session.inDoubt.pending());
}

TEST(TradeRequestsInDoubt, AFailedQueryKeepsTheOrdersAndAQuerySentBeforeAnOrderCannotSettleIt)
{
    DoubtSession session;
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({sameTerms("C1")}, {{"errorcode", "-1"}});
    EXPECT_EQ(page.count(), 0u);
    EXPECT_TRUE(session.inDoubt.pending());

    // An order that went into doubt after the query was sent waits for the next one.
    const TradeRoutingTables::Answered query{session.inDoubt.requesterLink().lock(), TradeReqType::TodayOrders, ++session.sent};
    RecordingTradeRequester later;
    session.lostOrder(later);
    session.inDoubt.noteReply(query, *dayOrders({sameTerms("C1")})->GetTradeReplyPacket());
    EXPECT_EQ(heard(page), QStringLiteral("placed C1"));
    EXPECT_EQ(later.count(), 0u);
    EXPECT_TRUE(session.inDoubt.pending());
    session.loginQuery({sameTerms("C1")});
    EXPECT_EQ(heard(later), NotPlaced);
}
