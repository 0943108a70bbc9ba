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

// A stock query's answer, stamped with the broker's time.
std::unique_ptr<CTradeResponse> stockAnswer(qint64 brokerSeconds)
{
    std::unique_ptr<CTradeResponse> response = FakeEngineSink::reply(TradeReqType::StockQuery, 1);
    FakeEngineSink::attachTable(
        *response, testsupport::buildHd10({{0x3000 | 2999, 0x01, 0x60, "svr_time"}}, {{static_cast<int>(brokerSeconds)}}));
    return response;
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

// One session's requests, sent through real routing tables that number and stamp them as the
// session does: the queries of the day's orders after each login (a stock query first while
// orders are in doubt, as the session sends it), orders answered to their pages and orders whose
// answer was lost. The broker's clock runs brokerAhead ahead of ours; its answers come at once.
struct DoubtSession
{
    DoubtSession() { stockQuery(); }

    // Sends the request of the type, the sending thread held this long after the write.
    void record(int reqType, const std::shared_ptr<TradeRequesterLink>& requester, const TradeRequestTerms& terms = {},
                std::chrono::milliseconds heldAfterWrite = std::chrono::milliseconds(0))
    {
        const quint32 context = ++contexts;
        tables->sendAndRecord(
            [&](quint64) {
                clock.advance(heldAfterWrite);
                return context;
            },
            {qint64(context), requester, false, QString::number(reqType), terms});
    }
    // The request of the type, answered at once: as the tables hand its answer over.
    TradeRoutingTables::Answered send(int reqType, const std::shared_ptr<TradeRequesterLink>& requester = nullptr)
    {
        record(reqType, requester);
        return *tables->takeContext(contexts);
    }
    QDateTime brokerNow() const { return clock.now().addMSecs(brokerAhead.count()).toTimeZone(tools::beijingTime()); }
    // A stock query, answered with the broker's time.
    void stockQuery()
    {
        inDoubt.noteReply(send(TradeReqType::StockQuery), *stockAnswer(brokerNow().toSecsSinceEpoch())->GetTradeReplyPacket());
    }
    // The day's orders as the broker lists them at its date; a row without a time is stamped now.
    std::unique_ptr<CTradeResponse> dayOrders(std::vector<BrokerOrder> rows, const FakeEngineSink::Values& values = {}) const
    {
        for (BrokerOrder& order : rows) {
            if (order.time.empty())
                order.time = brokerNow().toString(QStringLiteral("HH:mm:ss")).toStdString();
        }
        std::unique_ptr<CTradeResponse> response = FakeEngineSink::reply(TradeReqType::TodayOrders, 1, values);
        FakeEngineSink::attachTable(*response,
                                    testsupport::OrdersTable(rows, brokerNow().toString(QStringLiteral("yyyyMMdd")).toStdString()));
        return response;
    }
    // The day's orders query sent after a login, answered with the rows.
    void loginQuery(const std::vector<BrokerOrder>& rows, const FakeEngineSink::Values& values = {})
    {
        if (inDoubt.pending())
            stockQuery();
        inDoubt.noteReply(send(TradeReqType::TodayOrders, inDoubt.requesterLink().lock()),
                          *dayOrders(rows, values)->GetTradeReplyPacket());
    }
    // A page's own query of the day's orders (it may list some of them only).
    void pageQuery(const std::vector<BrokerOrder>& rows)
    {
        inDoubt.noteReply(send(TradeReqType::TodayOrders), *dayOrders(rows)->GetTradeReplyPacket());
    }
    // An order of 600000 at 7.19, answered with its contract.
    void answeredOrder(const char* contract)
    {
        const std::unique_ptr<CTradeResponse> reply =
            FakeEngineSink::reply(TradeReqType::BuyOrder, 1, {{"htbh", contract}});
        inDoubt.noteReply(send(TradeReqType::BuyOrder), *reply->GetTradeReplyPacket());
    }
    // An order of 600000 at 7.19 sent now by the page; its link is lost at once.
    void lostOrder(const RecordingTradeRequester& page, int reqType = TradeReqType::BuyOrder, const char* amount = "100",
                   std::chrono::milliseconds heldAfterWrite = std::chrono::milliseconds(0))
    {
        record(reqType, page.requesterLink().lock(),
               {QStringLiteral("600000"), QStringLiteral("7.19"), QString::fromLatin1(amount)}, heldAfterWrite);
        giveUp(page);
    }
    // The page's order, awaited still, given up as a lost link does.
    void giveUp(const RecordingTradeRequester& page)
    {
        for (const TradeRoutingTables::Outstanding& request : tables->takeOutstanding())
            inDoubt.putInDoubt({page.requesterLink(), request.reqType, request.terms, request.contextId, request.sent,
                                request.sentMs},
                               Unknown);
    }
    // A lost order whose request had this context, for a late answer to name.
    void lostOrderWithContext(const RecordingTradeRequester& page, quint32 contextId)
    {
        contexts = contextId - 1;
        lostOrder(page);
    }

    FakeClock clock;
    std::chrono::milliseconds brokerAhead{0};
    std::shared_ptr<TradeRoutingTables> tables = std::make_shared<TradeRoutingTables>(&clock);
    TradeRequestsInDoubt inDoubt{&clock};
    quint32 contexts = 0;
};

BrokerOrder sameTerms(const char* contract)
{
    return row(contract, "600000", true, 7.19, 100);
}

// The row stamped on the broker's clock, seconds away from its time now.
BrokerOrder stampedAt(BrokerOrder order, const DoubtSession& session, int seconds)
{
    order.time = session.brokerNow().addSecs(seconds).toString(QStringLiteral("HH:mm:ss")).toStdString();
    return order;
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
    session.lostOrderWithContext(page, 77);
    RecordingTradeRequester identical;
    session.lostOrderWithContext(identical, 78);

    EXPECT_FALSE(session.inDoubt.answerLate(79, *FakeEngineSink::reply(TradeReqType::BuyOrder, 79, {{"htbh", "C5"}})))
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
    const TradeRoutingTables::Answered query = session.send(TradeReqType::TodayOrders, session.inDoubt.requesterLink().lock());
    RecordingTradeRequester later;
    session.lostOrder(later);
    session.inDoubt.noteReply(query, *session.dayOrders({sameTerms("C1")})->GetTradeReplyPacket());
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
        session.brokerAhead = std::chrono::seconds(c.brokerAheadSeconds);
        session.stockQuery();
        session.loginQuery({});
        RecordingTradeRequester page;
        std::vector<BrokerOrder> rows{stampedAt(sameTerms("C1"), session, c.otherStampedSeconds - c.brokerAheadSeconds)};
        if (c.brokerTookOurs)
            rows.insert(rows.begin(), stampedAt(sameTerms("C2"), session, 0));
        session.lostOrder(page);
        session.clock.advance(std::chrono::seconds(40));
        session.loginQuery(rows);
        EXPECT_EQ(heard(page), c.outcome) << c.name;
    }
}

TEST(TradeRequestsInDoubt, WithoutTheBrokersTimeARowIsNamedForTheUserToCheckNotTakenAsPlaced)
{
    DoubtSession session;
    // A broker whose replies carry no time: nothing is learned.
    TradeRequestsInDoubt unclocked(&session.clock);
    unclocked.noteReply({unclocked.requesterLink().lock(), TradeReqType::TodayOrders, {1, 2}, 0, {}, 0},
                        *session.dayOrders({})->GetTradeReplyPacket());
    RecordingTradeRequester page;
    unclocked.putInDoubt({page.requesterLink(), TradeReqType::BuyOrder, {QStringLiteral("600000"), QStringLiteral("7.19"), QStringLiteral("100")},
                          0, {3, 4}, session.clock.elapsed().count()},
                         Unknown);
    unclocked.noteReply({unclocked.requesterLink().lock(), TradeReqType::TodayOrders, {5, 6}, 0, {}, 0},
                        *session.dayOrders({sameTerms("C1")})->GetTradeReplyPacket());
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
        session.stockQuery();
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
    session.lostOrderWithContext(page, 91);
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

namespace {

// When the broker's clock is set anew, relative to the page's stock query and its order.
enum class Step { BeforeStockQuery, BetweenQueryAndOrder, AfterOrder };

struct ClockCase
{
    Step when;
    int stepSeconds;  // the broker's clock set on (+) or back (-)
    bool brokerHasIt;
    QString outcome;
};

// Another terminal places an identical order; 25 s later the page asks for the stock and sends its
// order, which the broker takes or never reads, and the link is lost; the next login settles it.
// The broker's clock is set anew once on the way.
QString settledAfterAClockStep(const ClockCase& c)
{
    DoubtSession session;
    session.loginQuery({});
    session.clock.advance(std::chrono::seconds(10));
    std::vector<BrokerOrder> rows{stampedAt(sameTerms("OTHER"), session, 0)};
    const auto step = [&](Step when) {
        if (c.when == when)
            session.brokerAhead += std::chrono::seconds(c.stepSeconds);
    };
    session.clock.advance(std::chrono::seconds(10));
    step(Step::BeforeStockQuery);
    session.clock.advance(std::chrono::seconds(10));
    session.stockQuery();
    session.clock.advance(std::chrono::seconds(5));
    step(Step::BetweenQueryAndOrder);
    session.clock.advance(std::chrono::milliseconds(500));
    if (c.brokerHasIt)
        rows.push_back(stampedAt(sameTerms("OURS"), session, 0));
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.clock.advance(std::chrono::seconds(1));
    step(Step::AfterOrder);
    session.clock.advance(std::chrono::seconds(40));
    session.loginQuery(rows);
    return heard(page);
}

} // namespace

// The broker's clock set on or back by a second, a few seconds or an hour: an order the broker
// has is never told it was not placed; one it never read is, wherever the samples before and after
// the order agree closely enough to prove the other terminal's row older; else that row is named.
TEST(TradeRequestsInDoubt, AStepOfTheBrokersClockNeverTellsAnOrderAtTheBrokerItWasNotPlaced)
{
    const QString placed = QStringLiteral("placed OURS");
    const QString other = cannotTell("OTHER");
    const QString ours = cannotTell("OURS");
    const QString both = cannotTell("OTHER、OURS");
    const ClockCase cases[] = {
        // The stock query already reads the new clock.
        {Step::BeforeStockQuery, -1, false, NotPlaced},
        {Step::BeforeStockQuery, +1, false, NotPlaced},
        {Step::BeforeStockQuery, -5, false, NotPlaced},
        {Step::BeforeStockQuery, +5, false, NotPlaced},
        {Step::BeforeStockQuery, -3600, false, other},
        {Step::BeforeStockQuery, +3600, false, NotPlaced},
        // That sample overlaps the range before it, which it narrows wrongly by the step.
        {Step::BeforeStockQuery, -1, true, ours},
        {Step::BeforeStockQuery, +1, true, placed},
        {Step::BeforeStockQuery, -5, true, placed},
        {Step::BeforeStockQuery, +5, true, placed},
        {Step::BeforeStockQuery, -3600, true, both},
        {Step::BeforeStockQuery, +3600, true, placed},
        // The order is stamped on a clock the stock query did not read.
        {Step::BetweenQueryAndOrder, -1, false, NotPlaced},
        {Step::BetweenQueryAndOrder, +1, false, NotPlaced},
        {Step::BetweenQueryAndOrder, -5, false, other},
        {Step::BetweenQueryAndOrder, +5, false, other},
        {Step::BetweenQueryAndOrder, -3600, false, other},
        {Step::BetweenQueryAndOrder, +3600, false, other},
        {Step::BetweenQueryAndOrder, -1, true, ours},
        {Step::BetweenQueryAndOrder, +1, true, placed},
        {Step::BetweenQueryAndOrder, -5, true, both},
        {Step::BetweenQueryAndOrder, +5, true, both},
        {Step::BetweenQueryAndOrder, -3600, true, both},
        {Step::BetweenQueryAndOrder, +3600, true, both},
        // Seen only by the stock query that goes before the settling query.
        {Step::AfterOrder, -1, false, NotPlaced},
        {Step::AfterOrder, +1, false, NotPlaced},
        {Step::AfterOrder, -5, false, other},
        {Step::AfterOrder, +5, false, other},
        {Step::AfterOrder, -3600, false, other},
        {Step::AfterOrder, +3600, false, other},
        {Step::AfterOrder, -1, true, placed},
        {Step::AfterOrder, +1, true, placed},
        {Step::AfterOrder, -5, true, both},
        {Step::AfterOrder, +5, true, both},
        {Step::AfterOrder, -3600, true, both},
        {Step::AfterOrder, +3600, true, both},
    };
    for (const ClockCase& c : cases) {
        const QString outcome = settledAfterAClockStep(c);
        EXPECT_EQ(outcome, c.outcome) << "step " << int(c.when) << " by " << c.stepSeconds << " s, at the broker "
                                      << c.brokerHasIt;
        if (c.brokerHasIt) {
            EXPECT_NE(outcome, NotPlaced);
        }
    }
}

// The sending thread held after the write, across the broker's change of second: the order is
// stamped before the write, so its row, stamped by the broker in the second of the write, is its own.
TEST(TradeRequestsInDoubt, ASendingThreadHeldAfterTheWriteNeverRulesTheOrdersRowOut)
{
    const struct
    {
        int writtenAtMs;  // into the second
        int heldMs;
    } cases[] = {{999, 2}, {995, 10}, {980, 30}, {995, 3}, {500, 0}};
    for (const auto& c : cases) {
        for (const bool brokerHasIt : {true, false}) {
            DoubtSession session;
            session.loginQuery({});
            session.clock.advance(std::chrono::seconds(10));
            std::vector<BrokerOrder> rows{stampedAt(sameTerms("OTHER"), session, 0)};
            session.clock.advance(std::chrono::seconds(20));
            session.stockQuery();
            session.clock.advance(std::chrono::milliseconds(c.writtenAtMs));
            if (brokerHasIt)
                rows.push_back(stampedAt(sameTerms("OURS"), session, 0));
            RecordingTradeRequester page;
            session.lostOrder(page, TradeReqType::BuyOrder, "100", std::chrono::milliseconds(c.heldMs));
            session.clock.advance(std::chrono::seconds(40));
            session.loginQuery(rows);
            EXPECT_EQ(heard(page), brokerHasIt ? QStringLiteral("placed OURS") : NotPlaced)
                << "written at ." << c.writtenAtMs << ", held " << c.heldMs << " ms";
        }
    }
}

// Without a sample of the broker's clock after the order, nothing proves the other terminal's row
// older: it is named, not dismissed.
TEST(TradeRequestsInDoubt, WithoutASampleAfterTheOrderNoRowIsRuledOutByItsTime)
{
    DoubtSession session;
    session.loginQuery({});
    const std::vector<BrokerOrder> rows{stampedAt(sameTerms("OTHER"), session, 0)};
    session.clock.advance(std::chrono::seconds(30));
    session.stockQuery();
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.clock.advance(std::chrono::seconds(40));
    session.inDoubt.noteReply(session.send(TradeReqType::TodayOrders, session.inDoubt.requesterLink().lock()),
                              *session.dayOrders(rows)->GetTradeReplyPacket());
    EXPECT_EQ(heard(page), cannotTell("OTHER"));
}

// The broker has gone on to its next trading day: its listing lacks the order whatever became of
// it, so the page names the order and its day, to check in the history.
TEST(TradeRequestsInDoubt, AListingOfALaterTradingDayNeverTellsAnOrderItWasNotPlaced)
{
    for (const bool newDayRows : {false, true}) {
        DoubtSession session;
        session.loginQuery({});
        RecordingTradeRequester page;
        session.lostOrder(page, TradeReqType::SellOrder);
        session.brokerAhead = std::chrono::hours(24);
        session.loginQuery(newDayRows ? std::vector<BrokerOrder>{row("1", "600000", false, 7.19, 100)}
                                      : std::vector<BrokerOrder>{});
        EXPECT_EQ(heard(page), QString::fromUtf8(TradeRequestsInDoubt::LaterDay)
                                   + QStringLiteral("（2024-03-04 卖出 600000 价格7.19 数量100）"))
            << newDayRows;
    }
}

// A broker that filters or pages its list leaves an earlier contract out of a whole listing: the
// session keeps it as the earlier order's, so an identical order lost later is not told it.
TEST(TradeRequestsInDoubt, AListingThatLacksAnEarlierContractKeepsItOwned)
{
    DoubtSession session;
    session.loginQuery({});
    session.answeredOrder("C1");
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({sameTerms("C1")});
    EXPECT_EQ(heard(page), NotPlaced);
}
