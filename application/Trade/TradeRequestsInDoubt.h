#pragma once

#include "Trade/BrokerClockOffset.h"
#include "Trade/GUI_Layer/Base/QVBaseObject.h"
#include "Trade/TradeRequestTerms.h"
#include "Trade/TradeRoutingTables.h"
#include "Trade/TradingDayContracts.h"

#include "util/CTLRefPtr.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

class Clock;
class CTradeDataTable;
class CTradeReplyData;
class TradeRequest;
class TradeRequesterLink;

// The orders of one session whose answer a lost link, a time-out or an unreadable answer took:
// each requester was told "委托状态未知". They are told their fate as soon as it is known, once and
// never wrongly:
// - the answer that comes after all (its route was taken while it was on its way) tells it;
// - else the query of the day's orders sent after the next login (or at once, when the link
//   stayed up) does. Each login queries them before any order of it, after a stock query whose
//   answer tells the broker's clock; a query that fails is sent again while the link stays up.
//   The broker takes a session's requests in the order they were sent, so a row that a
//   day's-orders query sent before an order listed cannot be that order, nor can a contract a
//   reply gave one of this session's orders.
// The account may trade from other terminals too, so the rows are read on the broker's clock:
// - a row is ruled out as stamped before the order was sent only on the clock as known when the
//   order was sent, confirmed by a sample sent after it with none disagreeing since, and by a
//   margin longer than any step of the broker's clock those samples can miss; a row inside the
//   margin is named, neither taken nor dismissed;
// - a row is taken only when stamped while the order was on its way, exactly one is left, no
//   other order in doubt can own it, no step of the clock was seen since the order was sent and
//   a whole listing of the day's orders came before it (else that row may be an earlier order's).
// An order is told it was not placed when no row of its code, side, price and amount is left;
// placed, with the contract, when one is taken as above; that the broker has gone on to its next
// trading day when the listing is of a later day than the order was sent on (the order's terms
// and day named, to check in the history); else that the day's orders cannot tell, naming the
// rows to check, none of which is taken as this session's.
// An order whose requester went stays in doubt all the same: it may own a row another one would
// be told of. The first word a page hears of an order in doubt is "委托状态未知"; its outcome,
// from whichever thread it comes, follows it.
//
// Times are the clock's monotonic milliseconds. Made with its session on the GUI thread; the
// other calls come from the delivery threads too. Thread-safe.
class TradeRequestsInDoubt : public QVBaseObject
{
public:
    struct Order
    {
        std::weak_ptr<TradeRequesterLink> requester;
        int reqType = 0;
        TradeRequestTerms terms;
        quint32 contextId = 0;
        SendOrder sent;        // its request's place in the sending order
        qint64 sentMs = 0;     // when it was sent: monotonic, read before the write
    };

    // What the requester of an order whose broker never had it hears.
    static constexpr const char* NotPlaced = "委托未送达券商，未下单，请重新委托";
    // ... and of one the day's orders cannot tell from another, followed by the rows to check.
    static constexpr const char* CannotTell = "委托状态无法确认，请在当日委托中核对";
    // ... and of one sent on a trading day the broker has left, followed by its day and terms.
    static constexpr const char* LaterDay = "委托状态无法确认，券商已进入下一交易日，请在历史委托、历史成交中核对";
    // A row stamped this long before an order was sent (on the broker's clock as confirmed around
    // it) is not that order: a step of the broker's clock that its samples miss is shorter.
    static constexpr qint64 RuleOutMarginMs = BrokerClockOffset::MaxSampleWidthMs + BrokerClockOffset::AgreementSlackMs;

    explicit TradeRequestsInDoubt(const Clock* clock = nullptr);
    ~TradeRequestsInDoubt() override;

    // Tells the requester the message ("委托状态未知") and keeps the order in doubt.
    void putInDoubt(Order order, const QString& message);
    bool pending() const;
    // Makes the request the query of the day's orders, with this object as its requester.
    void fillQuery(TradeRequest& request);
    // Makes the request a stock query whose answer tells the broker's clock after the orders in
    // doubt were sent; false when none waits.
    bool fillClockProbe(TradeRequest& request);
    // A query of this object failed while orders wait on it and its retry is due after this tick.
    bool retryDueOnTick();

    // Every reply routed to its request, before its requester has it: an order's contract is this
    // session's own, the rows of the day's orders precede every later request, a stock query's
    // server time tells the broker's clock, and the answer to this object's own query settles the
    // orders in doubt sent before it.
    void noteReply(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply);
    // The answer to a request no route awaits any more: when it answers an order in doubt, that
    // order's requester hears it and the order is no longer in doubt.
    bool answerLate(quint32 contextId, CTradeResponse& response);

    // Its replies are read by noteReply as they are routed.
    int OnTradeRsponceNotify(CTradeResponse* response) override;

    // A reply of the type to the requester as the library hands one over: a failure with its
    // message when failure is set, else one that carries the contract number.
    static void tell(TradeRequesterLink& requester, int replyType, const QString& failure,
                     const QString& contract = QString());

private:
    struct Waiting
    {
        Order order;
        qint64 doubtMs = 0;  // when it was given up
        QDate sentDay;       // the broker's date when it was sent, else ours
        bool toldUnknown = false;
        pendrel::CTLRefPtr<CTradeReplyData> outcome;  // came before the page heard "unknown"
    };
    struct Candidate
    {
        QString contract;
        bool sure = false;  // stamped while the order was on its way
    };

    void noteListing(const CTradeDataTable& table, const TradeRoutingTables::Answered& answered, bool whole);
    void noteServerTime(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply);
    void noteOwnQueryFailed();
    void settle(const CTradeDataTable& table, const SendOrder& query);
    void judge(const CTradeDataTable& table, std::vector<Waiting>& due);
    // The trading day the listing shows: its rows' date, else the broker's as a stock query sent
    // after the moment read it; invalid when neither tells.
    QDate listingDay(const CTradeDataTable& table, qint64 sinceMs) const;
    QDate sentDayOf(const Order& order) const;
    // The rows the order can be: of its terms, owned by no answered order, listed by no query
    // sent before it and not stamped before it was sent.
    std::vector<Candidate> candidatesOf(const CTradeDataTable& table, const Waiting& waiting) const;
    QString verdictOf(const Waiting& waiting, const std::vector<Candidate>& rows, int claims, const QDate& day,
                      QString& contract) const;
    static QString laterDayText(const Waiting& waiting);
    std::vector<Waiting> takeOrdersSentBefore(const SendOrder& query);
    // Hands the outcome to the requester, or keeps it until the requester has heard "unknown".
    void deliverOutcome(Waiting waiting, const pendrel::CTLRefPtr<CTradeReplyData>& outcome);
    bool isOwnQuery(const TradeRoutingTables::Answered& answered) const;
    qint64 nowMs() const;

    const Clock& m_clock;
    mutable std::mutex m_mutex;
    std::vector<Waiting> m_orders;
    TradingDayContracts m_contracts;
    BrokerClockOffset m_brokerClock;
    qint64 m_lastListingSentMs = 0;
    int m_retryTicks = 0;     // ticks until a failed query is sent again; 0: none due
    int m_retryInterval = 0;  // grows with each failure in a row
};
