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
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace {

constexpr int FailureCode = -1;
constexpr double PriceTolerance = 0.0005;
// Rows are stamped in whole seconds, cut.
constexpr qint64 StampResolutionMs = 1000;
constexpr qint64 ClockProbeAmount = 5;
// Ticks of the session timer before a failed query goes again, doubling up to the last.
constexpr int FirstRetryTicks = 1;
constexpr int LongestRetryTicks = 16;

bool sameNumber(const QString& row, const QString& sent, double tolerance)
{
    bool rowOk = false;
    bool sentOk = false;
    const double a = row.toDouble(&rowOk);
    const double b = sent.toDouble(&sentOk);
    return rowOk && sentOk && std::fabs(a - b) <= tolerance;
}

// A purchase's row says "买", or "申购" for a new share's subscription; a sale's says "卖".
bool sameSide(const QString& rowSide, int reqType)
{
    if (reqType == TradeReqType::SellOrder)
        return rowSide.contains(QStringLiteral("卖"));
    return rowSide.contains(QStringLiteral("买")) || rowSide.contains(QStringLiteral("申购"));
}

QString cell(const CTradeDataTable& table, int row, long column)
{
    return CTradeDataTableNew::GetValueByWtId(table, row, column);
}

bool rowIsOrder(const CTradeDataTable& table, int row, const TradeRequestsInDoubt::Order& order)
{
    return cell(table, row, TradeColumnId::StockCode) == order.terms.code
           && sameSide(cell(table, row, TradeColumnId::SideText), order.reqType)
           && sameNumber(cell(table, row, TradeColumnId::OrderAmount), order.terms.amount, 0.5)
           && sameNumber(cell(table, row, TradeColumnId::OrderPrice), order.terms.price, PriceTolerance);
}

// A row's order time on the broker's clock, in milliseconds since 1970: its date (yyyyMMdd) and
// time ("HH:mm:ss" or "HHmmss", a fraction after the seconds left out), in Beijing time.
std::optional<qint64> brokerStampMs(const CTradeDataTable& table, int row)
{
    const QDate date = QDate::fromString(cell(table, row, TradeColumnId::RowDate).trimmed(), QStringLiteral("yyyyMMdd"));
    QString digits = cell(table, row, TradeColumnId::RowTime).trimmed().remove(QLatin1Char(':'));
    if (digits.size() == 5)
        digits.prepend(QLatin1Char('0'));
    const QTime time = QTime::fromString(digits.left(6), QStringLiteral("HHmmss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, tools::beijingTime()).toMSecsSinceEpoch();
}

QStringList contractsOf(const CTradeDataTable& table)
{
    QStringList contracts;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString contract = cell(table, row, TradeColumnId::ContractNumber);
        if (!contract.isEmpty())
            contracts.append(contract);
    }
    return contracts;
}

QDate beijingDateOf(qint64 msSince1970)
{
    return QDateTime::fromMSecsSinceEpoch(msSince1970, tools::beijingTime()).date();
}

QString dateOf(const CTradeDataTable& table)
{
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString date = cell(table, row, TradeColumnId::RowDate).trimmed();
        if (!date.isEmpty())
            return date;
    }
    return QString();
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

TradeRequestsInDoubt::TradeRequestsInDoubt(const Clock* clock)
    : m_clock(clock ? *clock : Clock::sharedInstance())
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
        const QDate sentDay = sentDayOf(order);
        m_orders.push_back({std::move(order), nowMs(), sentDay, false, {}});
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

QDate TradeRequestsInDoubt::sentDayOf(const Order& order) const
{
    if (const std::optional<BrokerClockOffset::Range> known = m_brokerClock.knownAt(order.sentMs))
        return beijingDateOf(order.sentMs + (known->low + known->high) / 2);
    return m_clock.now().addMSecs(order.sentMs - nowMs()).toTimeZone(tools::beijingTime()).date();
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
    }
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setBNeedPush(false);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::StockQuery);
    request.setRequestParamStr("stockcode", code);
    request.setRequestParamInteger("amount", ClockProbeAmount);
    return true;
}

bool TradeRequestsInDoubt::retryDueOnTick()
{
    std::lock_guard lock(m_mutex);
    if (m_retryTicks == 0 || m_orders.empty())
        return false;
    return --m_retryTicks == 0;
}

int TradeRequestsInDoubt::OnTradeRsponceNotify(CTradeResponse*)
{
    return 1;
}

void TradeRequestsInDoubt::noteReply(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply)
{
    if (CResponceHandle::hasError(reply)) {
        if (isOwnQuery(answered))
            noteOwnQueryFailed();
        return;
    }
    const int replyType = reply.GetReplyType();
    if (TradeReqType::isOrder(replyType)) {
        std::lock_guard lock(m_mutex);
        m_contracts.noteOwned(replyText(reply, "htbh"), answered.sent);
        return;
    }
    if (replyType == TradeReqType::StockQuery) {
        noteServerTime(answered, reply);
        return;
    }
    if (replyType != TradeReqType::TodayOrders)
        return;
    const bool own = isOwnQuery(answered);
    noteListing(reply.GetTable(), answered, own);
    if (own)
        settle(reply.GetTable(), answered.sent);
}

void TradeRequestsInDoubt::noteListing(const CTradeDataTable& table, const TradeRoutingTables::Answered& answered,
                                       bool whole)
{
    const QStringList contracts = contractsOf(table);
    std::lock_guard lock(m_mutex);
    const QDate day = listingDay(table, m_lastListingSentMs);
    m_contracts.noteListing(contracts, day.isValid() ? day.toString(QStringLiteral("yyyyMMdd")) : QString(),
                            answered.sent, whole);
    m_lastListingSentMs = std::max(m_lastListingSentMs, answered.sentMs);
    if (whole)
        m_retryInterval = 0;
}

// Rows without a date tell it by the broker's clock, when it was read after the moment.
QDate TradeRequestsInDoubt::listingDay(const CTradeDataTable& table, qint64 sinceMs) const
{
    const QDate rowsDay = QDate::fromString(dateOf(table), QStringLiteral("yyyyMMdd"));
    if (rowsDay.isValid())
        return rowsDay;
    const std::optional<qint64> broker = m_brokerClock.brokerSecondsSentAfter(sinceMs);
    return broker ? beijingDateOf(*broker * 1000) : QDate();
}

void TradeRequestsInDoubt::noteServerTime(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply)
{
    const qint64 serverTime = CTradeDataTableNew::GetValueByCaption(reply.GetTable(), 0, "svr_time").toLongLong();
    if (serverTime <= JYTradeDateManage::NoServerTimeUpTo)
        return;
    const qint64 received = nowMs();
    std::lock_guard lock(m_mutex);
    m_brokerClock.learn(answered.sentMs, received, serverTime);
}

void TradeRequestsInDoubt::noteOwnQueryFailed()
{
    std::lock_guard lock(m_mutex);
    m_retryInterval = std::clamp(m_retryInterval * 2, FirstRetryTicks, LongestRetryTicks);
    m_retryTicks = m_retryInterval;
}

bool TradeRequestsInDoubt::isOwnQuery(const TradeRoutingTables::Answered& answered) const
{
    return answered.requester && answered.requester == requesterLink().lock();
}

bool TradeRequestsInDoubt::answerLate(quint32 contextId, CTradeResponse& response)
{
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response.GetTradeReplyPacket();
    if (reply == nullptr)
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

void TradeRequestsInDoubt::settle(const CTradeDataTable& table, const SendOrder& query)
{
    std::vector<Waiting> due = takeOrdersSentBefore(query);
    judge(table, due);
}

std::vector<TradeRequestsInDoubt::Waiting> TradeRequestsInDoubt::takeOrdersSentBefore(const SendOrder& query)
{
    std::lock_guard lock(m_mutex);
    std::vector<Waiting> due;
    for (const Waiting& waiting : m_orders) {
        if (waiting.order.sent.precedes(query) && !waiting.outcome)
            due.push_back(waiting);
    }
    return due;
}

void TradeRequestsInDoubt::judge(const CTradeDataTable& table, std::vector<Waiting>& due)
{
    std::vector<std::vector<Candidate>> candidates;
    std::vector<QDate> days;
    QHash<QString, int> claims;
    {
        std::lock_guard lock(m_mutex);
        for (const Waiting& waiting : due) {
            candidates.push_back(candidatesOf(table, waiting));
            const QDate day = listingDay(table, waiting.order.sentMs);
            days.push_back(day.isValid() ? day : m_clock.now().toTimeZone(tools::beijingTime()).date());
            for (const Candidate& row : candidates.back())
                ++claims[row.contract];
        }
    }
    for (std::size_t index = 0; index < due.size(); ++index) {
        const std::vector<Candidate>& rows = candidates[index];
        QString contract;
        const QString failure = verdictOf(due[index], rows, rows.empty() ? 0 : claims.value(rows.front().contract),
                                          days[index], contract);
        if (!contract.isEmpty()) {
            std::lock_guard lock(m_mutex);
            m_contracts.noteOwned(contract, due[index].order.sent);
        }
        const int reqType = due[index].order.reqType;
        deliverOutcome(std::move(due[index]), outcomeReply(reqType, failure, contract));
    }
}

QString TradeRequestsInDoubt::verdictOf(const Waiting& waiting, const std::vector<Candidate>& rows, int claims,
                                        const QDate& day, QString& contract) const
{
    // The broker lists one trading day: what another day's listing lacks says nothing of it.
    if (day.isValid() && waiting.sentDay.isValid() && day > waiting.sentDay)
        return laterDayText(waiting);
    if (rows.empty())
        return QString::fromUtf8(NotPlaced);
    bool wholeListingBefore = false;
    {
        std::lock_guard lock(m_mutex);
        wholeListingBefore = m_contracts.wholeListingBefore(waiting.order.sent);
    }
    if (rows.size() == 1 && rows.front().sure && claims == 1 && wholeListingBefore) {
        contract = rows.front().contract;
        return QString();
    }
    QStringList named;
    for (const Candidate& row : rows)
        named.append(row.contract);
    return QString::fromUtf8(CannotTell) + QStringLiteral("（合同号：%1）").arg(named.join(QStringLiteral("、")));
}

QString TradeRequestsInDoubt::laterDayText(const Waiting& waiting)
{
    const TradeRequestTerms& terms = waiting.order.terms;
    const QString side = waiting.order.reqType == TradeReqType::SellOrder ? QStringLiteral("卖出") : QStringLiteral("买入");
    return QString::fromUtf8(LaterDay)
           + QStringLiteral("（%1 %2 %3 价格%4 数量%5）")
                 .arg(waiting.sentDay.toString(QStringLiteral("yyyy-MM-dd")), side, terms.code, terms.price, terms.amount);
}

std::vector<TradeRequestsInDoubt::Candidate> TradeRequestsInDoubt::candidatesOf(const CTradeDataTable& table,
                                                                               const Waiting& waiting) const
{
    const qint64 sent = waiting.order.sentMs;
    const std::optional<BrokerClockOffset::Range> known = m_brokerClock.knownAt(sent);
    const std::optional<BrokerClockOffset::Range> confirmed = m_brokerClock.confirmedAround(sent);
    const bool stepped = m_brokerClock.steppedSince(sent);
    std::vector<Candidate> rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString contract = cell(table, row, TradeColumnId::ContractNumber);
        if (contract.isEmpty() || m_contracts.owned(contract) || m_contracts.listedBefore(contract, waiting.order.sent)
            || !rowIsOrder(table, row, waiting.order))
            continue;
        const std::optional<qint64> stamp = brokerStampMs(table, row);
        if (stamp && confirmed && *stamp + StampResolutionMs + RuleOutMarginMs <= sent + confirmed->low)
            continue;
        // A row of the second the order was sent may be it; one stamped before that second is
        // inside the margin: named, never taken.
        const bool sure = stamp && known && !stepped && *stamp + StampResolutionMs > sent + known->low
                          && *stamp < waiting.doubtMs + known->high;
        const auto listed = std::find_if(rows.begin(), rows.end(), [&](const Candidate& c) { return c.contract == contract; });
        if (listed == rows.end())
            rows.push_back({contract, sure});
    }
    return rows;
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
