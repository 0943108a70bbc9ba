#include "Trade/TradeRequestsInDoubt.h"

#include "Trade/OrderVerdict.h"
#include "Trade/TradeReqType.h"
#include "Trade/tools.h"

#include "FakeClock.h"
#include "FakeEngineSink.h"
#include "RecordingTradeRequester.h"
#include "support/BrokerReplyTables.h"
#include "support/Gb18030Text.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <future>
#include <map>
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

const QString NotPlaced = QString::fromUtf8(OrderVerdict::NotPlaced);
const QString CannotTell = QString::fromUtf8(OrderVerdict::CannotTell);
const QString CannotTellDay = QString::fromUtf8(OrderVerdict::CannotTellDay);
const QString Unknown = QStringLiteral("委托状态未知");

QString cannotTell(const char* contracts)
{
    return CannotTell + QStringLiteral("（合同号：%1）").arg(QString::fromUtf8(contracts));
}

// The rows to check in the day's orders and the history of the days: the listing's day is not
// proven the order's.
QString cannotTellDay(const char* days, const char* contracts)
{
    return CannotTellDay + QStringLiteral("（%1合同号：%2）").arg(QString::fromUtf8(days), QString::fromUtf8(contracts));
}

// The order's terms to check, on the day the listing is proven to be the order's.
QString termsToCheck(const char* amount = "100")
{
    return CannotTell + QStringLiteral("（2024-03-04 买入 600000 价格7.19 数量%1）").arg(QString::fromUtf8(amount));
}

// The page is told to check: the rows it names, or its terms.
bool toldToCheck(const QString& outcome)
{
    return outcome.startsWith(CannotTell) || outcome.startsWith(CannotTellDay);
}

// A row of the day's orders written as a broker may write it, every cell a text.
struct TextRow
{
    std::string contract;
    std::string code = "600000";
    std::string side = "买入";  // UTF-8
    std::string price = "7.19";
    std::string amount = "100";
    std::string date;
    std::string time;
};

TextRow textRow(const char* code, const char* side, const char* amount = "100")
{
    TextRow row;
    row.contract = "C1";
    row.code = code;
    row.side = side;
    row.amount = amount;
    return row;
}

std::unique_ptr<CTradeResponse> textListing(const std::vector<TextRow>& rows)
{
    using testsupport::Hd10Column;
    const auto text = [](unsigned short id, unsigned char size) { return Hd10Column{static_cast<unsigned short>(0x2000 | id), 0, size}; };
    const std::vector<Hd10Column> columns = {text(2135, 16), text(2102, 12), text(2109, 12), text(2127, 12),
                                             text(2126, 12), text(2139, 8),  text(2140, 12)};
    std::vector<testsupport::Hd10Row> cells;
    for (const TextRow& row : rows)
        cells.push_back({row.contract, row.code, testsupport::Gb18030(row.side), row.price, row.amount, row.date, row.time});
    std::unique_ptr<CTradeResponse> response = FakeEngineSink::reply(TradeReqType::TodayOrders, 1);
    FakeEngineSink::attachTable(*response, testsupport::buildHd10(columns, cells));
    return response;
}

// One session's requests, sent through real routing tables that number and stamp them as the
// session does: the queries of the day's orders after each login (and the stock query after it
// while orders are in doubt, as the session sends them), orders answered to their pages and
// orders whose answer was lost. The broker answers at once. Its stock answers read a clock
// brokerAhead ahead of ours; its rows are stamped on rowsAhead's clock (the same one unless set)
// and dated by it (or rowsDate: "" for none). An order it takes is stamped when it was sent.
struct DoubtSession
{
    explicit DoubtSession(bool stockQueryFirst = true, const QDateTime& start = FakeClock::defaultStart())
        : clock(start)
    {
        if (stockQueryFirst)
            stockQuery();
    }

    // Sends the request of the type, the sending thread held this long after the write.
    void record(int reqType, const std::shared_ptr<TradeRequesterLink>& requester, const TradeRequestTerms& terms = {},
                std::chrono::milliseconds heldAfterWrite = std::chrono::milliseconds(0), bool pastDays = false)
    {
        const quint32 context = ++contexts;
        TradeRoutingTables::Route route{qint64(context), requester, false, QString::number(reqType), terms, true, 0,
                                        pastDays};
        tables->sendAndRecord(
            [&](quint64) {
                clock.advance(heldAfterWrite);
                return TradeRoutingTables::EngineSend{context, 0};
            },
            route);
    }
    // The request of the type, answered at once: as the tables hand its answer over.
    TradeRoutingTables::Answered send(int reqType, const std::shared_ptr<TradeRequesterLink>& requester = nullptr,
                                      const TradeRequestTerms& terms = {})
    {
        record(reqType, requester, terms);
        return *tables->takeContext(contexts);
    }
    QDateTime brokerNow() const { return clock.now().addMSecs(brokerAhead.count()).toTimeZone(tools::beijingTime()); }
    QDateTime rowsNow() const
    {
        return clock.now().addMSecs(rowsAhead.value_or(brokerAhead).count()).toTimeZone(tools::beijingTime());
    }
    // A stock query's answer, stamped with the broker's time unless it answers otherwise.
    std::unique_ptr<CTradeResponse> stockReply() const
    {
        if (stockAnswers == StockAnswers::Refused)
            return FakeEngineSink::reply(TradeReqType::StockQuery, 1, {{"errorcode", "-1"}});
        if (stockAnswers == StockAnswers::WithoutTime)
            return FakeEngineSink::reply(TradeReqType::StockQuery, 1);
        return stockAnswer(brokerNow().toSecsSinceEpoch());
    }
    // A page's stock query, its answer this long on its way.
    void stockQuery(std::chrono::milliseconds answerTook = std::chrono::milliseconds(0))
    {
        record(TradeReqType::StockQuery, nullptr);
        clock.advance(answerTook);
        inDoubt.noteReply(*tables->takeContext(contexts), *stockReply()->GetTradeReplyPacket());
    }
    // The day's orders as the broker lists them; a row without a time was taken when the last
    // order was sent, and keeps that time in every later listing of its day.
    std::unique_ptr<CTradeResponse> dayOrders(std::vector<BrokerOrder> rows, const FakeEngineSink::Values& values = {}) const
    {
        const std::string date = rowsDate.value_or(rowsNow().toString(QStringLiteral("yyyyMMdd")).toStdString());
        for (BrokerOrder& order : rows) {
            std::string& taken = rowTimes[date + '/' + order.contract];
            if (taken.empty())
                taken = (tookAt.isValid() ? tookAt : rowsNow()).toString(QStringLiteral("HH:mm:ss")).toStdString();
            if (order.time.empty())
                order.time = taken;
        }
        std::unique_ptr<CTradeResponse> response = FakeEngineSink::reply(TradeReqType::TodayOrders, 1, values);
        FakeEngineSink::attachTable(*response, testsupport::OrdersTable(rows, date));
        return response;
    }
    // The query of the day's orders sent after a login, then, once it is answered, the stock query
    // while orders were in doubt; the broker answers the query with the response and the stock
    // query unless told.
    void loginQueryAnsweredWith(std::unique_ptr<CTradeResponse> listing, bool probeAnswered = true)
    {
        const std::shared_ptr<TradeRequesterLink> own = inDoubt.requesterLink().lock();
        TradeRequest query;
        inDoubt.fillQuery(query);
        record(TradeReqType::TodayOrders, own);
        inDoubt.noteReply(*tables->takeContext(contexts), *listing->GetTradeReplyPacket());
        TradeRequest probeRequest;
        if (!inDoubt.fillClockProbe(probeRequest))
            return;
        record(TradeReqType::StockQuery, own);
        if (probeAnswered)
            inDoubt.noteReply(*tables->takeContext(contexts), *stockReply()->GetTradeReplyPacket());
    }
    void loginQuery(const std::vector<BrokerOrder>& rows, const FakeEngineSink::Values& values = {})
    {
        loginQueryAnsweredWith(dayOrders(rows, values));
    }
    // A page's own query of the day's orders (it may list some of them only).
    void pageQuery(const std::vector<BrokerOrder>& rows)
    {
        inDoubt.noteReply(send(TradeReqType::TodayOrders), *dayOrders(rows)->GetTradeReplyPacket());
    }
    // A page's history: a query of past days that lists the rows.
    void historyQuery(const std::vector<TextRow>& rows)
    {
        record(TradeReqType::TodayOrders, nullptr, {}, std::chrono::milliseconds(0), true);
        inDoubt.noteReply(*tables->takeContext(contexts), *textListing(rows)->GetTradeReplyPacket());
    }
    // An order of 600000 at the order price, answered at once with these values.
    void orderAnsweredWith(const FakeEngineSink::Values& values, const char* amount = "100")
    {
        const std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(TradeReqType::BuyOrder, 1, values);
        inDoubt.noteReply(send(TradeReqType::BuyOrder, nullptr, terms(amount)), *reply->GetTradeReplyPacket());
    }
    // ... that the broker refused.
    void refusedOrder(const char* amount = "100") { orderAnsweredWith(Refusal, amount); }
    // ... answered with its contract.
    void answeredOrder(const char* contract, const char* amount = "100") { orderAnsweredWith({{"htbh", contract}}, amount); }
    TradeRequestTerms terms(const char* amount) const { return {QStringLiteral("600000"), orderPrice, QString::fromLatin1(amount)}; }
    // An order of 600000 at the order price sent now by the page; its link is lost a second later.
    void lostOrder(const RecordingTradeRequester& page, int reqType = TradeReqType::BuyOrder, const char* amount = "100",
                   std::chrono::milliseconds heldAfterWrite = std::chrono::milliseconds(0))
    {
        tookAt = rowsNow();
        record(reqType, page.requesterLink().lock(), terms(amount), heldAfterWrite);
        clock.advance(GiveUpAfter);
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

    enum class StockAnswers { WithTime, Refused, WithoutTime };
    static constexpr std::chrono::milliseconds GiveUpAfter{1000};
    static inline const FakeEngineSink::Values Refusal{{"errorcode", "-2"}, {"errormsg", "refused"}};

    FakeClock clock;
    std::chrono::milliseconds brokerAhead{0};
    std::optional<std::chrono::milliseconds> rowsAhead;
    std::optional<std::string> rowsDate;
    QString orderPrice = QStringLiteral("7.19");
    StockAnswers stockAnswers = StockAnswers::WithTime;
    QDateTime tookAt;
    mutable std::map<std::string, std::string> rowTimes;  // by date and contract
    std::shared_ptr<TradeRoutingTables> tables = std::make_shared<TradeRoutingTables>(&clock);
    TradeRequestsInDoubt inDoubt{&clock, tables};
    quint32 contexts = 0;
};

BrokerOrder sameTerms(const char* contract)
{
    return row(contract, "600000", true, 7.19, 100);
}

// The row stamped on the broker's rows clock, seconds away from its time now.
BrokerOrder stampedAt(BrokerOrder order, const DoubtSession& session, int seconds)
{
    order.time = session.rowsNow().addSecs(seconds).toString(QStringLiteral("HH:mm:ss")).toStdString();
    return order;
}

const QString PlacedOurs = QStringLiteral("placed OURS");

// Whether the page's outcome is one the broker's book allows: an order the broker holds is never
// told it was not placed, nor placed under another row's contract.
void expectTrueTo(bool brokerHasIt, const QString& outcome, const std::string& name)
{
    if (brokerHasIt)
        EXPECT_TRUE(outcome == PlacedOurs || toldToCheck(outcome)) << name << ": " << outcome.toStdString();
    else
        EXPECT_TRUE(!outcome.startsWith(QStringLiteral("placed"))) << name << ": " << outcome.toStdString();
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
    const BrokerOrder hundredRow = stampedAt(row("C8", "600000", true, 7.19, 100), apart, -1);
    apart.lostOrder(twoHundred, TradeReqType::BuyOrder, "200");
    apart.loginQuery({row("C7", "600000", true, 7.19, 200), hundredRow});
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

// An answer the library could not read may be a placed order's: the order stays in doubt and the
// day's orders tell.
TEST(TradeRequestsInDoubt, ALateAnswerThatCannotBeReadTellsNothing)
{
    DoubtSession session;
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrderWithContext(page, 77);
    const std::unique_ptr<CTradeResponse> unreadable = FakeEngineSink::reply(TradeReqType::BuyOrder, 77, {{"errorcode", "-101"}});
    unreadable->GetTradeReplyPacket()->SetReplyOption(CTradeReplyData::RESULT_DECODE_ERROR, CTradeReplyData::OPTION_RESULT_MASK);
    EXPECT_FALSE(session.inDoubt.answerLate(77, *unreadable));
    EXPECT_EQ(heard(page), Unknown);
    EXPECT_TRUE(session.inDoubt.pending());
    session.loginQuery({sameTerms("C1")});
    EXPECT_EQ(heard(page), QStringLiteral("placed C1"));
}

TEST(TradeRequestsInDoubt, AFailedQueryKeepsTheOrdersAndAQuerySentBeforeAnOrderCannotSettleIt)
{
    DoubtSession session;
    session.loginQuery({});
    RecordingTradeRequester page;
    const BrokerOrder pageRow = stampedAt(sameTerms("C1"), session, 0);
    session.lostOrder(page);
    session.loginQuery({pageRow}, {{"errorcode", "-1"}});
    EXPECT_EQ(heard(page), Unknown);
    EXPECT_TRUE(session.inDoubt.pending());

    // An order that went into doubt after the query was sent waits for the next one.
    const TradeRoutingTables::Answered query = session.send(TradeReqType::TodayOrders, session.inDoubt.requesterLink().lock());
    RecordingTradeRequester later;
    session.lostOrder(later);
    session.inDoubt.noteReply(query, *session.dayOrders({pageRow})->GetTradeReplyPacket());
    EXPECT_EQ(heard(page), QStringLiteral("placed C1"));
    EXPECT_EQ(heard(later), Unknown);
    EXPECT_TRUE(session.inDoubt.pending());
    session.loginQuery({pageRow});
    EXPECT_EQ(heard(later), NotPlaced);
}

// An answer that carries no table this side can read is no listing: an empty one would prove
// every order in doubt not placed.
TEST(TradeRequestsInDoubt, AListingWhoseTableCannotBeReadSettlesNothingAndIsQueriedAgain)
{
    const std::string whole = testsupport::OrdersTable({sameTerms("C1")}, "20240304");
    const struct
    {
        const char* name;
        std::optional<std::string> table;
    } cases[] = {
        {"not a table", std::string("this is no table at all")},
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"none", std::nullopt},
        {"a table without the order columns",
         testsupport::buildHd10({{0x3000 | 2999, 0x01, 0x60, "svr_time"}}, {{1709515800}})},
    };
    for (const auto& c : cases) {
        DoubtSession session;
        session.loginQuery({});
        RecordingTradeRequester page;
        session.lostOrder(page);
        std::unique_ptr<CTradeResponse> listing = FakeEngineSink::reply(TradeReqType::TodayOrders, 1);
        if (c.table)
            FakeEngineSink::attachTable(*listing, *c.table);
        session.loginQueryAnsweredWith(std::move(listing));
        EXPECT_EQ(heard(page), Unknown) << c.name;
        EXPECT_TRUE(session.inDoubt.onTick()) << c.name << ": queried again on the next tick";
        session.loginQuery({sameTerms("C1")});
        EXPECT_EQ(heard(page), QStringLiteral("placed C1")) << c.name;
    }
}

// Another order of the same terms still on its way when the query went may be the row's: no order
// takes it, and its absence proves nothing, until that order is answered or in doubt itself.
TEST(TradeRequestsInDoubt, AnIdenticalOrderStillAwaitedKeepsTheRowsFromTheOther)
{
    for (const bool awaitedIsAnswered : {true, false}) {
        DoubtSession session;
        session.loginQuery({});
        RecordingTradeRequester refused;
        session.lostOrder(refused);
        RecordingTradeRequester awaited;
        const BrokerOrder awaitedRow = stampedAt(sameTerms("CB"), session, 0);
        session.record(TradeReqType::BuyOrder, awaited.requesterLink().lock(), session.terms("100"));
        const quint32 awaitedContext = session.contexts;
        session.loginQuery({awaitedRow});
        EXPECT_EQ(heard(refused), Unknown) << "the row may be the awaited order's";
        EXPECT_TRUE(session.inDoubt.pending());
        EXPECT_TRUE(session.inDoubt.onTick()) << "queried again once that order is answered";

        if (awaitedIsAnswered) {
            session.inDoubt.noteReply(*session.tables->takeContext(awaitedContext),
                                      *FakeEngineSink::reply(TradeReqType::BuyOrder, 1, {{"htbh", "CB"}})->GetTradeReplyPacket());
            session.loginQuery({awaitedRow});
            EXPECT_EQ(heard(refused), NotPlaced) << "the row is the other's";
        } else {
            session.clock.advance(std::chrono::seconds(1));
            session.giveUp(awaited);
            session.loginQuery({awaitedRow});
            EXPECT_EQ(heard(refused), cannotTell("CB"));
            EXPECT_EQ(heard(awaited), cannotTell("CB"));
        }
    }
}

// The account trades from another terminal too: an identical order of it placed between two
// listings is never ruled out by its stamp; only one stamped while ours was on its way can be
// taken for it, and then only while the rows cannot tell (the window the user is told of).
TEST(TradeRequestsInDoubt, AnotherTerminalsIdenticalOrderIsRuledOutOnlyBySequence)
{
    const struct
    {
        const char* name;
        int brokerAheadSeconds;  // the broker's clock as a stock query told it
        bool brokerTookOurs;
        int otherStampedSeconds;  // the other terminal's row, from the moment ours was sent
        bool otherListedBefore;   // a listing held it before ours was sent
        QString outcome;
    } cases[] = {
        {"the other's listed before ours was sent, ours lost", 0, false, -10, true, NotPlaced},
        {"... ours reached the broker", 0, true, -10, true, QStringLiteral("placed C2")},
        {"the other's came unlisted before ours, ours lost", 0, false, -10, false, cannotTell("C1")},
        {"... ours reached the broker", 0, true, -10, false, cannotTell("C2、C1")},
        {"the user ordered again elsewhere after the doubt, ours lost", 0, false, 20, false, cannotTell("C1")},
        {"... ours reached the broker too", 0, true, 20, false, cannotTell("C2、C1")},
        {"a broker clock an hour ahead, the other's first", 3600, false, -10, false, cannotTell("C1")},
        {"a broker clock an hour ahead, ours too", 3600, true, 20, false, cannotTell("C2、C1")},
        {"inside the window the rows cannot tell the other's from ours", 0, false, 0, false, QStringLiteral("placed C1")},
    };
    for (const auto& c : cases) {
        DoubtSession session;
        session.brokerAhead = std::chrono::seconds(c.brokerAheadSeconds);
        session.stockQuery();
        const BrokerOrder other = stampedAt(sameTerms("C1"), session, c.otherStampedSeconds);
        session.loginQuery(c.otherListedBefore ? std::vector<BrokerOrder>{other} : std::vector<BrokerOrder>{});
        RecordingTradeRequester page;
        std::vector<BrokerOrder> rows{other};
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
    DoubtSession session(false);
    session.stockAnswers = DoubtSession::StockAnswers::WithoutTime;
    session.stockQuery();
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({sameTerms("C1")});
    EXPECT_EQ(heard(page), cannotTellDay("2024-03-04 ", "C1"));
}

// The broker starts a new trading day and numbers its contracts from 1 again: what the session saw
// the day before says nothing of the new day's rows.
TEST(TradeRequestsInDoubt, ANewTradingDayForgetsTheContractsOfTheDayBefore)
{
    for (const bool newDayRowsAtLogin : {false, true}) {
        DoubtSession session;
        session.loginQuery({});
        for (const char* contract : {"1", "2", "3"})
            session.answeredOrder(contract);
        session.pageQuery({sameTerms("1"), sameTerms("2"), sameTerms("3")});

        session.clock.advance(std::chrono::hours(24));
        session.stockQuery();
        // The new day's login lists nothing yet, or another terminal's order of a different price.
        session.loginQuery(newDayRowsAtLogin ? std::vector<BrokerOrder>{row("1", "600000", true, 7.0, 100)}
                                             : std::vector<BrokerOrder>{});
        RecordingTradeRequester taken;
        RecordingTradeRequester lost;
        session.lostOrder(taken);
        const std::vector<BrokerOrder> rows = newDayRowsAtLogin
                                                  ? std::vector<BrokerOrder>{row("1", "600000", true, 7.0, 100), sameTerms("2")}
                                                  : std::vector<BrokerOrder>{sameTerms("1")};
        session.loginQuery(rows);
        const char* own = newDayRowsAtLogin ? "placed 2" : "placed 1";
        EXPECT_EQ(heard(taken), QString::fromLatin1(own)) << newDayRowsAtLogin;
        session.lostOrder(lost);
        session.loginQuery(rows);
        EXPECT_EQ(heard(lost), NotPlaced) << newDayRowsAtLogin;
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
    EXPECT_FALSE(session.inDoubt.onTick()) << "nothing failed";
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({}, {{"errorcode", "-1"}});
    EXPECT_TRUE(session.inDoubt.onTick()) << "the first retry goes on the next tick";
    session.loginQuery({}, {{"errorcode", "-1"}});
    EXPECT_FALSE(session.inDoubt.onTick()) << "then after two";
    EXPECT_TRUE(session.inDoubt.onTick());
    session.loginQuery({sameTerms("C1")});
    EXPECT_EQ(heard(page), QStringLiteral("placed C1"));
    session.loginQuery({}, {{"errorcode", "-1"}});
    EXPECT_FALSE(session.inDoubt.onTick()) << "no order waits on it";
}

// The stock query after the listing goes past the awaited one, and its silence costs nothing: the
// orders it would tell of wait a few ticks at most, then hear what is known without it.
TEST(TradeRequestsInDoubt, AnUnansweredStockQueryAfterTheListingHoldsNothingBack)
{
    for (const bool rowsOfItsTerms : {true, false}) {
        DoubtSession session;
        session.loginQuery({});
        session.clock.advance(std::chrono::seconds(5));
        RecordingTradeRequester page;
        session.lostOrder(page);
        session.loginQueryAnsweredWith(session.dayOrders(rowsOfItsTerms ? std::vector<BrokerOrder>{sameTerms("C1")}
                                                            : std::vector<BrokerOrder>{}),
                           false);
        EXPECT_EQ(heard(page), Unknown) << "the clock or the day is still to be told";
        for (int tick = 0; tick <= TradeRequestsInDoubt::ProbeGiveUpTicks; ++tick)
            session.inDoubt.onTick();
        EXPECT_EQ(heard(page), rowsOfItsTerms ? QStringLiteral("placed C1")
                                              : QString::fromUtf8(OrderVerdict::CannotTellDay)
                                                    + QStringLiteral("（2024-03-04 买入 600000 价格7.19 数量100）"));
        EXPECT_FALSE(session.inDoubt.pending());
    }
}

namespace {

// When the broker's clock is set anew, relative to the page's stock query and its order.
enum class Step { None, BeforeStockQuery, BetweenQueryAndOrder, AfterOrder, BackBeforeOnAfter };

// Another terminal's identical order was listed at the login; 25 s later the page asks for the
// stock and sends its order, which the broker takes or never reads, and the link is lost; the
// next login settles it. The broker's clock is set anew on the way.
QString settledAfterAClockStep(Step when, int stepSeconds, bool brokerHasIt)
{
    DoubtSession session;
    session.clock.advance(std::chrono::seconds(10));
    const BrokerOrder other = stampedAt(sameTerms("OTHER"), session, 0);
    session.loginQuery({other});
    const auto step = [&](Step at, int seconds) {
        if (when == at)
            session.brokerAhead += std::chrono::seconds(seconds);
    };
    session.clock.advance(std::chrono::seconds(10));
    step(Step::BeforeStockQuery, stepSeconds);
    session.clock.advance(std::chrono::seconds(10));
    session.stockQuery();
    session.clock.advance(std::chrono::seconds(5));
    step(Step::BetweenQueryAndOrder, stepSeconds);
    step(Step::BackBeforeOnAfter, -stepSeconds);
    session.clock.advance(std::chrono::milliseconds(500));
    std::vector<BrokerOrder> rows{other};
    if (brokerHasIt)
        rows.push_back(stampedAt(sameTerms("OURS"), session, 0));
    RecordingTradeRequester page;
    session.lostOrder(page);
    step(Step::AfterOrder, stepSeconds);
    step(Step::BackBeforeOnAfter, stepSeconds);
    session.clock.advance(std::chrono::seconds(40));
    session.loginQuery(rows);
    return heard(page);
}

} // namespace

// Set on or back by a second, a few seconds or an hour, or back before the order and on again
// after it: an order the broker never read is told it was not placed, which rests on sequence
// alone; one it has is taken only while the clock held still, else named, never "not placed".
TEST(TradeRequestsInDoubt, AStepOfTheBrokersClockNeverDecidesNotPlaced)
{
    const struct
    {
        Step when;
        int stepSeconds;
        QString atTheBroker;
    } cases[] = {
        {Step::None, 0, PlacedOurs},
        {Step::BeforeStockQuery, -1, cannotTell("OURS")},
        {Step::BeforeStockQuery, +5, PlacedOurs},
        {Step::BeforeStockQuery, -3600, PlacedOurs},
        {Step::BetweenQueryAndOrder, -1, cannotTell("OURS")},
        {Step::BetweenQueryAndOrder, +1, PlacedOurs},
        {Step::BetweenQueryAndOrder, -5, cannotTell("OURS")},
        {Step::BetweenQueryAndOrder, +3600, cannotTell("OURS")},
        {Step::AfterOrder, -1, PlacedOurs},
        {Step::AfterOrder, +5, cannotTell("OURS")},
        {Step::AfterOrder, -3600, cannotTell("OURS")},
        {Step::BackBeforeOnAfter, 7, cannotTell("OURS")},
        {Step::BackBeforeOnAfter, 60, cannotTell("OURS")},
    };
    for (const auto& c : cases) {
        const std::string name = "step " + std::to_string(int(c.when)) + " by " + std::to_string(c.stepSeconds) + " s";
        EXPECT_EQ(settledAfterAClockStep(c.when, c.stepSeconds, false), NotPlaced) << name;
        EXPECT_EQ(settledAfterAClockStep(c.when, c.stepSeconds, true), c.atTheBroker) << name;
    }
}

// A broker whose stock answers read another clock than the one that stamps its rows (ahead or
// behind by seconds, or by 8 hours: a local time read as UTC), or whose clock runs slow until it
// is corrected: "not placed" needs neither clock, and no row is taken on the wrong one.
TEST(TradeRequestsInDoubt, TwoBrokerClocksNeverTellAnOrderAtTheBrokerItWasNotPlaced)
{
    for (const int queryClockAhead : {-28800, -30, -9, -3, 0, 3, 9, 30, 28800}) {
        for (const bool brokerHasIt : {true, false}) {
            DoubtSession session;
            session.rowsAhead = std::chrono::milliseconds(0);
            session.brokerAhead = std::chrono::seconds(queryClockAhead);
            session.stockQuery();
            session.loginQuery({stampedAt(sameTerms("OTHER"), session, -60)});
            session.clock.advance(std::chrono::seconds(20));
            session.stockQuery();
            RecordingTradeRequester page;
            std::vector<BrokerOrder> rows{stampedAt(sameTerms("OTHER"), session, -80)};
            if (brokerHasIt)
                rows.push_back(stampedAt(sameTerms("OURS"), session, 0));
            session.lostOrder(page);
            session.loginQuery(rows);
            const std::string name = "query clock ahead " + std::to_string(queryClockAhead) + " s";
            expectTrueTo(brokerHasIt, heard(page), name);
            if (!brokerHasIt) {
                EXPECT_EQ(heard(page), NotPlaced) << name;
            } else if (std::abs(queryClockAhead) >= 3) {
                EXPECT_EQ(heard(page), cannotTell("OURS")) << name << ": its stamp does not fit the query clock";
            }
        }
    }
    // Slow by 1 or 2 ms a second for an hour, then corrected after the order.
    for (const int slowMsPerSecond : {1, 2}) {
        for (const bool brokerHasIt : {true, false}) {
            DoubtSession session;
            session.loginQuery({});
            for (int minute = 0; minute < 60; ++minute) {
                session.clock.advance(std::chrono::minutes(1));
                session.brokerAhead -= std::chrono::milliseconds(60 * slowMsPerSecond);
                session.stockQuery();
            }
            RecordingTradeRequester page;
            std::vector<BrokerOrder> rows;
            if (brokerHasIt)
                rows.push_back(stampedAt(sameTerms("OURS"), session, 0));
            session.lostOrder(page);
            session.brokerAhead = std::chrono::milliseconds(0);
            session.loginQuery(rows);
            const std::string name = "slow by " + std::to_string(slowMsPerSecond) + " ms/s";
            expectTrueTo(brokerHasIt, heard(page), name);
            if (!brokerHasIt) {
                EXPECT_EQ(heard(page), NotPlaced) << name;
            }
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
            session.clock.advance(std::chrono::seconds(10));
            const BrokerOrder other = stampedAt(sameTerms("OTHER"), session, 0);
            session.loginQuery({other});
            session.clock.advance(std::chrono::seconds(20));
            session.stockQuery();
            session.clock.advance(std::chrono::milliseconds(c.writtenAtMs));
            std::vector<BrokerOrder> rows{other};
            if (brokerHasIt)
                rows.push_back(stampedAt(sameTerms("OURS"), session, 0));
            RecordingTradeRequester page;
            session.lostOrder(page, TradeReqType::BuyOrder, "100", std::chrono::milliseconds(c.heldMs));
            session.clock.advance(std::chrono::seconds(40));
            session.loginQuery(rows);
            EXPECT_EQ(heard(page), brokerHasIt ? PlacedOurs : NotPlaced)
                << "written at ." << c.writtenAtMs << ", held " << c.heldMs << " ms";
        }
    }
}

// The broker has gone on to its next trading day: its listing lacks the order whatever became of
// it, so the page names the order and its day, to check in the history. Where no date was read
// after the order, it may have been taken on either day.
TEST(TradeRequestsInDoubt, AListingOfALaterTradingDayNeverTellsAnOrderItWasNotPlaced)
{
    const QString later = QString::fromUtf8(OrderVerdict::LaterDay);
    const QString terms = QStringLiteral(" 卖出 600000 价格7.19 数量100）");
    for (const bool dateReadAfterTheOrder : {true, false}) {
        for (const bool newDayRows : {false, true}) {
            DoubtSession session;
            session.loginQuery({});
            RecordingTradeRequester page;
            session.lostOrder(page, TradeReqType::SellOrder);
            if (dateReadAfterTheOrder)
                session.stockQuery();
            session.brokerAhead = std::chrono::hours(24);
            session.loginQuery(newDayRows ? std::vector<BrokerOrder>{row("1", "600000", false, 7.19, 100)}
                                          : std::vector<BrokerOrder>{});
            QString expected = later + QStringLiteral("（2024-03-04") + terms;
            if (!dateReadAfterTheOrder)
                expected = newDayRows ? cannotTellDay("2024-03-04或2024-03-05 ", "1")
                                      : CannotTellDay + QStringLiteral("（2024-03-04或2024-03-05") + terms;
            EXPECT_EQ(heard(page), expected) << dateReadAfterTheOrder << newDayRows;
        }
    }
}

// Around the broker's midnight, "not placed" needs the order's day and the listing's to be proven
// one: by the broker's date read before the order and after the listing, never by our clock.
TEST(TradeRequestsInDoubt, AtTheBrokersMidnightTheDayOfTheOrderAndOfTheListingMustBeProvenOne)
{
    const QDateTime beforeMidnight(QDate(2024, 3, 4), QTime(23, 59, 58, 700), tools::beijingTime());
    const struct
    {
        const char* name;
        int ourClockAheadSeconds;  // our machine's clock against the broker's
        bool probeRefused;
        bool brokerHasIt;
    } cases[] = {
        {"taken in the last second, the new day's listing empty", 0, false, true},
        {"never taken, the new day's listing empty", 0, false, false},
        {"probe refused, our date minutes behind", -300, true, true},
        {"probe refused, our date minutes ahead", 300, true, true},
        {"probe refused, never taken, our date minutes ahead", 300, true, false},
    };
    for (const auto& c : cases) {
        DoubtSession session(true, beforeMidnight.addSecs(c.ourClockAheadSeconds));
        session.brokerAhead = std::chrono::seconds(-c.ourClockAheadSeconds);
        session.loginQuery({});
        RecordingTradeRequester page;
        session.lostOrder(page);  // at 23:59:58.7, given up a second later
        session.clock.advance(std::chrono::seconds(30));
        if (c.probeRefused)
            session.stockAnswers = DoubtSession::StockAnswers::Refused;
        session.loginQuery({});  // the new day's book: the old day's orders are gone from it
        EXPECT_NE(heard(page), NotPlaced) << c.name;
        EXPECT_TRUE(heard(page).startsWith(CannotTell) || heard(page).startsWith(QString::fromUtf8(OrderVerdict::LaterDay))
                    || heard(page).startsWith(QString::fromUtf8(OrderVerdict::CannotTellDay)))
            << c.name << ": " << heard(page).toStdString();
    }
    // The same listing read well inside the day proves it.
    DoubtSession noon(true, QDateTime(QDate(2024, 3, 4), QTime(23, 58, 0), tools::beijingTime()));
    noon.loginQuery({});
    RecordingTradeRequester page;
    noon.lostOrder(page);
    noon.clock.advance(std::chrono::seconds(30));
    noon.loginQuery({});
    EXPECT_EQ(heard(page), NotPlaced);
}

// Rows dated a day before the order's (a trading date that lags after midnight), dated with a
// placeholder, or not dated: a row of the order's terms is never dismissed, and "not placed" is
// told only where the broker's date proves the listing of the order's day.
TEST(TradeRequestsInDoubt, RowsOfAnotherDateOrNoneNeverDismissTheOrdersRow)
{
    const struct
    {
        const char* name;
        std::string rowsDate;
        QString heldOutcome;
        QString lostOutcome;  // no row of its terms listed: an unrelated row only
    } cases[] = {
        {"dated the day before", "20240303", cannotTellDay("2024-03-04或2024-03-03 ", "OURS"), QString()},
        {"dated 19000101", "19000101", cannotTell("OURS"), NotPlaced},
        {"dated 19700101", "19700101", cannotTell("OURS"), NotPlaced},
        {"not dated", "", cannotTell("OURS"), NotPlaced},
    };
    for (const auto& c : cases) {
        for (const bool brokerHasIt : {true, false}) {
            DoubtSession session;
            session.rowsDate = c.rowsDate;
            session.loginQuery({});
            RecordingTradeRequester page;
            std::vector<BrokerOrder> rows{row("U1", "000001", true, 9.0, 300)};
            if (brokerHasIt)
                rows.push_back(sameTerms("OURS"));
            session.lostOrder(page);
            session.loginQuery(rows);
            expectTrueTo(brokerHasIt, heard(page), c.name);
            if (brokerHasIt) {
                EXPECT_EQ(heard(page), c.heldOutcome) << c.name << ": its stamp tells nothing";
            } else if (!c.lostOutcome.isNull()) {
                EXPECT_EQ(heard(page), c.lostOutcome) << c.name;
            } else {
                EXPECT_NE(heard(page), NotPlaced) << c.name;
            }
        }
    }
}

// A broker that tells no date at all: the day is our own Beijing date. A number seen on one day
// never rules out the row that carries it the next.
TEST(TradeRequestsInDoubt, WithoutAnyBrokerDateANumberOfAnotherDayRulesNothingOut)
{
    for (const bool ownedBefore : {true, false}) {
        DoubtSession session(false);
        session.stockAnswers = DoubtSession::StockAnswers::WithoutTime;
        session.rowsDate = "";
        session.loginQuery({});
        if (ownedBefore)
            session.answeredOrder("1");
        else
            session.pageQuery({sameTerms("1")});
        session.clock.advance(std::chrono::hours(24));
        session.loginQuery({});
        RecordingTradeRequester held;
        session.lostOrder(held);
        session.loginQuery({sameTerms("1")});
        EXPECT_EQ(heard(held), cannotTell("1")) << ownedBefore;
        RecordingTradeRequester lost;
        session.lostOrder(lost, TradeReqType::BuyOrder, "200");
        session.loginQuery({sameTerms("1")});
        EXPECT_EQ(heard(lost), NotPlaced) << ownedBefore << ": our own date proves the day";
    }
}

// A trade server restarted under the same date numbers its book afresh: a number the session saw
// accounts for a row only with the terms it was seen under and while no whole listing lacked it.
TEST(TradeRequestsInDoubt, ABrokerThatNumbersAfreshUnderTheSameDateIsNeverBelievedByNumber)
{
    // Orders of 100 and 200 got 100006 and 100007; after the restart, orders of 300 and 500 reach
    // the broker under the same numbers and their links close.
    DoubtSession session;
    session.loginQuery({});
    session.answeredOrder("100006", "100");
    session.answeredOrder("100007", "200");
    session.loginQuery({row("100006", "600000", true, 7.19, 100), row("100007", "600000", true, 7.19, 200)});
    session.loginQuery({});  // the restarted book
    RecordingTradeRequester three;
    RecordingTradeRequester five;
    session.lostOrder(three, TradeReqType::BuyOrder, "300");
    session.lostOrder(five, TradeReqType::BuyOrder, "500");
    session.loginQuery({stampedAt(row("100006", "600000", true, 7.19, 300), session, -2),
                        stampedAt(row("100007", "600000", true, 7.19, 500), session, -1)});
    EXPECT_EQ(heard(three), cannotTell("100006"));
    EXPECT_EQ(heard(five), cannotTell("100007"));

    // The same terms: an identical order answered as 100006, a listing that lacks it, the lost
    // order held as 100006; or, had it never arrived, an empty book, which lacks 100006 as a broker
    // that filters its list would, and so proves nothing either.
    for (const bool brokerHasIt : {true, false}) {
        DoubtSession same;
        same.loginQuery({});
        same.answeredOrder("100006");
        same.loginQuery({});
        RecordingTradeRequester page;
        same.lostOrder(page);
        same.loginQuery(brokerHasIt ? std::vector<BrokerOrder>{sameTerms("100006")} : std::vector<BrokerOrder>{});
        EXPECT_EQ(heard(page), brokerHasIt ? cannotTell("100006") : termsToCheck()) << brokerHasIt;
    }
}

// No stock query told the broker's date before the order (none was sent, or our date is a day
// off): its day is unproven, so no listing tells it "not placed" nor that the broker moved on.
TEST(TradeRequestsInDoubt, WithoutTheBrokersDateBeforeTheOrderItsDayIsNeverGuessed)
{
    for (const int ourDateAheadDays : {-1, 1}) {
        for (const bool brokerHasIt : {true, false}) {
            const std::string name = std::to_string(ourDateAheadDays) + (brokerHasIt ? " held" : " lost");
            DoubtSession session(false, FakeClock::defaultStart().addDays(ourDateAheadDays));
            session.brokerAhead = std::chrono::hours(-24 * ourDateAheadDays);
            RecordingTradeRequester page;
            session.lostOrder(page);
            session.loginQuery(brokerHasIt ? std::vector<BrokerOrder>{sameTerms("C1")} : std::vector<BrokerOrder>{});
            if (brokerHasIt) {
                EXPECT_EQ(heard(page), cannotTellDay("2024-03-04 ", "C1")) << name;
            } else {
                EXPECT_EQ(heard(page), QString::fromUtf8(OrderVerdict::CannotTellDay)
                                           + QStringLiteral("（2024-03-04 买入 600000 价格7.19 数量100）"))
                    << name;
            }
        }
    }
}

// A broker that filters or pages its list leaves an earlier contract out of a whole listing, as a
// restarted one does: the rows cannot tell the two apart, so the number proves nothing either way.
TEST(TradeRequestsInDoubt, AContractAWholeListingLackedProvesNothingEitherWay)
{
    DoubtSession session;
    session.loginQuery({});
    session.answeredOrder("C1");
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({sameTerms("C1")});
    EXPECT_EQ(heard(page), cannotTell("C1"));
}

namespace {

// The row as the broker lists it today, taken when the last order was sent.
TextRow listedToday(const DoubtSession& session, TextRow row)
{
    const QDateTime taken = session.tookAt.isValid() ? session.tookAt : session.rowsNow();
    row.date = taken.toString(QStringLiteral("yyyyMMdd")).toStdString();
    row.time = taken.toString(QStringLiteral("HH:mm:ss")).toStdString();
    return row;
}

// The order the page lost, at this price, listed in a row of this form.
QString lostThenListedAs(TextRow row, const char* orderPrice = "7.19")
{
    DoubtSession session;
    session.orderPrice = QString::fromLatin1(orderPrice);
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQueryAnsweredWith(textListing({listedToday(session, row)}));
    return heard(page);
}

// The broker gives a number again under the same date (its book restarted behind a link it kept):
// an earlier row of that number, the session's own order or listed before, rules nothing out.
QString numberGivenAgain(bool earlierOwned)
{
    DoubtSession session;
    session.loginQuery({});
    if (earlierOwned)
        session.answeredOrder("C1");
    else
        session.pageQuery({stampedAt(sameTerms("C1"), session, 0)});
    session.clock.advance(std::chrono::minutes(3));
    session.stockQuery();
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({stampedAt(sameTerms("C1"), session, -1)});
    return heard(page);
}

// A past day's history viewed around the order lists a row of its number and terms.
QString historyAroundTheOrder(const std::vector<const char*>& historyDates)
{
    DoubtSession session;
    session.loginQuery({});
    std::vector<TextRow> history;
    for (const char* date : historyDates) {
        TextRow row = textRow("600000", "买入");
        row.date = date;
        row.time = "10:00:00";
        history.push_back(row);
    }
    session.historyQuery(history);
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.historyQuery(history);
    session.loginQuery({sameTerms("C1")});
    return heard(page);
}

// An identical order answered so, which the broker lists as C9 (a refused one too), then the
// page's order lost before the broker read it, this long after.
QString identicalThenLost(const FakeEngineSink::Values& answer, std::chrono::milliseconds after)
{
    DoubtSession session;
    session.loginQuery({});
    session.orderAnsweredWith(answer);
    const BrokerOrder identicalRow = stampedAt(sameTerms("C9"), session, 0);
    session.clock.advance(after);
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({identicalRow});
    return heard(page);
}

// An identical order answered as C1 while the broker's clock was unknown (its stock answers took
// this long), then the page's order, which a book read afresh numbers C1 again 5 s later.
QString numberGivenAgainOnAnUnknownClock(std::chrono::milliseconds stockAnswersTook)
{
    DoubtSession session(false);
    session.stockQuery(stockAnswersTook);
    session.loginQuery({});
    session.answeredOrder("C1");
    session.clock.advance(std::chrono::seconds(5));
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({stampedAt(sameTerms("C1"), session, -1)});
    return heard(page);
}

// A number seen before the order, listed at the login or given by an answer, which the listing
// after the lost order lacks, as a broker that filters its list leaves orders out.
QString lostThenListedWithout(bool numberListed)
{
    DoubtSession session;
    session.loginQuery(numberListed ? std::vector<BrokerOrder>{row("C1", "000001", true, 10.24, 100)}
                                    : std::vector<BrokerOrder>{});
    if (!numberListed)
        session.answeredOrder("C1", "200");
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.loginQuery({});
    return heard(page);
}


TextRow priced(const char* price)
{
    TextRow row = textRow("600000", "买入");
    row.price = price;
    return row;
}

// An earlier identical order of ours answered with its number, then ours lost; pages list so many
// rows meanwhile that the sighting tying that number to the earlier order is let go.
QString sightingsLetGoThenListed()
{
    DoubtSession session;
    session.loginQuery({});
    session.answeredOrder("C1");
    const BrokerOrder earlier = stampedAt(sameTerms("C1"), session, 0);
    RecordingTradeRequester page;
    session.lostOrder(page);
    for (int listing = 0; listing < 41; ++listing) {
        std::vector<BrokerOrder> rows;
        for (int row = 0; row < 100; ++row)
            rows.push_back(stampedAt(::row(("P" + std::to_string(listing * 100 + row)).c_str(), "000001", true, 7.19, 100),
                                     session, 0));
        session.pageQuery(rows);
    }
    session.loginQuery({earlier});
    return heard(page);
}

// A broker that tells no date: an order taken minutes before our midnight, settled after it.
QString noBrokerDateAcrossMidnight(bool brokerHasIt)
{
    DoubtSession session(false, QDateTime(QDate(2024, 3, 4), QTime(23, 50), tools::beijingTime()));
    session.stockAnswers = DoubtSession::StockAnswers::WithoutTime;
    session.rowsDate = "";
    session.stockQuery();
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page);
    session.clock.advance(std::chrono::minutes(12));
    session.loginQuery(brokerHasIt ? std::vector<BrokerOrder>{sameTerms("C1")} : std::vector<BrokerOrder>{});
    return heard(page);
}

// A stock query sent after the listing's query answers first, before the broker's change of day;
// the listing, of the new day, comes after it, empty.
QString stockAnswerOvertakesTheListing()
{
    const QDateTime beforeMidnight(QDate(2024, 3, 4), QTime(23, 59, 50), tools::beijingTime());
    DoubtSession session(true, beforeMidnight);
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page);
    const std::shared_ptr<TradeRequesterLink> own = session.inDoubt.requesterLink().lock();
    TradeRequest query;
    session.inDoubt.fillQuery(query);
    session.record(TradeReqType::TodayOrders, own);
    const quint32 listing = session.contexts;
    session.stockQuery();  // read at 23:59:51
    session.clock.advance(std::chrono::seconds(15));
    session.inDoubt.noteReply(*session.tables->takeContext(listing), *session.dayOrders({})->GetTradeReplyPacket());
    TradeRequest probe;
    if (session.inDoubt.fillClockProbe(probe)) {
        session.record(TradeReqType::StockQuery, own);
        session.inDoubt.noteReply(*session.tables->takeContext(session.contexts),
                                  *session.stockReply()->GetTradeReplyPacket());
    }
    return heard(page);
}

// beforeListing runs between the lost order and the listing.
QString lostThenListed(const std::vector<BrokerOrder>& rows,
                       const std::function<void(DoubtSession&)>& beforeListing = {})
{
    DoubtSession session;
    session.loginQuery({});
    RecordingTradeRequester page;
    session.lostOrder(page);
    if (beforeListing)
        beforeListing(session);
    session.loginQuery(rows);
    return heard(page);
}

// The order's day proven by the broker's date before and after it, the listing's not: its rows
// undated and the stock query after it refused.
QString lostThenListedOnAnUnprovenDay(const std::vector<BrokerOrder>& rows)
{
    return lostThenListed(rows, [](DoubtSession& session) {
        session.stockQuery();
        session.rowsDate = "";
        session.stockAnswers = DoubtSession::StockAnswers::Refused;
    });
}

const QString LaterDayText = QString::fromUtf8(OrderVerdict::LaterDay);

} // namespace

// Every row that could be the order keeps it from "not placed", and every row an identical order
// of the session could hold keeps it from "placed": named instead, or the order's terms and days.
// Where no row could be it, it is still "not placed"; with exactly one row left in its window, still
// "placed" with that row's number.
TEST(TradeRequestsInDoubt, ARowThatCouldBeTheOrderIsNamedAndOnlyAnUnclaimedRowIsTaken)
{
    const struct
    {
        const char* name;
        std::function<QString()> story;
        QString heard;  // what the page heard last begins with it
    } cases[] = {
        {"side written B", [] { return lostThenListedAs(textRow("600000", "B")); }, cannotTell("C1")},
        {"side written 0B", [] { return lostThenListedAs(textRow("600000", "0B")); }, cannotTell("C1")},
        {"side left empty", [] { return lostThenListedAs(textRow("600000", "")); }, cannotTell("C1")},
        {"code with its market", [] { return lostThenListedAs(textRow("SH600000", "买入")); }, cannotTell("C1")},
        {"amount with its unit", [] { return lostThenListedAs(textRow("600000", "买入", "100股")); },
         cannotTell("C1")},
        {"side in words, read", [] { return lostThenListedAs(textRow("600000", "证券买入")); }, QStringLiteral("placed C1")},
        {"another code, read in full", [] { return lostThenListedAs(textRow("000001", "B")); }, NotPlaced},
        {"our own number given again", [] { return numberGivenAgain(true); }, cannotTell("C1")},
        {"a listed number given again", [] { return numberGivenAgain(false); }, cannotTell("C1")},
        {"history of two past dates", [] { return historyAroundTheOrder({"20240301", "20240302"}); },
         QStringLiteral("placed C1")},
        {"history that includes today", [] { return historyAroundTheOrder({"20240301", "20240304"}); },
         QStringLiteral("placed C1")},
        {"history of one past date", [] { return historyAroundTheOrder({"20240301"}); }, QStringLiteral("placed C1")},
        {"a refused identical order 300 ms before",
         [] { return identicalThenLost(DoubtSession::Refusal, std::chrono::milliseconds(300)); }, cannotTell("C9")},
        {"a refused identical order 900 ms before",
         [] { return identicalThenLost(DoubtSession::Refusal, std::chrono::milliseconds(900)); }, cannotTell("C9")},
        {"an identical order accepted as C9 padded, 300 ms before",
         [] { return identicalThenLost({{"htbh", " C9 "}}, std::chrono::milliseconds(300)); }, NotPlaced},
        {"an identical order accepted with an empty number 600 ms before",
         [] { return identicalThenLost({{"htbh", " "}}, std::chrono::milliseconds(600)); }, cannotTell("C9")},
        {"an identical order accepted without a number 900 ms before",
         [] { return identicalThenLost({}, std::chrono::milliseconds(900)); }, cannotTell("C9")},
        {"our number given again, the stock answer before it 2.5 s late",
         [] { return numberGivenAgainOnAnUnknownClock(std::chrono::milliseconds(2500)); }, cannotTell("C1")},
        {"our number given again, the stock answer before it 4 s late",
         [] { return numberGivenAgainOnAnUnknownClock(std::chrono::seconds(4)); }, cannotTell("C1")},
        {"a listing without a number listed at the login", [] { return lostThenListedWithout(true); }, termsToCheck()},
        {"a listing without a number an answer gave", [] { return lostThenListedWithout(false); }, termsToCheck()},
        {"a fund's price listed to two decimals", [] { return lostThenListedAs(priced("1.23"), "1.234"); },
         cannotTell("C1")},
        {"a fund's price listed to two decimals, rounded up", [] { return lostThenListedAs(priced("1.24"), "1.235"); },
         cannotTell("C1")},
        {"a price listed to one decimal, cut", [] { return lostThenListedAs(priced("7.1")); }, cannotTell("C1")},
        {"another price at the row's precision", [] { return lostThenListedAs(priced("7.3")); }, NotPlaced},
        {"the amount listed in lots", [] { return lostThenListedAs(textRow("600000", "买入", "1")); }, cannotTell("C1")},
        {"another amount in lots", [] { return lostThenListedAs(textRow("600000", "买入", "2")); }, NotPlaced},
        {"the listing's day unproven, no row of its terms", [] { return lostThenListedOnAnUnprovenDay({}); },
         CannotTellDay + QStringLiteral("（2024-03-04 买入 600000 价格7.19 数量100）")},
        {"the listing's day unproven, a row of its terms",
         [] { return lostThenListedOnAnUnprovenDay({sameTerms("C1")}); }, cannotTellDay("2024-03-04 ", "C1")},
        {"sightings let go since the order", sightingsLetGoThenListed, cannotTell("C1")},
        {"no broker date, held, across midnight", [] { return noBrokerDateAcrossMidnight(true); },
         cannotTellDay("", "C1")},
        {"no broker date, lost, across midnight", [] { return noBrokerDateAcrossMidnight(false); },
         QString::fromUtf8(OrderVerdict::CannotTellDay) + QStringLiteral("（买入 600000")},
        {"a stock answer overtakes the listing at midnight", stockAnswerOvertakesTheListing, LaterDayText},
        {"no row could be it", [] { return lostThenListed({row("C2", "000001", true, 7.19, 100)}); }, NotPlaced},
        {"one row left in its window", [] { return lostThenListed({sameTerms("C1")}); }, QStringLiteral("placed C1")},
    };
    for (const auto& c : cases) {
        const QString heard = c.story();
        EXPECT_TRUE(heard.startsWith(c.heard)) << c.name << ": " << heard.toStdString();
    }
}
