/*
 * The static functions turn codes, amounts and reply tables into plain values. Every request goes
 * through send, which looks up the active account each time. Queries and transfers build a
 * TradeRequest stamped with the current instance id and the dispatch, while a funds refresh goes
 * to the account's cache. The caller fills the bank lines from a BankList reply, and they then
 * turn a display name back into its codes.
 */
#include "Trade/BankTransferRequester.h"

#include "Public/LeadingNumbers.h"
#include "Trade/CResponceHandle.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/CacheDataObject.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeFieldKey.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/UserInfoModel.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"

#include "trade_client/CTradeReplyData.h"
#include "Platform/InjectedOrShared.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
namespace Key = TradeFieldKey;

BankTransferRequester::BankTransferRequester(TradeResponceDispatch& replyTo, std::function<qint64()> instanceId,
                                             const UserManager* users)
    : m_replyTo(replyTo)
    , m_instanceId(std::move(instanceId))
    , m_users(users)
{
}

QString BankTransferRequester::currencyName(const QString& currencyCode)
{
    // The value is the code's leading integer as leadingInteger reads it; only the exact string
    // "R" skips that and counts as 0.
    const qint64 value = currencyCode == u"R"_s ? 0 : leadingInteger(currencyCode);
    switch (value) {
    case 0:
        return u"人民币"_s;
    case 1:
        return u"港币"_s;
    case 2:
        return u"美元"_s;
    default:
        return QString();
    }
}

bool BankTransferRequester::isTransferAmount(const QString& amount)
{
    // The pattern is static, so it is compiled once. It admits "0" and "0.00", which the positive
    // check then refuses. For example, "12.5" passes, but "12.", "1.234", a sign or spaces do not.
    static const QRegularExpression form(u"^[0-9]+(\\.[0-9]{1,2})?$"_s);
    return form.match(amount).hasMatch() && amount.toDouble() > 0;
}

int BankTransferRequester::requestTypeOf(Direction direction)
{
    return direction == Direction::BankToSecurities ? TradeReqType::BankToSecurities : TradeReqType::SecuritiesToBank;
}

BankTransferRequester::BankLines BankTransferRequester::bankLinesOf(const CTradeDataTable& table)
{
    BankLines lines;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString name = CTradeDataTableNew::GetValueByWtId(table, row, TradeColumnId::BankName);
        const QString currency = CTradeDataTableNew::GetValueByWtId(table, row, TradeColumnId::CurrencyCode);
        // The display name joins the bank and its currency name and is the key of every map. Two
        // rows with the same display name both stay in the list, but the later row's codes replace
        // the earlier one's in the maps.
        const QString line = u"%1(%2)"_s.arg(name, currencyName(currency));
        lines.allBankArray.append(line);
        lines.allCurrencyDic.insert(line, currency);
        lines.dicBankName2Code.insert(line, CTradeDataTableNew::GetValueByWtId(table, row, TradeColumnId::BankCode));
        lines.dicBankName2BankAcc.insert(line,
                                         CTradeDataTableNew::GetValueByWtId(table, row, TradeColumnId::BankAccount));
    }
    return lines;
}

BankTransferRequester::Reply BankTransferRequester::readReply(const CTradeReplyData& reply)
{
    // An error is checked before the type, so a failed transfer or bank list reads as Refused with
    // the broker's message.
    if (CResponceHandle::hasError(reply)) {
        CResponceHandle::traceFailedReply(reply);
        return {Reply::Kind::Refused, reply.GetReplyType(), replyText(reply, Key::ReplyErrorMessage), {}};
    }
    const int type = reply.GetReplyType();
    if (type == TradeReqType::BankToSecurities || type == TradeReqType::SecuritiesToBank)
        return {Reply::Kind::Transferred, type, replyText(reply, Key::ContractNumber), {}};
    if (type == TradeReqType::BankList)
        return {Reply::Kind::BankList, type, QString(), bankLinesOf(reply.GetTable())};
    // Any other type, the funds' reply included, reads as Other with no message.
    return {Reply::Kind::Other, type, QString(), {}};
}

QString BankTransferRequester::currencyNameOfLine(const QString& displayName) const
{
    return currencyName(m_bankLines.allCurrencyDic.value(displayName));
}

BankTransferRequester::Transfer BankTransferRequester::transferOf(Direction direction, const QString& displayName,
                                                                  const QString& amount, const QString& fundPassword,
                                                                  const QString& bankPassword) const
{
    return {direction,
            m_bankLines.dicBankName2Code.value(displayName),
            m_bankLines.allCurrencyDic.value(displayName),
            m_bankLines.dicBankName2BankAcc.value(displayName),
            amount.trimmed(),
            fundPassword,
            bankPassword};
}

void BankTransferRequester::requestBanksAndFunds()
{
    // These are two separate sends, and each looks up the account again; without an active account
    // both are dropped silently.
    sendType(TradeReqType::BankList);
    sendType(TradeReqType::Funds);
}

void BankTransferRequester::sendType(int reqType)
{
    send(Ask::Query, [reqType](TradeRequest& request, const QString&) {
        request.setRequestParamInteger(Key::ReqType, reqType);
    });
}

// Each code, the amount and the bank password go under the head's key and the line's key.
void BankTransferRequester::sendTransfer(const Transfer& transfer)
{
    // The lambda captures transfer by reference, which holds because send calls fill before it
    // returns.
    send(Ask::Transfer, [&transfer](TradeRequest& request, const QString& tradePassword) {
        request.setRequestParamInteger(Key::ReqType, requestTypeOf(transfer.direction));
        request.setRequestParamStr(Key::MarketCode, transfer.currencyCode);
        request.setRequestParamStr(Key::CurrencyCode, transfer.currencyCode);
        request.setRequestParamStr(Key::StockCode, transfer.bankCode);
        request.setRequestParamStr(Key::BankCode, transfer.bankCode);
        request.setRequestParamStr(Key::BankAccount, transfer.bankAccount);
        request.setRequestParamStr(Key::BankTransferAmount, transfer.amount);
        request.setRequestParamStr(Key::TransferAmount, transfer.amount);
        request.setRequestParamStr(Key::BankTransferPassword, transfer.bankPassword);
        request.setRequestParamStr(Key::BankPassword, transfer.bankPassword);
        // The broker reads the marker as "no fund password".
        if (transfer.fundPassword.isEmpty())
            request.setRequestParamStr(Key::Password, Key::EmptyPassword);
        else
            request.setRequestParamStr(Key::Password, transfer.fundPassword);
        // The fund password also goes under its own key exactly as given, empty included; only the
        // Password key gets the marker.
        request.setRequestParamStr(Key::FundPassword, transfer.fundPassword);
        request.setRequestParamStr(Key::TradePassword, tradePassword);
    });
}

void BankTransferRequester::refreshFunds()
{
    send(Ask::RefreshFunds);
}

void BankTransferRequester::send(Ask ask, const Fill& fill)
{
    const UserManager& users = injectedOrShared(m_users, &UserManager::shareInstance);
    const std::shared_ptr<UserModel> account = users.getActiveUser();
    if (!account)
        return;
    // The funds refresh builds no request, so its fill may be null. Every other ask needs a fill,
    // because fill is called unconditionally below.
    if (ask == Ask::RefreshFunds) {
        account->getCacheDataObject().requestZijin();
        return;
    }
    QString tradePassword;
    // Only a transfer reads the trade password, under the details lock that ends with this block;
    // queries pass an empty one.
    if (ask == Ask::Transfer) {
        const auto details = account->lockUserInfo();
        tradePassword = account->getUserInfo().strJymm();
    }
    TradeRequest request(&users);
    // The instance id is asked for at each send, so each request carries the id that is current
    // when it is sent.
    request.setNsInsid(m_instanceId());
    request.setDelegate(&m_replyTo);
    fill(request, tradePassword);
    account->sendRequest(&request);
}
