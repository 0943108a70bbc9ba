#include "Trade/TradeRequestsInDoubt.h"

#include "Trade/CTradeDataTableNew.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeRequesterLink.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <cmath>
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

void TradeRequestsInDoubt::noteContract(const QString& contract)
{
    if (contract.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    m_confirmed.insert(contract);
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

std::vector<TradeRequestsInDoubt::Order> TradeRequestsInDoubt::takeOrders()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_orders, {});
}

int TradeRequestsInDoubt::OnTradeRsponceNotify(CTradeResponse* response)
{
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    // A push of the day's orders, or a failed query: the orders stay in doubt until the next one.
    if (reply == nullptr || reply->GetValueRef("errorcode") != nullptr || reply->GetValueRef("push_reply") != nullptr)
        return 1;
    QSet<QString> taken;
    {
        std::lock_guard lock(m_mutex);
        taken = m_confirmed;
    }
    const CTradeDataTable& table = reply->GetTable();
    for (const Order& order : takeOrders()) {
        QString contract;
        for (int row = 0; row < table.GetRowCount() && contract.isEmpty(); ++row) {
            const QString rowContract = CTradeDataTableNew::GetValueByWtId(table, row, TradeColumnId::ContractNumber);
            if (!taken.contains(rowContract) && rowIsOrder(table, row, order))
                contract = rowContract;
        }
        taken.insert(contract);
        const std::shared_ptr<TradeRequesterLink> requester = order.requester.lock();
        if (!requester)
            continue;
        if (contract.isEmpty())
            tell(*requester, order.reqType, QString::fromUtf8(NotPlaced));
        else
            tell(*requester, order.reqType, QString(), contract);
    }
    taken.remove(QString());
    std::lock_guard lock(m_mutex);
    m_confirmed.unite(taken);
    return 1;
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
