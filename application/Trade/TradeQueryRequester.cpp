/*
 * Builds the account query table's requests through an ActiveAccountSender and reads their replies
 * back into the window's table. The range set by setRange feeds the history query's dates and the
 * today and one-day decisions. A pending cancel type travels as the cancellable-orders query's
 * dataid. When read sees that dataid come back, it clears the pending type and returns it as
 * cancelTypeToRun, which the caller applies through ordersToCancel and then cancel for each order.
 * query resets the kept flag and records whether it ran in the background, and keepsForLogin uses
 * both on a failed reply.
 */
#include "Trade/TradeQueryRequester.h"

#include "Trade/CResponceHandle.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeFieldKey.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/UserInfoModel.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"

#include <utility>

using namespace Qt::StringLiterals;

const QString TradeQueryRequester::TodayTitle = u"今天"_s;
const QString TradeQueryRequester::HistoryDataId = u"H"_s;
const QString TradeQueryRequester::CancellableDataId = u"ptwt_kcwt"_s;
const QString TradeQueryRequester::CancelTypeAll = u"wt_canceltype_all"_s;
const QString TradeQueryRequester::CancelTypeBuy = u"wt_canceltype_buy"_s;
const QString TradeQueryRequester::CancelTypeSell = u"wt_canceltype_sell"_s;

namespace {

// The code a cancellable-orders query names: every order.
const QString EveryOrderCode = u"W"_s;
// Menu and command ids sent when new-share results go as a command.
const QString NewSharesMenu = u"1501"_s;
const QString NewSharesCommand = u"Query_IPO"_s;
// Decimal places set on every column of a listed reply.
constexpr int ReplyDecimals = 3;
// Sort order passed to Sort, giving newest rows first.
constexpr int Descending = 1;

// True for the all type, or for the buy or sell type when the side text contains that side's
// character; any other text selects nothing.
bool cancelTypeSelects(const QString& cancelType, const QString& side)
{
    return cancelType == TradeQueryRequester::CancelTypeAll ||
           (cancelType == TradeQueryRequester::CancelTypeBuy && side.contains(u"买"_s)) ||
           (cancelType == TradeQueryRequester::CancelTypeSell && side.contains(u"卖"_s));
}

} // namespace

TradeQueryRequester::TradeQueryRequester(TradeResponceDispatch& replyTo, qint64 instanceId, const UserManager* users,
                                         bool rangePickable)
    : m_sender(replyTo, instanceId, users)
    , m_rangePickable(rangePickable)
{
}

// ---- The range ----

void TradeQueryRequester::setRange(const QString& begin, const QString& end, const QString& title)
{
    m_beginDate = begin;
    m_endDate = end;
    // The title changes only when a date button exists; the dates are kept either way.
    if (m_rangePickable)
        m_title = title;
}

// Without a date button nobody can pick a range: such a window asks for today.
bool TradeQueryRequester::isTodayQuery(const QString& today, bool newShareOrders) const
{
    // A range whose begin and end both equal today counts as today's even under another title; an
    // empty begin never matches by dates.
    return !m_rangePickable || m_title == TodayTitle || newShareOrders ||
           (!tools::isNilOrEmpty(m_beginDate) && m_beginDate == m_endDate && m_beginDate == today);
}

QString TradeQueryRequester::dayOfQuery(const QString& today, bool newShareOrders) const
{
    if (isTodayQuery(today, newShareOrders))
        return today;
    // A range over several days has no single day, so the result is empty.
    return m_beginDate == m_endDate ? m_beginDate : QString();
}

bool TradeQueryRequester::refreshesAfterAccepted(qint64 acceptedType, qint64 queryType)
{
    // Buy or sell accepted refreshes a TodayDeals or TodayOrders query, either bank transfer
    // refreshes TransferRecords, and anything else refreshes nothing.
    const bool order = (acceptedType == TradeReqType::BuyOrder || acceptedType == TradeReqType::SellOrder) &&
                       (queryType == TradeReqType::TodayDeals || queryType == TradeReqType::TodayOrders);
    const bool transfer = (acceptedType == TradeReqType::BankToSecurities || acceptedType == TradeReqType::SecuritiesToBank) &&
                          queryType == TradeReqType::TransferRecords;
    return order || transfer;
}

// ---- Queries ----

bool TradeQueryRequester::query(const Query& query)
{
    // Recorded for keepsForLogin; a new query also drops any earlier kept flag.
    m_lastInBackground = query.inBackground;
    m_queryKept = false;
    // New-share results go as a Command request only when the window asks for it; the fill then
    // adds the menu and command ids.
    const bool byCommand = query.type == TradeReqType::NewShareResults && query.newSharesByCommand;
    return send(byCommand ? TradeReqType::Command : query.type, [&](TradeRequest& request, const UserInfoModel&) {
        // Cancellable-only takes precedence over the range: it sends the pending cancel type as
        // dataid when that is a valid type, else the plain cancellable id, and asks for every
        // code.
        if (query.cancellableOnly) {
            request.setRequestParamStr(TradeFieldKey::DataId,
                                       isCancelType(m_pendingCancelType) ? m_pendingCancelType : CancellableDataId);
            request.setRequestParamStr(TradeFieldKey::StockCode, EveryOrderCode);
        } else if (!query.today) {
            request.setRequestParamStr(TradeFieldKey::BeginDate, m_beginDate);
            request.setRequestParamStr(TradeFieldKey::EndDate, m_endDate);
            request.setRequestParamStr(TradeFieldKey::DataId, HistoryDataId);
        }
        if (byCommand) {
            request.setRequestParamStr(TradeFieldKey::MenuId, NewSharesMenu);
            request.setRequestParamStr(TradeFieldKey::Command, NewSharesCommand);
        }
        return true;
    });
}

bool TradeQueryRequester::takeKeptQuery()
{
    // Reads and clears in one step, so a kept query is reported at most once.
    return std::exchange(m_queryKept, false);
}

bool TradeQueryRequester::send(qint64 reqType, const ActiveAccountSender::Fill& fill)
{
    return m_sender.send(reqType, fill);
}

// ---- Cancelling ----

bool TradeQueryRequester::isCancelType(const QString& text)
{
    return text == CancelTypeAll || text == CancelTypeBuy || text == CancelTypeSell;
}

QList<TradeQueryRequester::OrderToCancel> TradeQueryRequester::ordersToCancel(const CTradeDataTableNew& table,
                                                                               const QString& cancelType)
{
    QList<OrderToCancel> orders;
    // Rows are walked in table order, so the result keeps the table's order.
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (cancelTypeSelects(cancelType, table.GetValueByWtId(row, TradeColumnId::SideText)))
            orders.append(orderAt(table, row));
    }
    return orders;
}

TradeQueryRequester::OrderToCancel TradeQueryRequester::orderAt(const CTradeDataTableNew& table, int row)
{
    // Fields are taken by column id rather than position, so the reply's column order does not
    // matter.
    return {table.GetValueByWtId(row, TradeColumnId::StockCode), table.GetValueByWtId(row, TradeColumnId::ContractNumber),
            table.GetValueByWtId(row, TradeColumnId::ShareholderAccount),
            table.GetValueByWtId(row, TradeColumnId::MarketName)};
}

bool TradeQueryRequester::cancel(const OrderToCancel& order)
{
    return send(TradeReqType::CancelOrder, [&](TradeRequest& request, const UserInfoModel& details) {
        // The row's market name becomes the account's market code, which fills both market keys.
        const QString marketCode = details.getSetCodeByScmc(order.marketName);
        request.setRequestParamStr(TradeFieldKey::StockCode, order.stockCode);
        request.setRequestParamStr(TradeFieldKey::SecurityCode, order.stockCode);
        // Both go to one place of the request's head, where the last one written stays: the
        // broker must read the contract number there.
        request.setRequestParamStr(TradeFieldKey::HolderAccount, order.shareholderAccount);
        request.setRequestParamStr(TradeFieldKey::ContractNumber, order.contractNumber);
        request.setRequestParamStr(TradeFieldKey::MarketCode, marketCode);
        request.setRequestParamStr(TradeFieldKey::MarketId, marketCode);
        return true;
    });
}

// ---- Replies ----

QString TradeQueryRequester::dataIdOf(const CTradeResponse& response)
{
    return CResponceHandle::requestField(CResponceHandle::requestOf(response), TradeFieldKey::DataId);
}

bool TradeQueryRequester::answeredByBroker(const CTradeResponse& response)
{
    return CResponceHandle::requestOf(response) != nullptr;
}

bool TradeQueryRequester::keepsForLogin(const CTradeReplyData& reply, bool brokerAnswered)
{
    // Kept only when the last query ran in the background, no broker answered, the reply is not a
    // cancel's, and it failed; a background refresh lost with the link is kept, a user's query is
    // not.
    const bool kept = m_lastInBackground && !brokerAnswered && reply.GetReplyType() != TradeReqType::CancelOrder &&
                      CResponceHandle::hasError(reply);
    // Sticky until the next query or takeKeptQuery, so a later good reply does not clear it.
    m_queryKept = m_queryKept || kept;
    return kept;
}

TradeQueryRequester::Reply TradeQueryRequester::read(const CTradeReplyData& reply, const QString& requestDataId,
                                                     CTradeDataTableNew& table)
{
    Reply read;
    const qint64 type = reply.GetReplyType();
    // Set before the error test, so a failed reply still says which query it answered.
    read.answersCancellable = type == TradeReqType::TodayOrders && requestDataId == CancellableDataId;
    if (CResponceHandle::hasError(reply)) {
        // A failure returns early with the error text and leaves the table unchanged.
        CResponceHandle::traceFailedReply(reply);
        read.failure = replyText(reply, TradeFieldKey::ReplyErrorMessage);
        return read;
    }
    // A cancel's good reply carries no list, so the table stays as it was.
    if (type == TradeReqType::CancelOrder)
        return read;
    // Rows are deleted before the copy so that none from the previous reply can remain.
    table.DeleteAllRows();
    table.CopyFrom(reply.GetTable());
    table.SetAllColumDecimal(ReplyDecimals);
    read.listed = true;
    // Only today's orders go on to sorting and cancel handling.
    if (type != TradeReqType::TodayOrders)
        return read;
    // History lists keep the broker's order; other lists are sorted by row time when that column
    // exists, since a negative index means it is absent.
    if (requestDataId != HistoryDataId) {
        const int newestFirst = table.GetColumnIndexById(TradeColumnId::RowTime);
        if (newestFirst >= 0)
            table.Sort(newestFirst, Descending);
    }
    // A reply to a pending cancel type's query clears that type, so it runs once, and hands it
    // back to run over the new list.
    if (isCancelType(requestDataId)) {
        m_pendingCancelType.clear();
        read.cancelTypeToRun = requestDataId;
    }
    return read;
}

void TradeQueryRequester::keepCodes(CTradeDataTableNew& table, const QString& codeList)
{
    // For example "-A-B" splits into A and B, skipping empty pieces; a row whose code is neither
    // is removed.
    const QStringList codes = codeList.split(u'-', Qt::SkipEmptyParts);
    // Rows go from last to first, so deleting one does not shift the rows still to visit.
    for (int row = table.GetRowCount() - 1; row >= 0; --row) {
        if (!codes.contains(table.GetValueByWtId(row, TradeColumnId::StockCode)))
            table.DeleteRow(row);
    }
}
