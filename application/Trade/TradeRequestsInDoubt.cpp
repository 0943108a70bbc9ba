/*
 * Tracks orders whose own answers were lost and decides their outcome from the broker's listing of
 * today's orders. putInDoubt() queues an order and tells its requester the outcome is unknown. The
 * session then sends the query from fillQuery(), and after its listing the stock query from
 * fillClockProbe(), whose server time gives the broker's clock and date. noteReply() also sees
 * answers routed to other requesters and learns contract numbers, clocks and dates from them; for
 * the session's own listing it calls settle(), which asks OrderVerdict about every order sent
 * before the query. An outcome reaches the requester only after the unknown notice, and until then
 * it is held in Waiting::outcome. State lives under m_mutex, and requesters are called with it
 * released.
 */
#include "Trade/TradeRequestsInDoubt.h"

#include "Platform/Clock.h"
#include "Trade/CResponceHandle.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/JYTradeDateManage.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeRequesterLink.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The errorcode of every failure reply built here.
constexpr int FailureCode = -1;
constexpr qint64 ClockProbeAmount = 5;
constexpr qint64 DayMs = 24 * 60 * 60 * 1000;
// Ticks of the session timer before a failed query goes again, doubling up to the last.
constexpr int FirstRetryTicks = 1;
// The retry interval doubles from 1 to 16 ticks: 1, 2, 4, 8, 16, 16.
constexpr int LongestRetryTicks = 16;
// The columns the rows are matched by.
constexpr long MatchedColumns[] = {TradeColumnId::ContractNumber, TradeColumnId::StockCode, TradeColumnId::SideText,
                                   TradeColumnId::OrderAmount, TradeColumnId::OrderPrice};

QString cell(const CTradeDataTable& table, int row, long column)
{
    return CTradeDataTableNew::GetValueByWtId(table, row, column);
}

QDate brokerDate(const QString& text)
{
    // An invalid date for anything but eight digits in yyyyMMdd.
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
}

// A row's order time on the broker's clock, in milliseconds since 1970: its date (yyyyMMdd) and
// time ("HH:mm:ss" or "HHmmss", a fraction after the seconds left out).
std::optional<qint64> brokerStampMs(const CTradeDataTable& table, int row)
{
    const QDate date = brokerDate(cell(table, row, TradeColumnId::RowDate));
    // "9:30:05" becomes "93005", then is padded to "093005"; "09:30:05.250" becomes "093005.250"
    // and left(6) keeps "093005".
    QString digits = cell(table, row, TradeColumnId::RowTime).trimmed().remove(QLatin1Char(':'));
    if (digits.size() == 5)
        digits.prepend(QLatin1Char('0'));
    const QTime time = QTime::fromString(digits.left(6), QStringLiteral("HHmmss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The date and time are read as Beijing time.
    return QDateTime(date, time, tools::beijingTime()).toMSecsSinceEpoch();
}

QDate beijingDateOf(qint64 msSince1970)
{
    return QDateTime::fromMSecsSinceEpoch(msSince1970, tools::beijingTime()).date();
}

// The date the rows carry, when every dated row carries the same one. A date before any the
// broker can trade on (19000101, 19700101) is a placeholder, no date.
QDate dateOfRows(const CTradeDataTable& table)
{
    // Rows with an empty date are skipped, so an all-empty table gives an invalid date. One date
    // that differs from the others, or one before 2000, leaves the whole listing undated.
    static const QDate earliest(2000, 1, 1);
    QDate date;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString text = cell(table, row, TradeColumnId::RowDate).trimmed();
        if (text.isEmpty())
            continue;
        const QDate rowDate = brokerDate(text);
        if (!rowDate.isValid() || rowDate < earliest || (date.isValid() && rowDate != date))
            return QDate();
        date = rowDate;
    }
    return date;
}

pendrel::CTLRefPtr<CTradeReplyData> outcomeReply(int replyType, const QString& failure, const QString& contract)
{
    // A non-empty failure gives errorcode -1 with the message; otherwise the reply carries the
    // contract as "htbh", which may be empty.
    const pendrel::CTLRefPtr<CTradeReplyData> reply(new CTradeReplyData);
    reply->SetReplyType(static_cast<unsigned short>(replyType));
    if (!failure.isEmpty()) {
        reply->SetValue("errorcode", QByteArray::number(FailureCode).constData());
        reply->SetValue("errormsg", tools::NSString2CString(failure).constData());
    } else {
        reply->SetValue("htbh", tools::NSString2CString(contract).constData());
    }
    return reply;
}

void deliverReply(TradeRequesterLink& requester, const pendrel::CTLRefPtr<CTradeReplyData>& reply)
{
    // If the link was cut, deliver calls nothing and the reply goes with the response.
    CTradeResponse response;
    response.SetTradeReplyPacket(reply);
    requester.deliver(&response);
}

} // namespace

TradeRequestsInDoubt::TradeRequestsInDoubt(const Clock* clock, std::weak_ptr<const TradeRoutingTables> tables)
    : m_clock(clock ? *clock : Clock::sharedInstance())
    , m_tables(std::move(tables))
{
}

TradeRequestsInDoubt::~TradeRequestsInDoubt()
{
    stopReplies();
}

qint64 TradeRequestsInDoubt::nowMs() const
{
    // Elapsed milliseconds, not a wall time. noteOwnDate turns such a stamp into a wall time by
    // its distance from now().
    return m_clock.elapsed().count();
}

void TradeRequestsInDoubt::putInDoubt(Order order, const QString& message)
{
    // Taken before the order is moved into the queue.
    const std::shared_ptr<TradeRequesterLink> requester = order.requester.lock();
    const int reqType = order.reqType;
    const quint64 began = order.sent.began;
    {
        std::lock_guard lock(m_mutex);
        noteOwnDate(order.sent, order.sentMs);
        // Queued with the current time as its moment of doubt, both flags false and no outcome.
        m_orders.push_back({std::move(order), nowMs(), false, false, {}});
    }
    // Called with m_mutex released, so another thread can decide the order meanwhile.
    if (requester)
        tell(*requester, reqType, message);
    // An outcome that came meanwhile on another thread waited for this word.
    pendrel::CTLRefPtr<CTradeReplyData> outcome;
    {
        std::lock_guard lock(m_mutex);
        // Orders are identified by sent.began in every lookup here.
        const auto kept = std::find_if(m_orders.begin(), m_orders.end(),
                                       [&](const Waiting& waiting) { return waiting.order.sent.began == began; });
        if (kept == m_orders.end())
            return;
        // From now on deliverOutcome delivers directly instead of storing.
        kept->toldUnknown = true;
        outcome = kept->outcome;
        if (outcome)
            m_orders.erase(kept);
    }
    if (outcome && requester)
        deliverReply(*requester, outcome);
}

// Our own date at the moment, for a broker that never tells its own: only far enough from
// midnight that a broker's clock a little apart from ours reads the same date.
void TradeRequestsInDoubt::noteOwnDate(const SendOrder& request, qint64 sentMs)
{
    // The wall time of the send: for an order sent 2000 ms ago, now() minus 2 s, in Beijing time.
    const QDateTime at = m_clock.now().addMSecs(sentMs - nowMs()).toTimeZone(tools::beijingTime());
    const qint64 sinceMidnight = at.time().msecsSinceStartOfDay();
    // Sends within SafeFromMidnightMs of either midnight teach no date.
    if (sinceMidnight < SafeFromMidnightMs || sinceMidnight > DayMs - SafeFromMidnightMs)
        return;
    // handedOver 0 means the request was not handed over, so began stands in for it.
    const quint64 handedOver = request.handedOver != 0 ? request.handedOver : request.began;
    m_ownDays.note({request.began, handedOver, handedOver}, at.date());
}

bool TradeRequestsInDoubt::pending() const
{
    std::lock_guard lock(m_mutex);
    return !m_orders.empty();
}

void TradeRequestsInDoubt::fillQuery(TradeRequest& request)
{
    {
        std::lock_guard lock(m_mutex);
        // Building the query stops any retry countdown.
        m_retryTicks = 0;
        // The probe uses the oldest order's code; with none queued the code is null and no probe
        // is scheduled.
        m_probeCode = m_orders.empty() ? QString() : m_orders.front().order.terms.code;
    }
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setBNeedPush(false);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::TodayOrders);
}

bool TradeRequestsInDoubt::fillClockProbe(TradeRequest& request)
{
    QString code;
    {
        std::lock_guard lock(m_mutex);
        // Once per listing: the flag is cleared as it is read.
        if (!std::exchange(m_probeDue, false))
            return false;
        code = m_probeCode;
    }
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setBNeedPush(false);
    request.setOptional(true);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::StockQuery);
    request.setRequestParamStr("stockcode", code);
    request.setRequestParamInteger("amount", ClockProbeAmount);
    return true;
}

void TradeRequestsInDoubt::ownRequestFailed(int reqType)
{
    // A failed probe settles the waiting orders without it; any other failure of the session's own
    // request backs off.
    if (reqType == TradeReqType::StockQuery)
        noteProbeEnded();
    else
        noteOwnQueryFailed();
}

bool TradeRequestsInDoubt::onTick()
{
    bool probeGivenUp = false;
    bool due = false;
    {
        std::lock_guard lock(m_mutex);
        // -1 means no probe is running; past ProbeGiveUpTicks ticks since the listing, the probe
        // counts as ended.
        if (m_probeTicks >= 0 && ++m_probeTicks > ProbeGiveUpTicks)
            probeGivenUp = true;
        // The countdown runs only while orders wait: from 2, the first tick returns false and the
        // next returns true, telling the caller to query again.
        if (m_retryTicks != 0 && !m_orders.empty())
            due = --m_retryTicks == 0;
    }
    if (probeGivenUp)
        noteProbeEnded();
    return due;
}

int TradeRequestsInDoubt::OnTradeRsponceNotify(CTradeResponse*)
{
    // Replies are taken in noteReply; the direct delivery only answers 1.
    return 1;
}

void TradeRequestsInDoubt::noteReply(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply)
{
    const bool own = isOwnQuery(answered);
    const int replyType = reply.GetReplyType();
    // An answer of another type is no answer to this request: it tells nothing of it, and the
    // session's own request failed (it goes again).
    if (replyType != TradeReqType::replyTypeOf(answered.reqType)) {
        if (own)
            ownRequestFailed(answered.reqType);
        return;
    }
    // An order answer is recorded whether it carries an error or not.
    if (TradeReqType::isOrder(replyType)) {
        noteOrderAnswer(answered, reply);
        return;
    }
    if (CResponceHandle::hasError(reply)) {
        if (own)
            ownRequestFailed(answered.reqType);
        return;
    }
    if (replyType == TradeReqType::StockQuery) {
        noteServerTime(answered, reply);
        if (own)
            noteProbeEnded();
        return;
    }
    // Listings of past days and other types teach nothing here.
    if (replyType != TradeReqType::TodayOrders || answered.pastDays)
        return;
    std::optional<OrderVerdict::Listing> listing = readListing(reply.GetTable());
    // An unreadable listing counts as a failed query, to be retried.
    if (!listing) {
        if (own)
            noteOwnQueryFailed();
        return;
    }
    // settle compares the orders' send order against this stamp.
    listing->query = answered.sent;
    {
        std::lock_guard lock(m_mutex);
        noteOwnDate(answered.sent, answered.sentMs);
        // A listing seen for another requester is noted as not whole and leaves the backoff as it
        // is.
        noteListing(*listing, dateOfRows(reply.GetTable()), own);
        // The stock query after it goes once its answer is here: the date it reads is a later one.
        if (own && !m_probeCode.isNull()) {
            m_probeDue = true;
            m_probeTicks = 0;
        }
    }
    if (own)
        settle(*listing, true);
}

// An order's contract, read as the listings' cells are, is this session's own. A refused order may
// be listed all the same (a refusal keeps its number), and one accepted without a number this
// side can read may be listed under any: both are kept as orders of no known number.
void TradeRequestsInDoubt::noteOrderAnswer(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply)
{
    const OrderVerdict::Order order{answered.reqType, answered.terms, answered.sent, answered.sentMs, nowMs()};
    const QString contract = replyText(reply, "htbh").trimmed();
    std::lock_guard lock(m_mutex);
    noteOwnDate(answered.sent, answered.sentMs);
    // Kept to at most MaxNumberless entries; the oldest goes first.
    if (CResponceHandle::hasError(reply) || contract.isEmpty()) {
        m_numberless.push_back(order);
        if (m_numberless.size() > MaxNumberless)
            m_numberless.erase(m_numberless.begin());
    }
    m_contracts.noteOwned(contract, OrderTerms::ofOrder(answered.reqType, answered.terms), answered.sent,
                          order.sentMs, order.doubtMs);
}

// None when the answer carries no table with the columns the rows are matched by: a table that
// was not one, was cut short or is missing altogether reads as no listing, never as an empty one.
std::optional<OrderVerdict::Listing> TradeRequestsInDoubt::readListing(const CTradeDataTable& table)
{
    // All five matched columns must be present.
    for (const long column : MatchedColumns) {
        if (!CTradeDataTableNew::HasColumn(table, column))
            return std::nullopt;
    }
    OrderVerdict::Listing listing;
    for (int row = 0; row < table.GetRowCount(); ++row)
        listing.rows.push_back({cell(table, row, TradeColumnId::ContractNumber).trimmed(), OrderTerms::ofRow(table, row),
                                brokerStampMs(table, row)});
    return listing;
}

void TradeRequestsInDoubt::noteListing(const OrderVerdict::Listing& listing, const QDate& rowsDate, bool whole)
{
    m_brokerDays.note(listing.query, rowsDate);
    m_contracts.noteListing(listing.rows, listing.query, whole);
    if (whole)
        m_retryInterval = 0;
}

void TradeRequestsInDoubt::noteServerTime(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply)
{
    // In seconds, from the first row; a missing or non-numeric cell reads as 0.
    const qint64 serverTime = CTradeDataTableNew::GetValueByCaption(reply.GetTable(), 0, "svr_time").toLongLong();
    const qint64 received = nowMs();
    std::lock_guard lock(m_mutex);
    if (!JYTradeDateManage::isServerTime(serverTime)) {
        // Remembered, and nothing else is learned from this answer.
        m_brokerTellsNoDate = true;
        return;
    }
    m_brokerClock.learn(answered.sentMs, received, serverTime);
    // Seconds times 1000 gives milliseconds.
    m_brokerDays.note(answered.sent, beijingDateOf(serverTime * 1000));
    noteOwnDate(answered.sent, answered.sentMs);
}

void TradeRequestsInDoubt::noteOwnQueryFailed()
{
    std::lock_guard lock(m_mutex);
    // 0 goes to 1, 1 to 2, and 16 stays 16.
    m_retryInterval = std::clamp(m_retryInterval * 2, FirstRetryTicks, LongestRetryTicks);
    m_retryTicks = m_retryInterval;
}

void TradeRequestsInDoubt::retrySoon()
{
    std::lock_guard lock(m_mutex);
    // A backoff already counting down is neither shortened nor reset.
    if (m_retryTicks == 0)
        m_retryTicks = FirstRetryTicks;
}

// The orders that waited for the broker's date after the listing are judged on what is known.
void TradeRequestsInDoubt::noteProbeEnded()
{
    std::optional<OrderVerdict::Listing> listing;
    {
        std::lock_guard lock(m_mutex);
        // Taking m_lastListing makes the probe settle each listing only once.
        m_probeTicks = -1;
        listing = std::exchange(m_lastListing, std::nullopt);
    }
    if (listing)
        settle(*listing, false);
}

bool TradeRequestsInDoubt::isOwnQuery(const TradeRoutingTables::Answered& answered) const
{
    // A null requester, as answerLate passes, is never the session's own.
    return answered.requester && answered.requester == requesterLink().lock();
}

bool TradeRequestsInDoubt::answerLate(quint32 contextId, CTradeResponse& response)
{
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response.GetTradeReplyPacket();
    // An answer that could not be read tells nothing: the day's orders will.
    if (reply == nullptr
        || reply->GetReplyOption(CTradeReplyData::OPTION_RESULT_MASK) == CTradeReplyData::RESULT_DECODE_ERROR)
        return false;
    Waiting waiting;
    {
        std::lock_guard lock(m_mutex);
        const auto late = std::find_if(m_orders.begin(), m_orders.end(), [&](const Waiting& inDoubt) {
            // Only an undecided order with the same context and the matching reply type qualifies.
            return inDoubt.order.contextId == contextId && !inDoubt.outcome
                   && TradeReqType::replyTypeOf(inDoubt.order.reqType) == reply->GetReplyType();
        });
        if (late == m_orders.end())
            return false;
        // A copy, so the lock is released before noteReply, which takes it again.
        waiting = *late;
    }
    // Without a requester this is never an own query; pastDays is false and the contract is
    // recorded as in noteOrderAnswer.
    noteReply({nullptr, waiting.order.reqType, waiting.order.sent, waiting.order.sentMs, waiting.order.terms,
               contextId, false},
              *reply);
    // The broker's own reply is delivered, not a built one.
    deliverOutcome(std::move(waiting), reply);
    return true;
}

// The orders sent before the query hear what the listing proves; those whose proof lacks only
// the listing's day wait for the stock query after it, when it may still tell.
void TradeRequestsInDoubt::settle(const OrderVerdict::Listing& listing, bool probeMayTell)
{
    // When the probe may still tell, every undecided order sent before the query is taken;
    // otherwise only those awaiting the probe.
    const std::vector<Waiting> due = takeOrdersSentBefore(listing.query, !probeMayTell);
    // Fetched before m_mutex is taken.
    const std::vector<TradeRoutingTables::AwaitedOrder> awaited = ordersAwaited();
    std::vector<std::pair<Waiting, OrderVerdict>> told;
    bool retry = false;
    {
        std::lock_guard lock(m_mutex);
        // The probe can still tell only while one is running.
        const OrderVerdict::Evidence evidence = evidenceFor(due, awaited, probeMayTell && m_probeTicks >= 0);
        for (const Waiting& waiting : due) {
            const OrderVerdict verdict = OrderVerdict::of(verdictOrder(waiting), listing, evidence);
            const auto kept = std::find_if(m_orders.begin(), m_orders.end(), [&](const Waiting& inDoubt) {
                return inDoubt.order.sent.began == waiting.order.sent.began;
            });
            // This flag is what a later settle without the probe selects.
            if (kept != m_orders.end())
                kept->awaitsProbe = verdict.kind == OrderVerdict::Kind::AwaitProbe;
            if (verdict.kind == OrderVerdict::Kind::AwaitProbe)
                m_lastListing = listing;
            else if (verdict.kind == OrderVerdict::Kind::Later)
                retry = true;
            else
                told.emplace_back(waiting, verdict);
        }
    }
    if (retry)
        retrySoon();
    for (auto& [waiting, verdict] : told) {
        // A proven number is recorded as the session's own, as in noteOrderAnswer.
        if (!verdict.contract.isEmpty()) {
            std::lock_guard lock(m_mutex);
            m_contracts.noteOwned(verdict.contract, OrderTerms::ofOrder(waiting.order.reqType, waiting.order.terms),
                                  waiting.order.sent, waiting.order.sentMs, waiting.doubtMs);
        }
        const int reqType = waiting.order.reqType;
        deliverOutcome(std::move(waiting), outcomeReply(reqType, verdict.failure, verdict.contract));
    }
}

// Under the lock: the session's other orders as the verdict weighs them.
OrderVerdict::Evidence TradeRequestsInDoubt::evidenceFor(const std::vector<Waiting>& due,
                                                         const std::vector<TradeRoutingTables::AwaitedOrder>& awaited,
                                                         bool probeMayTell) const
{
    // judged holds the orders decided in this pass; onTheirWay holds the other undecided ones in
    // the queue plus the orders the routing tables still await.
    OrderVerdict::Evidence evidence{m_contracts, m_brokerClock, dayReadings(), m_ownDays, {}, {}, m_numberless,
                                    probeMayTell};
    const auto judged = [&](const SendOrder& sent) {
        return std::any_of(due.begin(), due.end(), [&](const Waiting& other) { return other.order.sent.began == sent.began; });
    };
    for (const Waiting& waiting : m_orders) {
        if (judged(waiting.order.sent))
            evidence.judged.push_back(verdictOrder(waiting));
        else if (!waiting.outcome)
            evidence.onTheirWay.push_back(verdictOrder(waiting));
    }
    for (const TradeRoutingTables::AwaitedOrder& order : awaited)
        evidence.onTheirWay.push_back({order.reqType, order.terms, order.sent, 0, 0});
    return evidence;
}

OrderVerdict::Order TradeRequestsInDoubt::verdictOrder(const Waiting& waiting)
{
    return {waiting.order.reqType, waiting.order.terms, waiting.order.sent, waiting.order.sentMs, waiting.doubtMs};
}

std::vector<TradeRoutingTables::AwaitedOrder> TradeRequestsInDoubt::ordersAwaited() const
{
    const std::shared_ptr<const TradeRoutingTables> tables = m_tables.lock();
    return tables ? tables->ordersAwaited() : std::vector<TradeRoutingTables::AwaitedOrder>();
}

std::vector<TradeRequestsInDoubt::Waiting> TradeRequestsInDoubt::takeOrdersSentBefore(const SendOrder& query,
                                                                                      bool awaitingProbeOnly)
{
    std::lock_guard lock(m_mutex);
    std::vector<Waiting> due;
    for (const Waiting& waiting : m_orders) {
        // Only orders sent before the query, with no outcome yet.
        if (waiting.order.sent.precedes(query) && !waiting.outcome && (!awaitingProbeOnly || waiting.awaitsProbe))
            due.push_back(waiting);
    }
    return due;
}

void TradeRequestsInDoubt::deliverOutcome(Waiting waiting, const pendrel::CTLRefPtr<CTradeReplyData>& outcome)
{
    {
        std::lock_guard lock(m_mutex);
        const auto kept = std::find_if(m_orders.begin(), m_orders.end(), [&](const Waiting& inDoubt) {
            return inDoubt.order.sent.began == waiting.order.sent.began;
        });
        // The first outcome wins; a later one, or one for an order no longer queued, is dropped.
        if (kept == m_orders.end() || kept->outcome)
            return;
        // Not yet told "unknown": stored, and putInDoubt delivers it after the notice.
        if (!kept->toldUnknown) {
            kept->outcome = outcome;
            return;
        }
        m_orders.erase(kept);
    }
    // With the requester gone, the outcome is dropped.
    if (const std::shared_ptr<TradeRequesterLink> requester = waiting.order.requester.lock())
        deliverReply(*requester, outcome);
}

void TradeRequestsInDoubt::tell(TradeRequesterLink& requester, int replyType, const QString& failure,
                                const QString& contract)
{
    // Builds the reply through outcomeReply, the same way outcomes are built.
    deliverReply(requester, outcomeReply(replyType, failure, contract));
}
