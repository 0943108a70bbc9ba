/*
 * Keeps the new-share list in the table data source, keyed by code across several dictionaries,
 * and drives the requests around it. fillList reads the broker table, else the calendar.
 * queryMaximums then sends one stock query per listed code, and read routes each reply, with
 * readMaximum writing the maximum and type flags back into the list. batchOfTicked turns the
 * ticked codes into orders through the active account's details, and subscribe sends each order.
 * The list dictionaries are the state all of these share, so refilling the list between a query
 * and its reply changes what that reply may update.
 */
#include "Trade/NewShareBatchRequester.h"

#include "Public/LeadingNumbers.h"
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

using namespace Qt::StringLiterals;

const QString NewShareBatchRequester::ListCommand = u"cx_xginfo"_s;

namespace {

// The amount a maximum query names.
constexpr int MaximumQueryAmount = 5;

// Reads the column of that caption from row 0 of the reply's table, so only the first row of a
// reply counts.
QString firstRowText(const CTradeReplyData& reply, const char* caption)
{
    return CTradeDataTableNew::GetValueByCaption(reply.GetTable(), 0, caption);
}

} // namespace

NewShareBatchRequester::NewShareBatchRequester(TradeResponceDispatch& replyTo, qint64 instanceId,
                                               const UserManager* users)
    : m_sender(replyTo, instanceId, users)
    , m_listTable(std::make_unique<CTradeDataTableNew>())
{
}

NewShareBatchRequester::~NewShareBatchRequester() = default;

// ---- The list ----

bool NewShareBatchRequester::fillList(const QVariantList& calendar)
{
    // The calendar is read only when the broker table has no rows, and ticking runs whatever the
    // source, even when nothing was listed.
    const bool listed = fillFromListTable() || fillFromCalendar(calendar);
    m_list.tickAllCodes();
    return listed;
}

void NewShareBatchRequester::clearList()
{
    // The broker table is emptied too, so the next fillList falls back to the calendar until a new
    // table is copied in.
    if (m_listTable->GetRowCount() > 0)
        m_listTable->DeleteAllRows();
    m_list.resetData();
}

bool NewShareBatchRequester::fillFromListTable()
{
    CTradeDataTableNew& table = *m_listTable;
    if (table.GetRowCount() == 0)
        return false;
    table.SetColumDecimal(TradeColumnId::NewShareMaximum, 0);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString code = table.GetValueByWtId(row, TradeColumnId::StockCode);
        // The maximum is set only for rows that listShare accepted, so a duplicate row cannot
        // overwrite the first row's maximum.
        if (!listShare(code, table.GetValueByWtId(row, TradeColumnId::StockName),
                       table.GetValueByWtId(row, TradeColumnId::IssuePrice),
                       table.GetValueByWtId(row, TradeColumnId::NewShareMarketName)))
            continue;
        // The maximum is stored as an integer text, and setMaximum also makes it the amount to
        // subscribe.
        const qint64 maximum = leadingInteger(table.GetValueByWtId(row, TradeColumnId::NewShareMaximum));
        setMaximum(code, QString::number(maximum));
    }
    return true;
}

bool NewShareBatchRequester::fillFromCalendar(const QVariantList& entries)
{
    if (entries.isEmpty())
        return false;
    for (const QVariant& entry : entries) {
        // An entry that is not a map gives an empty map and so an empty code, which listShare
        // skips.
        const QVariantMap share = entry.toMap();
        listShare(share.value(u"SGCODE"_s).toString(), share.value(u"STOCKNAME"_s).toString(),
                  share.value(u"YCFXJG"_s).toString(), share.value(u"SSDD"_s).toString());
    }
    return true;
}

// A code listed twice would be ordered twice: the second row is left out.
bool NewShareBatchRequester::listShare(const QString& code, const QString& name, const QString& price,
                                       const QString& market)
{
    if (tools::isNilOrEmpty(code) || isListed(code))
        return false;
    // The code list keeps the order of arrival, and batchOfTicked passes each code's position in
    // it to the amount rule; the four dictionaries are keyed by code.
    m_list.stockCodeAry().append(code);
    m_list.priceDic().insert(code, price);
    m_list.stockNameDic().insert(code, name);
    m_list.setCodeNameDic().insert(code, market);
    return true;
}

// Every listed code has a name entry: a lookup, where a search of the list would make a long
// broker list cost its square.
bool NewShareBatchRequester::isListed(const QString& code) const
{
    return m_list.stockNameDic().contains(code);
}

// The amount to subscribe starts as the maximum.
void NewShareBatchRequester::setMaximum(const QString& code, const QString& maximum)
{
    // A later maximum reply calls this again and overwrites the amount as well, including one
    // changed since.
    m_list.maxAmountDic().insert(code, maximum);
    m_list.amountDic().insert(code, maximum);
}

// ---- Requests ----

void NewShareBatchRequester::queryMaximums()
{
    // Sends for every code in list order without waiting; replies come back through read and are
    // matched by the code they carry, not by their order.
    for (const QString& code : m_list.stockCodeAry())
        queryMaximum(code, m_list.priceDic().value(code));
}

bool NewShareBatchRequester::queryMaximum(const QString& code, const QString& price)
{
    return send(TradeReqType::StockQuery, [&](TradeRequest& request, const UserInfoModel&) {
        request.setRequestParamStr(TradeFieldKey::StockCode, code);
        request.setRequestParamStr(TradeFieldKey::Price, price);
        request.setRequestParamStr(TradeFieldKey::OrderPrice, price);
        // The issue price goes into both price fields with a fixed amount, and the maximum comes
        // back in the reply's CanBuy column.
        request.setRequestParamInteger(TradeFieldKey::Amount, MaximumQueryAmount);
        return true;
    });
}

bool NewShareBatchRequester::subscribe(const JYShenGouParamModel& order)
{
    // Code, market, amount and price each go under both of their field keys, using the order's own
    // request type, which orderFor sets to a buy order.
    return send(order.nReqType(), [&](TradeRequest& request, const UserInfoModel&) {
        request.setRequestParamStr(TradeFieldKey::StockCode, order.strStockCode());
        request.setRequestParamStr(TradeFieldKey::SecurityCode, order.strStockCode());
        request.setRequestParamStr(TradeFieldKey::MarketCode, order.strSetCode());
        request.setRequestParamStr(TradeFieldKey::MarketId, order.strSetCode());
        request.setRequestParamStr(TradeFieldKey::Amount, order.strAmount());
        request.setRequestParamStr(TradeFieldKey::OrderAmount, order.strAmount());
        request.setRequestParamStr(TradeFieldKey::Price, order.strPrice());
        request.setRequestParamStr(TradeFieldKey::OrderPrice, order.strPrice());
        request.setRequestParamStr(TradeFieldKey::HolderAccount, order.strGdzh());
        return true;
    });
}

bool NewShareBatchRequester::send(qint64 reqType, const ActiveAccountSender::Fill& fill)
{
    return m_sender.send(reqType, fill);
}

// ---- Replies ----

NewShareBatchRequester::Reply NewShareBatchRequester::read(const CTradeReplyData& reply)
{
    // Errors are checked before the type, so a failed maximum query or order comes back as Failure
    // with the broker's message and listComplete false.
    if (CResponceHandle::hasError(reply)) {
        CResponceHandle::traceFailedReply(reply);
        return {Reply::Kind::Failure, replyText(reply, TradeFieldKey::ReplyErrorMessage), false};
    }
    if (reply.GetReplyType() == TradeReqType::StockQuery)
        return readMaximum(reply);
    if (reply.GetReplyType() == TradeReqType::BuyOrder)
        return {Reply::Kind::Order, replyText(reply, TradeFieldKey::ContractNumber), false};
    // Any other reply type gives Kind::Other with an empty text.
    return {};
}

// A code no longer listed (the list was read again meanwhile) is left alone.
NewShareBatchRequester::Reply NewShareBatchRequester::readMaximum(const CTradeReplyData& reply)
{
    Reply read{Reply::Kind::Maximum, QString(), false};
    // A push ("1" in the push field) is reported as a maximum, but it updates nothing and leaves
    // listComplete false.
    if (replyText(reply, TradeFieldKey::ReplyPush) == u"1"_s)
        return read;
    const QString code = firstRowText(reply, TradeFieldKey::StockCode);
    if (!tools::isNilOrEmpty(code) && isListed(code)) {
        const QString canBuy = firstRowText(reply, TradeFieldKey::CanBuy);
        // An empty CanBuy keeps the maximum already listed; either text goes through
        // unsignedAmountOf before it is stored as both the maximum and the amount.
        const QString amount = tools::isNilOrEmpty(canBuy) ? m_list.maxAmountDic().value(code) : canBuy;
        setMaximum(code, JYShenGouParamModel::unsignedAmountOf(amount));
        const QString flags = firstRowText(reply, TradeFieldKey::SecurityTypeFlags);
        if (!flags.isEmpty())
            m_list.setTypeDic().insert(code, flags);
    }
    const qsizetype listed = m_list.stockCodeAry().size();
    // Either dictionary reaching the list's size counts. A list read from the broker table already
    // has every maximum set by fillFromListTable, so it is complete at its first maximum reply; a
    // calendar list becomes complete only once replies have covered every code.
    read.listComplete = m_list.maxAmountDic().size() == listed || m_list.setTypeDic().size() == listed;
    return read;
}

// ---- The batch ----

NewShareBatchRequester::Batch NewShareBatchRequester::batchOfTicked()
{
    Batch batch;
    for (const QString& code : m_list.tickedCodes()) {
        // The rule's result replaces the stored amount before the check, so the list keeps the
        // adjusted amount even when the batch stops.
        const QString amount = m_list.amountByRule(m_list.amountDic().value(code), m_list.stockCodeAry().indexOf(code));
        m_list.amountDic().insert(code, amount);
        // The first ticked code without a usable amount, empty or zero, stops the loop, and the
        // orders gathered so far are returned with amountMissing set.
        if (tools::isNilOrEmpty(amount) || tools::isZero(amount.toDouble())) {
            batch.amountMissing = true;
            return batch;
        }
        JYShenGouParamModel order;
        bool resolved = false;
        // The account details are read through the sender; a code whose market cannot be resolved
        // is skipped, not reported.
        m_sender.read([&](const UserInfoModel& details) { resolved = orderFor(code, amount, details, order); });
        if (resolved)
            batch.orders.append(order);
    }
    return batch;
}

// The market comes from the share's type flags, else from its market name.
bool NewShareBatchRequester::orderFor(const QString& code, const QString& amount, const UserInfoModel& details,
                                      JYShenGouParamModel& order) const
{
    const QString flags = m_list.setTypeDic().value(code);
    const QString market = m_list.setCodeNameDic().value(code);
    if (tools::isNilOrEmpty(flags) && tools::isNilOrEmpty(market))
        return false;
    const QString setCode = !tools::isNilOrEmpty(flags)
                                ? details.getSetCodeByStockCode(code, quint8(tools::getStringHex(flags) & 0xFF))
                                : details.getSetCodeByScmc(market);
    if (tools::isNilOrEmpty(setCode))
        return false;
    order.setStrStockCode(code);
    order.setStrStockName(m_list.stockNameDic().value(code));
    order.setStrPrice(m_list.priceDic().value(code));
    order.setStrAmount(amount);
    order.setStrSetCode(setCode);
    // The holder account is not checked: whatever getGdzhBySetCode returns goes into the order.
    order.setStrGdzh(details.getGdzhBySetCode(setCode));
    order.setNReqType(TradeReqType::BuyOrder);
    return true;
}
