#pragma once

#include "Trade/BrokerClockOffset.h"
#include "Trade/BrokerDayReadings.h"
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
//   stayed up) does, followed by a stock query whose answer tells the broker's date and clock.
//   A query whose answer fails, or carries no table this side can read, is sent again while the
//   link stays up.
// "Not placed" rests on sequence alone: the broker takes a session's requests in the order they
// were sent, so a readable listing of the order's own trading day (the broker's date read before
// the order and after the listing agree) that holds no row of its terms the session cannot
// account for proves it. A row is accounted for when it is another of the session's orders, by
// its answer, or was listed before the order was sent, each under the same number, terms and day,
// with no whole listing since that lacked it.
// A row's stamp on the broker's clock may tell that it is the order (placed, with the contract):
// it is taken when it is the only row left, stamped while the order may have been on its way
// (from the second it was written to the moment it was given up, on the broker's clock as its
// stock answers tell it), no step of that clock was seen since, no other order can own it and a
// whole listing of the day came before the order. A stamp never rules a row out.
// Otherwise the page names the rows to check, or the order's terms and day; an order sent on a
// day the broker has left is told so. While another order of the same terms is still on its way
// its row may be either's: the orders wait for the next query.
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

    // What the requester of an order the day's orders prove the broker never took hears.
    static constexpr const char* NotPlaced = "当日委托中没有此委托，未下单，请重新委托";
    // ... and of one the day's orders cannot tell from another, followed by the rows to check, or
    // by its terms and day where no row is left but its day is unproven.
    static constexpr const char* CannotTell = "委托状态无法确认，请在当日委托中核对";
    // ... the same where the broker's day may have changed since it was sent.
    static constexpr const char* CannotTellDay = "委托状态无法确认，请在当日委托及历史委托中核对";
    // ... and of one sent on a trading day the broker has left, followed by its day and terms.
    static constexpr const char* LaterDay = "委托状态无法确认，券商已进入下一交易日，请在历史委托、历史成交中核对";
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
    // Makes the request a stock query, sent right after the query of the day's orders, whose
    // answer tells the broker's date and clock; false when no order waits. It passes the request
    // awaited before it and its silence costs the link nothing.
    bool fillClockProbe(TradeRequest& request);
    // One tick of the session timer: true when a query of this object is due again (it failed, or
    // orders wait on an order of their terms still on its way). A stock query unanswered too long
    // gives its orders up to what is known.
    bool onTick();

    // Every reply routed to its request, before its requester has it: an order's contract is this
    // session's own, the rows of the day's orders precede every later request, a stock query's
    // server time tells the broker's date and clock, and the answer to this object's own query
    // settles the orders in doubt sent before it.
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
    struct ListedRow
    {
        TradingDayContracts::Row row;
        std::optional<qint64> stampMs;  // on the broker's clock
    };
    struct Listing
    {
        std::vector<ListedRow> rows;
        SendOrder query;
    };
    struct Verdict
    {
        // Later: another order of its terms is on its way; AwaitProbe: the stock query after the
        // listing may still prove its day or confirm the broker's clock.
        enum class Kind { Outcome, Later, AwaitProbe };
        Kind kind = Kind::Outcome;
        QString failure;
        QString contract;
    };

    static std::optional<std::vector<ListedRow>> readListing(const CTradeDataTable& table);
    void noteListing(const std::vector<ListedRow>& rows, const QDate& rowsDate,
                     const TradeRoutingTables::Answered& answered, bool whole);
    void noteServerTime(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply);
    void noteOwnDate(const SendOrder& request, qint64 sentMs);
    void noteOwnQueryFailed();
    void noteProbeEnded();
    void retrySoon();
    void settle(const Listing& listing, bool probeMayTell);
    // What the orders a listing settles are judged with.
    struct Judged
    {
        std::vector<Waiting> due;                               // sent before the listing's query
        std::vector<TradeRoutingTables::AwaitedOrder> awaited;  // orders still on their way
        bool probeMayTell = false;  // the stock query after the listing is still awaited
    };
    Verdict verdictOf(const Waiting& waiting, const Listing& listing, const Judged& judged) const;
    bool claimedByAnother(const Waiting& waiting, const SendOrder& query, const Judged& judged) const;
    std::vector<TradeRoutingTables::AwaitedOrder> ordersAwaited() const;
    struct Candidate
    {
        QString contract;
        bool fits = false;         // stamped while the order was on its way, on the clock as known
        bool confirmed = false;    // ... and a later sample confirmed that clock
    };
    std::vector<Candidate> candidatesOf(const Waiting& waiting, const Listing& listing,
                                        const std::optional<QDate>& listingDay) const;
    bool stampedOnItsWay(const std::optional<qint64>& stampMs, const Waiting& waiting) const;
    bool brokerMovedOn(const QDate& orderDay, const Listing& listing) const;
    int claimsOn(const QString& contract, const Listing& listing, const std::vector<Waiting>& due) const;
    std::optional<QDate> dayOf(const SendOrder& request) const;
    // A broker that never tells its date: the session's days are our own Beijing dates.
    bool ownDaysServe() const { return m_brokerTellsNoDate && !m_brokerDays.any(); }
    const BrokerDayReadings& dayReadings() const { return ownDaysServe() ? m_ownDays : m_brokerDays; }
    QString termsText(const Waiting& waiting, const QString& words) const;
    QString unprovenText(const Waiting& waiting) const;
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
    std::optional<Listing> m_lastListing;  // the last own listing, while orders await the stock query after it
    int m_probeTicks = -1;    // ticks the stock query after the listing has waited; -1: none awaited
    int m_retryTicks = 0;     // ticks until a failed query is sent again; 0: none due
    int m_retryInterval = 0;  // grows with each failure in a row
};
