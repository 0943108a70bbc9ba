#pragma once

#include "Trade/BrokerClockOffset.h"
#include "Trade/BrokerDayReadings.h"
#include "Trade/GUI_Layer/Base/QVBaseObject.h"
#include "Trade/OrderVerdict.h"
#include "Trade/TradeRequestTerms.h"
#include "Trade/TradeRoutingTables.h"
#include "Trade/TradingDayContracts.h"

#include "util/CTLRefPtr.h"

#include <QDate>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class Clock;
class CTradeDataTable;
class CTradeReplyData;
class TradeRequest;
class TradeRequesterLink;

// The orders of one session whose answer a lost link, a time-out or an unreadable answer took:
// each requester was told "委托状态未知". They are told their fate as soon as it is known, once and
// never wrongly:
// - the answer that comes after all (its route was taken while it was on its way) tells it; an
//   unreadable one tells nothing;
// - else the query of the day's orders sent after the next login (or at once, when the link
//   stayed up) does, as OrderVerdict rules, with a stock query sent once its answer has come,
//   whose answer tells the broker's date and clock after it. A query whose answer fails, carries
//   no table this side can read, or is refused at the send, is sent again while the link stays
//   up; so is the stock query, once, when refused at the send.
// An order whose requester went stays in doubt all the same: it may own a row another one would
// be told of. The first word a page hears of an order in doubt is "委托状态未知"; its outcome,
// from whichever thread it comes, follows it.
//
// What the verdict rests on is gathered here: the contracts seen (owned by an answer, or listed
// by any query of the day's orders, never one of past days), the broker's dates and clock from
// its answers, for a broker that tells no date our own Beijing dates at least SafeFromMidnight
// away from midnight, and the orders the broker refused or accepted without a readable number.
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

    // Ticks of the session timer an unanswered stock query after the listing is waited for.
    static constexpr int ProbeGiveUpTicks = 2;

    // The tables tell which orders are still on their way; none: no order is.
    explicit TradeRequestsInDoubt(const Clock* clock = nullptr, std::weak_ptr<const TradeRoutingTables> tables = {});
    ~TradeRequestsInDoubt() override;

    // Tells the requester the message ("委托状态未知") and keeps the order in doubt.
    void putInDoubt(Order order, const QString& message);
    bool pending() const;
    // Makes the request the query of the day's orders, with this object as its requester.
    void fillQuery(TradeRequest& request);
    // Makes the request a stock query whose answer tells the broker's date and clock after the
    // last query of the day's orders; false when none is due: one is, once, when that query's
    // answer has come and orders were in doubt when it was sent. It passes the request awaited
    // before it and its silence costs the link nothing.
    bool fillClockProbe(TradeRequest& request);
    // A request of this object's failed: refused at the send, or answered with an error or a reply
    // of another type. A query of the day's orders goes again later; a stock query ends.
    void ownRequestFailed(int reqType);
    // A query due that the session could not send yet: due again on the next tick.
    void retrySoon();
    // One tick of the session timer: true when a query of this object is due again (it failed, or
    // orders wait on an order of their terms still on its way). A stock query unanswered too long
    // gives its orders up to what is known.
    bool onTick();

    // Every reply routed to its request, before its requester has it: an order's contract is this
    // session's own (a refusal may still be listed), the rows of the day's orders precede every
    // later request, a stock query's server time tells the broker's date and clock, and the
    // answer to this object's own query settles the orders in doubt sent before it. Answers to
    // queries of past days are no day's orders.
    void noteReply(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply);
    // The answer to a request no route awaits any more: when it answers an order in doubt and can
    // be read, that order's requester hears it and the order is no longer in doubt.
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
        bool toldUnknown = false;
        bool awaitsProbe = false;  // the stock query after the listing kept may tell it
        pendrel::CTLRefPtr<CTradeReplyData> outcome;  // came before the page heard "unknown"
    };
    // Our date serves for a broker that tells none only this far from midnight.
    static constexpr qint64 SafeFromMidnightMs = 30 * 60 * 1000;
    static constexpr std::size_t MaxNumberless = 256;

    static std::optional<OrderVerdict::Listing> readListing(const CTradeDataTable& table);
    void noteListing(const OrderVerdict::Listing& listing, const QDate& rowsDate, bool whole);
    void noteServerTime(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply);
    void noteOrderAnswer(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply);
    void noteOwnDate(const SendOrder& request, qint64 sentMs);
    void noteOwnQueryFailed();
    void noteProbeEnded();
    void settle(const OrderVerdict::Listing& listing, bool probeMayTell);
    OrderVerdict::Evidence evidenceFor(const std::vector<Waiting>& due,
                                       const std::vector<TradeRoutingTables::AwaitedOrder>& awaited,
                                       bool probeMayTell) const;
    std::vector<TradeRoutingTables::AwaitedOrder> ordersAwaited() const;
    static OrderVerdict::Order verdictOrder(const Waiting& waiting);
    // A broker that never tells its date: the session's days are our own Beijing dates.
    bool ownDaysServe() const { return m_brokerTellsNoDate && !m_brokerDays.any(); }
    const BrokerDayReadings& dayReadings() const { return ownDaysServe() ? m_ownDays : m_brokerDays; }
    std::vector<Waiting> takeOrdersSentBefore(const SendOrder& query, bool awaitingProbeOnly);
    // Hands the outcome to the requester, or keeps it until the requester has heard "unknown".
    void deliverOutcome(Waiting waiting, const pendrel::CTLRefPtr<CTradeReplyData>& outcome);
    bool isOwnQuery(const TradeRoutingTables::Answered& answered) const;
    qint64 nowMs() const;

    const Clock& m_clock;
    const std::weak_ptr<const TradeRoutingTables> m_tables;
    mutable std::mutex m_mutex;
    std::vector<Waiting> m_orders;
    TradingDayContracts m_contracts;
    BrokerClockOffset m_brokerClock;
    BrokerDayReadings m_brokerDays;
    BrokerDayReadings m_ownDays;  // our Beijing date at each request, for a broker that tells none
    bool m_brokerTellsNoDate = false;  // its stock answers carry no server time
    std::vector<OrderVerdict::Order> m_numberless;  // the last orders refused or accepted without a readable number
    std::optional<OrderVerdict::Listing> m_lastListing;  // the last own listing, while orders await the stock query after it
    QString m_probeCode;  // of an order in doubt when the last own query was sent; null: none was
    bool m_probeDue = false;         // its answer came: the stock query goes
    int m_probeTicks = -1;    // ticks the stock query after the listing has waited; -1: none awaited
    int m_retryTicks = 0;     // ticks until a failed query is sent again; 0: none due
    int m_retryInterval = 0;  // grows with each failure in a row
};
