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

constexpr int FailureCode = -1;
// Rows are stamped in whole seconds, cut.
constexpr qint64 StampResolutionMs = 1000;
constexpr qint64 ClockProbeAmount = 5;
// Ticks of the session timer before a failed query goes again, doubling up to the last.
constexpr int FirstRetryTicks = 1;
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
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
}

// A row's order time on the broker's clock, in milliseconds since 1970: its date (yyyyMMdd) and
// time ("HH:mm:ss" or "HHmmss", a fraction after the seconds left out).
std::optional<qint64> brokerStampMs(const CTradeDataTable& table, int row)
{
    const QDate date = brokerDate(cell(table, row, TradeColumnId::RowDate));
    QString digits = cell(table, row, TradeColumnId::RowTime).trimmed().remove(QLatin1Char(':'));
    if (digits.size() == 5)
        digits.prepend(QLatin1Char('0'));
    const QTime time = QTime::fromString(digits.left(6), QStringLiteral("HHmmss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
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

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

pendrel::CTLRefPtr<CTradeReplyData> outcomeReply(int replyType, const QString& failure, const QString& contract)
{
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
    return m_clock.elapsed().count();
}

void TradeRequestsInDoubt::putInDoubt(Order order, const QString& message)
{
    const std::shared_ptr<TradeRequesterLink> requester = order.requester.lock();
    const int reqType = order.reqType;
    const quint64 began = order.sent.began;
    {
        std::lock_guard lock(m_mutex);
        noteOwnDate(order.sent, order.sentMs);
        m_orders.push_back({std::move(order), nowMs(), false, false, {}});
    }
    if (requester)
        tell(*requester, reqType, message);
    // An outcome that came meanwhile on another thread waited for this word.
    pendrel::CTLRefPtr<CTradeReplyData> outcome;
    {
        std::lock_guard lock(m_mutex);
        const auto kept = std::find_if(m_orders.begin(), m_orders.end(),
                                       [&](const Waiting& waiting) { return waiting.order.sent.began == began; });
        if (kept == m_orders.end())
            return;
        kept->toldUnknown = true;
        outcome = kept->outcome;
        if (outcome)
            m_orders.erase(kept);
    }
    if (outcome && requester)
        deliverReply(*requester, outcome);
}

// Our own date at the moment, for a broker that never tells its own.
void TradeRequestsInDoubt::noteOwnDate(const SendOrder& request, qint64 sentMs)
{
    const SendOrder at{request.began, request.handedOver != 0 ? request.handedOver : request.began};
    m_ownDays.note(at, m_clock.now().addMSecs(sentMs - nowMs()).toTimeZone(tools::beijingTime()).date());
}

std::optional<QDate> TradeRequestsInDoubt::dayOf(const SendOrder& request) const
{
    return ownDaysServe() ? m_ownDays.dayOf(request) : m_brokerDays.dayOf(request);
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
        m_retryTicks = 0;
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
        if (m_orders.empty())
            return false;
        code = m_orders.front().order.terms.code;
        m_probeTicks = 0;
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

bool TradeRequestsInDoubt::onTick()
{
    bool probeGivenUp = false;
    bool due = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_probeTicks >= 0 && ++m_probeTicks > ProbeGiveUpTicks)
            probeGivenUp = true;
        if (m_retryTicks != 0 && !m_orders.empty())
            due = --m_retryTicks == 0;
    }
    if (probeGivenUp)
        noteProbeEnded();
    return due;
}

int TradeRequestsInDoubt::OnTradeRsponceNotify(CTradeResponse*)
{
    return 1;
}

void TradeRequestsInDoubt::noteReply(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply)
{
    const bool own = isOwnQuery(answered);
    const int replyType = reply.GetReplyType();
    if (CResponceHandle::hasError(reply)) {
        if (own && answered.reqType == TradeReqType::StockQuery)
            noteProbeEnded();
        else if (own)
            noteOwnQueryFailed();
        return;
    }
    if (TradeReqType::isOrder(replyType)) {
        std::lock_guard lock(m_mutex);
        noteOwnDate(answered.sent, answered.sentMs);
        m_contracts.noteOwned(replyText(reply, "htbh"), OrderTerms::ofOrder(answered.reqType, answered.terms),
                              answered.sent);
        return;
    }
    if (replyType == TradeReqType::StockQuery) {
        noteServerTime(answered, reply);
        if (own)
            noteProbeEnded();
        return;
    }
    if (replyType != TradeReqType::TodayOrders)
        return;
    const std::optional<std::vector<ListedRow>> rows = readListing(reply.GetTable());
    if (!rows) {
        if (own)
            noteOwnQueryFailed();
        return;
    }
    noteListing(*rows, dateOfRows(reply.GetTable()), answered, own);
    if (own)
        settle({*rows, answered.sent}, true);
}

// None when the answer carries no table with the columns the rows are matched by: a table that
// was not one, was cut short or is missing altogether reads as no listing, never as an empty one.
std::optional<std::vector<TradeRequestsInDoubt::ListedRow>> TradeRequestsInDoubt::readListing(const CTradeDataTable& table)
{
    for (const long column : MatchedColumns) {
        if (!CTradeDataTableNew::HasColumn(table, column))
            return std::nullopt;
    }
    std::vector<ListedRow> rows;
    for (int row = 0; row < table.GetRowCount(); ++row)
        rows.push_back({{cell(table, row, TradeColumnId::ContractNumber).trimmed(), OrderTerms::ofRow(table, row)},
                        brokerStampMs(table, row)});
    return rows;
}

void TradeRequestsInDoubt::noteListing(const std::vector<ListedRow>& rows, const QDate& rowsDate,
                                       const TradeRoutingTables::Answered& answered, bool whole)
{
    std::vector<TradingDayContracts::Row> contracts;
    for (const ListedRow& listed : rows)
        contracts.push_back(listed.row);
    std::lock_guard lock(m_mutex);
    m_brokerDays.note(answered.sent, rowsDate);
    noteOwnDate(answered.sent, answered.sentMs);
    m_contracts.noteListing(contracts, answered.sent, whole);
    if (whole)
        m_retryInterval = 0;
}

void TradeRequestsInDoubt::noteServerTime(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply)
{
    const qint64 serverTime = CTradeDataTableNew::GetValueByCaption(reply.GetTable(), 0, "svr_time").toLongLong();
    const qint64 received = nowMs();
    std::lock_guard lock(m_mutex);
    if (!JYTradeDateManage::isServerTime(serverTime)) {
        m_brokerTellsNoDate = true;
        return;
    }
    m_brokerClock.learn(answered.sentMs, received, serverTime);
    m_brokerDays.note(answered.sent, beijingDateOf(serverTime * 1000));
    noteOwnDate(answered.sent, answered.sentMs);
}

void TradeRequestsInDoubt::noteOwnQueryFailed()
{
    std::lock_guard lock(m_mutex);
    m_retryInterval = std::clamp(m_retryInterval * 2, FirstRetryTicks, LongestRetryTicks);
    m_retryTicks = m_retryInterval;
}

void TradeRequestsInDoubt::retrySoon()
{
    std::lock_guard lock(m_mutex);
    if (m_retryTicks == 0)
        m_retryTicks = FirstRetryTicks;
}

// The orders that waited for the broker's date after the listing are judged on what is known.
void TradeRequestsInDoubt::noteProbeEnded()
{
    std::optional<Listing> listing;
    {
        std::lock_guard lock(m_mutex);
        m_probeTicks = -1;
        listing = std::exchange(m_lastListing, std::nullopt);
    }
    if (listing)
        settle(*listing, false);
}

bool TradeRequestsInDoubt::isOwnQuery(const TradeRoutingTables::Answered& answered) const
{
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
            return inDoubt.order.contextId == contextId && !inDoubt.outcome
                   && TradeReqType::replyTypeOf(inDoubt.order.reqType) == reply->GetReplyType();
        });
        if (late == m_orders.end())
            return false;
        waiting = *late;
    }
    noteReply({nullptr, waiting.order.reqType, waiting.order.sent, waiting.order.sentMs, waiting.order.terms,
               contextId},
              *reply);
    deliverOutcome(std::move(waiting), reply);
    return true;
}

// The orders sent before the query hear what the listing proves; those whose proof lacks only
// the listing's day wait for the stock query after it, when it may still tell.
void TradeRequestsInDoubt::settle(const Listing& listing, bool probeMayTell)
{
    Judged judged{takeOrdersSentBefore(listing.query, !probeMayTell), ordersAwaited(), false};
    std::vector<std::pair<Waiting, Verdict>> told;
    bool retry = false;
    {
        std::lock_guard lock(m_mutex);
        judged.probeMayTell = probeMayTell && m_probeTicks >= 0;
        for (const Waiting& waiting : judged.due) {
            const Verdict verdict = verdictOf(waiting, listing, judged);
            const auto kept = std::find_if(m_orders.begin(), m_orders.end(), [&](const Waiting& inDoubt) {
                return inDoubt.order.sent.began == waiting.order.sent.began;
            });
            if (kept != m_orders.end())
                kept->awaitsProbe = verdict.kind == Verdict::Kind::AwaitProbe;
            if (verdict.kind == Verdict::Kind::AwaitProbe)
                m_lastListing = listing;
            else if (verdict.kind == Verdict::Kind::Later)
                retry = true;
            else
                told.emplace_back(waiting, verdict);
        }
    }
    if (retry)
        retrySoon();
    for (auto& [waiting, verdict] : told) {
        if (!verdict.contract.isEmpty()) {
            std::lock_guard lock(m_mutex);
            m_contracts.noteOwned(verdict.contract, OrderTerms::ofOrder(waiting.order.reqType, waiting.order.terms),
                                  waiting.order.sent);
        }
        const int reqType = waiting.order.reqType;
        deliverOutcome(std::move(waiting), outcomeReply(reqType, verdict.failure, verdict.contract));
    }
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
        if (waiting.order.sent.precedes(query) && !waiting.outcome && (!awaitingProbeOnly || waiting.awaitsProbe))
            due.push_back(waiting);
    }
    return due;
}

TradeRequestsInDoubt::Verdict TradeRequestsInDoubt::verdictOf(const Waiting& waiting, const Listing& listing,
                                                              const Judged& judged) const
{
    const std::optional<QDate> orderDay = dayOf(waiting.order.sent);
    const std::optional<QDate> listingDay = dayOf(listing.query);
    // The broker lists one trading day: what a later day's listing lacks says nothing of it.
    if (orderDay && brokerMovedOn(*orderDay, listing))
        return {Verdict::Kind::Outcome, termsText(waiting, QString::fromUtf8(LaterDay)), {}};
    if (claimedByAnother(waiting, listing.query, judged))
        return {Verdict::Kind::Later, {}, {}};
    const std::vector<Candidate> rows = candidatesOf(waiting, listing, listingDay);
    if (rows.empty()) {
        if (orderDay && listingDay && *orderDay == *listingDay)
            return {Verdict::Kind::Outcome, QString::fromUtf8(NotPlaced), {}};
        if (judged.probeMayTell && (!orderDay || !listingDay))
            return {Verdict::Kind::AwaitProbe, {}, {}};
        return {Verdict::Kind::Outcome, unprovenText(waiting), {}};
    }
    const Candidate& only = rows.front();
    if (rows.size() == 1 && only.fits && claimsOn(only.contract, listing, judged.due) == 1 && listingDay
        && m_contracts.wholeListingBefore(waiting.order.sent, *listingDay, [this](const SendOrder& at) { return dayOf(at); })) {
        // The stock query after the listing confirms the clock; without its answer, the clock as
        // known when the order was sent decides.
        if (only.confirmed || !judged.probeMayTell)
            return {Verdict::Kind::Outcome, {}, only.contract};
        return {Verdict::Kind::AwaitProbe, {}, {}};
    }
    QStringList named;
    for (const Candidate& row : rows)
        named.append(row.contract.isEmpty() ? QStringLiteral("无合同号") : row.contract);
    return {Verdict::Kind::Outcome,
            QString::fromUtf8(CannotTell) + QStringLiteral("（合同号：%1）").arg(named.join(QStringLiteral("、"))), {}};
}

// The listing's day, or the first date read after it, is later than the order's.
bool TradeRequestsInDoubt::brokerMovedOn(const QDate& orderDay, const Listing& listing) const
{
    const std::optional<QDate> listingDay = dayOf(listing.query);
    const QDate after = listingDay ? *listingDay : dayReadings().readAfter(listing.query);
    return after.isValid() && after > orderDay;
}

// Another order of the same terms that the query may have listed, still on its way or in doubt
// and not judged with this one: the rows may be its, and their absence proves nothing yet.
bool TradeRequestsInDoubt::claimedByAnother(const Waiting& waiting, const SendOrder& query, const Judged& judged) const
{
    const OrderTerms terms = OrderTerms::ofOrder(waiting.order.reqType, waiting.order.terms);
    const auto sameTerms = [&](int reqType, const TradeRequestTerms& other) {
        return OrderTerms::ofOrder(reqType, other).sameOrder(terms);
    };
    const auto judgedWith = [&](const SendOrder& sent) {
        return std::any_of(judged.due.begin(), judged.due.end(),
                           [&](const Waiting& other) { return other.order.sent.began == sent.began; });
    };
    for (const Waiting& other : m_orders) {
        if (!other.outcome && !judgedWith(other.order.sent) && !query.precedes(other.order.sent)
            && sameTerms(other.order.reqType, other.order.terms))
            return true;
    }
    return std::any_of(judged.awaited.begin(), judged.awaited.end(), [&](const TradeRoutingTables::AwaitedOrder& other) {
        return !query.precedes(other.sent) && sameTerms(other.reqType, other.terms);
    });
}

std::vector<TradeRequestsInDoubt::Candidate> TradeRequestsInDoubt::candidatesOf(const Waiting& waiting,
                                                                               const Listing& listing,
                                                                               const std::optional<QDate>& listingDay) const
{
    const OrderTerms terms = OrderTerms::ofOrder(waiting.order.reqType, waiting.order.terms);
    const auto dayOfRequest = [this](const SendOrder& at) { return dayOf(at); };
    std::vector<Candidate> rows;
    for (const ListedRow& listed : listing.rows) {
        if (!listed.row.terms.sameOrder(terms))
            continue;
        const TradingDayContracts::Account account =
            listed.row.contract.isEmpty()
                ? TradingDayContracts::Account::Unsure
                : m_contracts.account(listed.row, waiting.order.sent, listing.query, listingDay, dayOfRequest);
        if (account == TradingDayContracts::Account::Accounted)
            continue;
        const bool fits = account == TradingDayContracts::Account::Unseen && stampedOnItsWay(listed.stampMs, waiting);
        const auto seen = std::find_if(rows.begin(), rows.end(),
                                       [&](const Candidate& c) { return c.contract == listed.row.contract; });
        if (seen == rows.end())
            rows.push_back({listed.row.contract, fits, fits && m_brokerClock.confirmedAround(waiting.order.sentMs)});
        else
            seen->fits = false;
    }
    return rows;
}

// Stamped while the order may have been on its way, for some offset the broker's clock can have
// had: from the second it was written in (a stamp is cut to the second) to the moment it was
// given up. Nothing tells it when the clock stepped since; a sample sent after the order still
// has to confirm that clock.
bool TradeRequestsInDoubt::stampedOnItsWay(const std::optional<qint64>& stampMs, const Waiting& waiting) const
{
    const qint64 sent = waiting.order.sentMs;
    const std::optional<BrokerClockOffset::Range> known = m_brokerClock.knownAt(sent);
    return stampMs && known && !m_brokerClock.steppedSince(sent) && *stampMs + StampResolutionMs > sent + known->low
           && *stampMs < waiting.doubtMs + known->high;
}

// The orders judged with this one whose terms the row carries.
int TradeRequestsInDoubt::claimsOn(const QString& contract, const Listing& listing, const std::vector<Waiting>& due) const
{
    const auto row = std::find_if(listing.rows.begin(), listing.rows.end(),
                                  [&](const ListedRow& listed) { return listed.row.contract == contract; });
    if (row == listing.rows.end())
        return 0;
    return static_cast<int>(std::count_if(due.begin(), due.end(), [&](const Waiting& other) {
        return row->row.terms.sameOrder(OrderTerms::ofOrder(other.order.reqType, other.order.terms));
    }));
}

QString TradeRequestsInDoubt::termsText(const Waiting& waiting, const QString& words) const
{
    const TradeRequestTerms& terms = waiting.order.terms;
    const QString side = waiting.order.reqType == TradeReqType::SellOrder ? QStringLiteral("卖出") : QStringLiteral("买入");
    const BrokerDayReadings& days = dayReadings();
    const QDate after = days.readAfter(waiting.order.sent);
    QDate first = days.readBefore(waiting.order.sent);
    if (!first.isValid())
        first = after.isValid() ? after : m_ownDays.readBefore(waiting.order.sent);
    QString day = dayText(first);
    if (after.isValid() && after != first)
        day = QStringLiteral("%1或%2").arg(day, dayText(after));
    return words + QStringLiteral("（%1 %2 %3 价格%4 数量%5）").arg(day, side, terms.code, terms.price, terms.amount);
}

QString TradeRequestsInDoubt::unprovenText(const Waiting& waiting) const
{
    const std::optional<QDate> orderDay = dayOf(waiting.order.sent);
    return termsText(waiting, QString::fromUtf8(orderDay ? CannotTell : CannotTellDay));
}

void TradeRequestsInDoubt::deliverOutcome(Waiting waiting, const pendrel::CTLRefPtr<CTradeReplyData>& outcome)
{
    {
        std::lock_guard lock(m_mutex);
        const auto kept = std::find_if(m_orders.begin(), m_orders.end(), [&](const Waiting& inDoubt) {
            return inDoubt.order.sent.began == waiting.order.sent.began;
        });
        if (kept == m_orders.end() || kept->outcome)
            return;
        if (!kept->toldUnknown) {
            kept->outcome = outcome;
            return;
        }
        m_orders.erase(kept);
    }
    if (const std::shared_ptr<TradeRequesterLink> requester = waiting.order.requester.lock())
        deliverReply(*requester, outcome);
}

void TradeRequestsInDoubt::tell(TradeRequesterLink& requester, int replyType, const QString& failure,
                                const QString& contract)
{
    deliverReply(requester, outcomeReply(replyType, failure, contract));
}
