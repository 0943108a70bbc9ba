#include "Trade/TradeRequestsInDoubt.h"

#include "Trade/TradeReqType.h"
#include "Trade/tools.h"

#include "FakeClock.h"
#include "FakeEngineSink.h"
#include "RecordingTradeRequester.h"
#include "support/BrokerReplyTables.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <memory>
#include <future>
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

// The day's orders as the broker lists them on the date; a row without a time is stamped at the
// clock's second.
std::unique_ptr<CTradeResponse> dayOrders(std::vector<BrokerOrder> rows, const Clock& clock,
                                          const FakeEngineSink::Values& values = {})
{
    const QDateTime beijing = clock.now().toTimeZone(QTimeZone(8 * 3600));
    for (BrokerOrder& order : rows) {
        if (order.time.empty())
            order.time = beijing.toString(QStringLiteral("HH:mm:ss")).toStdString();
    }
    std::unique_ptr<CTradeResponse> response = FakeEngineSink::reply(TradeReqType::TodayOrders, 1, values);
    FakeEngineSink::attachTable(*response,
                                testsupport::OrdersTable(rows, beijing.toString(QStringLiteral("yyyyMMdd")).toStdString()));
    return response;
}

// A stock query's answer, stamped with the broker's time.
std::unique_ptr<CTradeResponse> stockAnswer(qint64 brokerSeconds)
{
    std::unique_ptr<CTradeResponse> response = FakeEngineSink::reply(TradeReqType::StockQuery, 1);
    FakeEngineSink::attachTable(
        *response, testsupport::buildHd10({{0x3000 | 2999, 0x01, 0x60, "svr_time"}}, {{static_cast<int>(brokerSeconds)}}));
    return response;
}

// The time of day the row was stamped with, seconds away from the clock's.
BrokerOrder stampedAt(BrokerOrder order, const Clock& clock, int seconds)
{
    order.time = clock.now()
                     .addSecs(seconds)
                     .toTimeZone(QTimeZone(8 * 3600))
                     .toString(QStringLiteral("HH:mm:ss"))
                     .toStdString();
    return order;
}

// "placed C" for a page whose last word was that its order was placed with contract C, else the
// message of the failure it heard last.
QString heard(const RecordingTradeRequester& page)
{
    if (page.count() == 0)
        return QStringLiteral("nothing");
    const pendrel::CTLRefPtr<CTradeReplyData> answer = page.replies().back();
    if (answer->GetValueRef("errorcode"))
        return tools::CString2NSstring(answer->GetValue("errormsg").c_str());
    return QStringLiteral("placed ") + tools::CString2NSstring(answer->GetValue("htbh").c_str());
}

const QString NotPlaced = QString::fromUtf8(TradeRequestsInDoubt::NotPlaced);
const QString CannotTell = QString::fromUtf8(TradeRequestsInDoubt::CannotTell);
const QString Unknown = QStringLiteral("委托状态未知");

QString cannotTell(const char* contracts)
{
    return CannotTell + QStringLiteral("（合同号：%1）").arg(QString::fromUtf8(contracts));
}

// One session's requests, numbered in the order they are sent as the routing tables number them:
// the queries of the day's orders after each login, orders answered to their pages and orders
// whose answer was lost. The broker's clock is ours, learned from a stock query at the start.
struct DoubtSession
{
    DoubtSession() { stockQuery(0); }

    // A stock query answered at once by a broker whose clock is this far ahead of ours.
    void stockQuery(int brokerAheadSeconds)
    {
        const qint64 now = clock.now().toMSecsSinceEpoch();
        inDoubt.noteReply({nullptr, TradeReqType::StockQuery, ++sent, now},
                          *stockAnswer(now / 1000 + brokerAheadSeconds)->GetTradeReplyPacket());
    }
    // The day's orders query sent after a login, answered with the rows.
    void loginQuery(const std::vector<BrokerOrder>& rows, const FakeEngineSink::Values& values = {})
    {
        const TradeRoutingTables::Answered own{inDoubt.requesterLink().lock(), TradeReqType::TodayOrders, ++sent};
        inDoubt.noteReply(own, *dayOrders(rows, clock, values)->GetTradeReplyPacket());
    }
    // A page's own query of the day's orders (it may list some of them only).
    void pageQuery(const std::vector<BrokerOrder>& rows)
    {
        inDoubt.noteReply({nullptr, TradeReqType::TodayOrders, ++sent}, *dayOrders(rows, clock)->GetTradeReplyPacket());
    }
    // An order of 600000 at 7.19, answered with its contract.
    void answeredOrder(const char* contract)
    {
        const std::unique_ptr<CTradeResponse> reply =
            FakeEngineSink::reply(TradeReqType::BuyOrder, 1, {{"htbh", contract}});
        inDoubt.noteReply({nullptr, TradeReqType::BuyOrder, ++sent}, *reply->GetTradeReplyPacket());
    }
    // An order whose answer was lost, sent now by the page and given up at once.
    void lostOrder(const RecordingTradeRequester& page, int reqType = TradeReqType::BuyOrder, const char* amount = "100",
                   quint32 contextId = 0)
    {
        inDoubt.putInDoubt({page.requesterLink(), reqType,
                            {QStringLiteral("600000"), QStringLiteral("7.19"), QString::fromLatin1(amount)}, contextId,
                            ++sent, clock.now().toMSecsSinceEpoch()},
                           Unknown);
    }

    FakeClock clock;
    TradeRequestsInDoubt inDoubt{&clock};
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
        EXPECT_EQ(page.count(), 2u) << c.name << ": unknown, then the outcome";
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
        {"the login's query failed: a morning order may own the row", true, {}, {}, {sameTerms("C1")}, cannotTell("C1")},
        {"two rows it may be", false, {}, {}, {sameTerms("C1"), sameTerms("C2")}, cannotTell("C1、C2")},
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
        EXPECT_EQ(page.count(), 2u) << c.name << ": unknown, then the outcome";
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
    EXPECT_EQ(heard(page), cannotTell("C2"));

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
    EXPECT_EQ(page.count(), 2u);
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
    EXPECT_EQ(heard(page), Unknown);
    EXPECT_TRUE(session.inDoubt.pending());

    // An order that went into doubt after the query was sent waits for the next one.
    const TradeRoutingTables::Answered query{session.inDoubt.requesterLink().lock(), TradeReqType::TodayOrders, ++session.sent};
    RecordingTradeRequester later;
    session.lostOrder(later);
    session.inDoubt.noteReply(query, *dayOrders({sameTerms("C1")}, session.clock)->GetTradeReplyPacket());
    EXPECT_EQ(heard(page), QStringLiteral("placed C1"));
    EXPECT_EQ(heard(later), Unknown);
    EXPECT_TRUE(session.inDoubt.pending());
    session.loginQuery({sameTerms("C1")});
    EXPECT_EQ(heard(later), NotPlaced);
}

// The account trades from another terminal too: an identical order of it is never told to this
// page as its own; where the rows cannot tell, the page names the rows to check.
TEST(TradeRequestsInDoubt, AnotherTerminalsIdenticalOrderIsNeverTakenForThisSessions)
{
    const struct
    {
        const char* name;
        int brokerAheadSeconds;  // the broker's clock as a stock query told it
        bool brokerTookOurs;
        int otherStampedSeconds;  // the other terminal's row, from the moment ours was sent
        QString outcome;
    } cases[] = {
        {"the other's came before ours was sent, ours was lost", 0, false, -10, NotPlaced},
        {"... ours reached the broker", 0, true, -10, QStringLiteral("placed C2")},
        {"the user ordered again elsewhere after the doubt, ours was lost", 0, false, 20, cannotTell("C1")},
        {"... ours reached the broker too", 0, true, 20, cannotTell("C2、C1")},
        {"a broker clock an hour ahead, the other's first", 3600, false, 3600 - 10, NotPlaced},
        {"a broker clock an hour ahead, ours taken", 3600, true, 3600 + 20, cannotTell("C2、C1")},
    };
    for (const auto& c : cases) {
        DoubtSession session;
        session.stockQuery(c.brokerAheadSeconds);
        session.loginQuery({});
        RecordingTradeRequester page;
        std::vector<BrokerOrder> rows{stampedAt(sameTerms("C1"), session.clock, c.otherStampedSeconds)};
        if (c.brokerTookOurs)
            rows.insert(rows.begin(), stampedAt(sameTerms("C2"), session.clock, c.brokerAheadSeconds));
        session.lostOrder(page);
        session.clock.advance(std::chrono::seconds(40));
        session.loginQuery(rows);
        EXPECT_EQ(heard(page), c.outcome) << c.name;
    }
}

TEST(TradeRequestsInDoubt, WithoutTheBrokersTimeARowIsNamedForTheUserToCheckNotTakenAsPlaced)
{
    DoubtSession session;
    session.stockQuery(0);
    // A broker whose replies carry no time: nothing is learned.
    TradeRequestsInDoubt unclocked(&session.clock);
    unclocked.noteReply({unclocked.requesterLink().lock(), TradeReqType::TodayOrders, 1},
                        *dayOrders({}, session.clock)->GetTradeReplyPacket());
    RecordingTradeRequester page;
    unclocked.putInDoubt({page.requesterLink(), TradeReqType::BuyOrder, {QStringLiteral("600000"), QStringLiteral("7.19"), QStringLiteral("100")},
                          0, 2, session.clock.now().toMSecsSinceEpoch()},
                         Unknown);
    unclocked.noteReply({unclocked.requesterLink().lock(), TradeReqType::TodayOrders, 3},
                        *dayOrders({sameTerms("C1")}, session.clock)->GetTradeReplyPacket());
    EXPECT_EQ(heard(page), cannotTell("C1"));
}

// The broker starts a new trading day and numbers its contracts from 1 again: what the session saw
// the day before says nothing of the new day's rows.
TEST(TradeRequestsInDoubt, ANewTradingDayForgetsTheContractsOfTheDayBefore)
{
    for (const bool rowsCarryTheNewDate : {false, true}) {
        DoubtSession session;
        session.loginQuery({});
        for (const char* contract : {"1", "2", "3"})
            session.answeredOrder(contract);
        session.pageQuery({sameTerms("1"), sameTerms("2"), sameTerms("3")});

        session.clock.advance(std::chrono::hours(24));
        session.stockQuery(0);
        // The new day's login lists nothing yet, or another terminal's order of a different price.
        session.loginQuery(rowsCarryTheNewDate ? std::vector<BrokerOrder>{row("1", "600000", true, 7.0, 100)}
                                               : std::vector<BrokerOrder>{});
        RecordingTradeRequester taken;
        RecordingTradeRequester lost;
        session.lostOrder(taken);
        session.loginQuery(rowsCarryTheNewDate ? std::vector<BrokerOrder>{row("1", "600000", true, 7.0, 100), sameTerms("2")}
                                               : std::vector<BrokerOrder>{sameTerms("1")});
        const char* own = rowsCarryTheNewDate ? "placed 2" : "placed 1";
        EXPECT_EQ(heard(taken), QString::fromLatin1(own)) << rowsCarryTheNewDate;
        session.lostOrder(lost);
        session.loginQuery(rowsCarryTheNewDate ? std::vector<BrokerOrder>{row("1", "600000", true, 7.0, 100), sameTerms("2")}
                                               : std::vector<BrokerOrder>{sameTerms("1")});
        EXPECT_EQ(heard(lost), NotPlaced) << rowsCarryTheNewDate;
    }
}

// The late answer comes on a delivery thread while the time-out is still telling the page
// "委托状态未知": it neither waits for the page nor goes before that word; it is the page's last.
TEST(TradeRequestsInDoubt, ALateAnswerThatMeetsTheUnknownOnItsWayIsThePagesLastWord)
{
    DoubtSession session;
    session.loginQuery({});
    RecordingTradeRequester page;
    bool lateAnswerWaited = false;
    std::future<bool> delivery;  // joined after the page was told, should it wait on the page
    page.onReply = [&](CTradeResponse& response) {
        if (!response.GetTradeReplyPacket()->GetValueRef("errorcode"))
            return;
        delivery = std::async(std::launch::async, [&] {
            return session.inDoubt.answerLate(91, *FakeEngineSink::reply(TradeReqType::BuyOrder, 91, {{"htbh", "C9"}}));
        });
        lateAnswerWaited = delivery.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
    };
    session.lostOrder(page, TradeReqType::BuyOrder, "100", 91);
    page.onReply = nullptr;
    EXPECT_FALSE(lateAnswerWaited) << "the answer's thread waited on the page";
    EXPECT_EQ(page.count(), 2u);
    EXPECT_EQ(heard(page), QStringLiteral("placed C9"));
    EXPECT_FALSE(session.inDoubt.pending());
}

TEST(TradeRequestsInDoubt, AFailedQueryIsDueAgainOnTheNextTicksWhileOrdersWait)
{
    DoubtSession session;
    EXPECT_FALSE(session.inDoubt.retryDueOnTick()) << "nothing failed";
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({}, {{"errorcode", "-1"}});
    EXPECT_TRUE(session.inDoubt.retryDueOnTick()) << "the first retry goes on the next tick";
    session.loginQuery({}, {{"errorcode", "-1"}});
    EXPECT_FALSE(session.inDoubt.retryDueOnTick()) << "then after two";
    EXPECT_TRUE(session.inDoubt.retryDueOnTick());
    session.loginQuery({sameTerms("C1")});
    EXPECT_EQ(heard(page), QStringLiteral("placed C1"));
    session.loginQuery({}, {{"errorcode", "-1"}});
    EXPECT_FALSE(session.inDoubt.retryDueOnTick()) << "no order waits on it";
}
