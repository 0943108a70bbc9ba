#include "Trade/TradeRequestsInDoubt.h"

#include "Trade/CResponceHandle.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeRequesterLink.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

constexpr int FailureCode = -1;
constexpr double PriceTolerance = 0.0005;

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

bool rowIsOrder(const CTradeDataTable& table, int row, const TradeRequestsInDoubt::Order& order)
{
    const auto cell = [&](long column) { return CTradeDataTableNew::GetValueByWtId(table, row, column); };
    return cell(TradeColumnId::StockCode) == order.terms.code && sameSide(cell(TradeColumnId::SideText), order.reqType)
           && sameNumber(cell(TradeColumnId::OrderAmount), order.terms.amount, 0.5)
           && sameNumber(cell(TradeColumnId::OrderPrice), order.terms.price, PriceTolerance);
}

} // namespace

TradeRequestsInDoubt::~TradeRequestsInDoubt()
{
    stopReplies();
}

void TradeRequestsInDoubt::add(Order order)
{
    std::lock_guard lock(m_mutex);
    m_orders.push_back(std::move(order));
}

bool TradeRequestsInDoubt::pending() const
{
    std::lock_guard lock(m_mutex);
    return !m_orders.empty();
}

void TradeRequestsInDoubt::fillQuery(TradeRequest& request)
{
    request.setNsInsid(getInstanceID());
    request.setDelegate(this);
    request.setBNeedPush(false);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::TodayOrders);
}

int TradeRequestsInDoubt::OnTradeRsponceNotify(CTradeResponse*)
{
    return 1;
}

void TradeRequestsInDoubt::noteReply(const TradeRoutingTables::Answered& answered, const CTradeReplyData& reply)
{
    if (CResponceHandle::hasError(reply))
        return;
    const int replyType = reply.GetReplyType();
    if (TradeReqType::isOrder(replyType)) {
        noteContract(replyText(reply, "htbh"));
        return;
    }
    if (replyType != TradeReqType::TodayOrders)
        return;
    noteListed(reply.GetTable(), answered.sequence);
    if (!isOwnQuery(answered))
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_firstWholeListing == 0)
            m_firstWholeListing = answered.sequence;
    }
    settle(reply.GetTable(), answered.sequence);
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
    Order order;
    {
        std::lock_guard lock(m_mutex);
        const auto late = std::find_if(m_orders.begin(), m_orders.end(), [&](const Order& inDoubt) {
            return inDoubt.contextId == contextId && TradeReqType::replyTypeOf(inDoubt.reqType) == reply->GetReplyType();
        });
        if (late == m_orders.end())
            return false;
        order = std::move(*late);
        m_orders.erase(late);
    }
    noteReply({nullptr, order.reqType, order.sequence}, *reply);
    if (const std::shared_ptr<TradeRequesterLink> requester = order.requester.lock())
        requester->deliver(&response);
    return true;
}

void TradeRequestsInDoubt::noteContract(const QString& contract)
{
    if (contract.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    m_owned.insert(contract);
}

void TradeRequestsInDoubt::noteListed(const CTradeDataTable& table, quint64 sequence)
{
    std::lock_guard lock(m_mutex);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString contract = CTradeDataTableNew::GetValueByWtId(table, row, TradeColumnId::ContractNumber);
        if (contract.isEmpty())
            continue;
        quint64& first = m_firstListed[contract];
        first = first == 0 ? sequence : std::min(first, sequence);
    }
}

void TradeRequestsInDoubt::settle(const CTradeDataTable& table, quint64 querySequence)
{
    for (const Verdict& verdict : judge(table, takeOrdersSentBefore(querySequence))) {
        if (const std::shared_ptr<TradeRequesterLink> requester = verdict.order.requester.lock())
            tell(*requester, verdict.order.reqType, verdict.failure, verdict.contract);
    }
}

std::vector<TradeRequestsInDoubt::Order> TradeRequestsInDoubt::takeOrdersSentBefore(quint64 sequence)
{
    std::lock_guard lock(m_mutex);
    const auto later = std::stable_partition(m_orders.begin(), m_orders.end(),
                                             [sequence](const Order& order) { return order.sequence < sequence; });
    std::vector<Order> due(std::make_move_iterator(m_orders.begin()), std::make_move_iterator(later));
    m_orders.erase(m_orders.begin(), later);
    return due;
}

std::vector<TradeRequestsInDoubt::Verdict> TradeRequestsInDoubt::judge(const CTradeDataTable& table, std::vector<Order> due)
{
    std::vector<std::vector<QString>> candidates;
    QHash<QString, int> claims;
    {
        std::lock_guard lock(m_mutex);
        for (const Order& order : due) {
            candidates.push_back(candidatesOf(table, order));
            for (const QString& contract : candidates.back())
                ++claims[contract];
        }
    }
    std::vector<Verdict> verdicts;
    for (std::size_t index = 0; index < due.size(); ++index) {
        const std::vector<QString>& rows = candidates[index];
        Verdict verdict{std::move(due[index]), QString(), QString()};
        if (rows.empty())
            verdict.failure = QString::fromUtf8(NotPlaced);
        else if (rows.size() == 1 && claims.value(rows.front()) == 1 && listedWholeBefore(verdict.order))
            verdict.contract = rows.front();
        else
            verdict.failure = QString::fromUtf8(CannotTell);
        noteContract(verdict.contract);
        verdicts.push_back(std::move(verdict));
    }
    return verdicts;
}

bool TradeRequestsInDoubt::listedWholeBefore(const Order& order) const
{
    std::lock_guard lock(m_mutex);
    return m_firstWholeListing != 0 && m_firstWholeListing < order.sequence;
}

std::vector<QString> TradeRequestsInDoubt::candidatesOf(const CTradeDataTable& table, const Order& order) const
{
    std::vector<QString> rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString contract = CTradeDataTableNew::GetValueByWtId(table, row, TradeColumnId::ContractNumber);
        const auto listed = m_firstListed.constFind(contract);
        if (contract.isEmpty() || m_owned.contains(contract) || (listed != m_firstListed.cend() && *listed < order.sequence))
            continue;
        if (rowIsOrder(table, row, order) && std::find(rows.begin(), rows.end(), contract) == rows.end())
            rows.push_back(contract);
    }
    return rows;
}

void TradeRequestsInDoubt::tell(TradeRequesterLink& requester, int replyType, const QString& failure,
                                const QString& contract)
{
    const pendrel::CTLRefPtr<CTradeReplyData> reply(new CTradeReplyData);
    reply->SetReplyType(static_cast<unsigned short>(replyType));
    if (!failure.isEmpty()) {
        reply->SetValue("errorcode", QByteArray::number(FailureCode).constData());
        reply->SetValue("errormsg", tools::NSString2CString(failure).constData());
    } else {
        reply->SetValue("htbh", tools::NSString2CString(contract).constData());
    }
    CTradeResponse response;
    response.SetTradeReplyPacket(reply);
    requester.deliver(&response);
}
