/*
 * Builds one trade request around a CTradeRequest packet. Each setter writes the packet and also
 * records the field as text in m_fields. terms() and asksPastDays() read those recorded texts, not
 * the packet. Both the string and the integer setter catch "req_type", so m_strReqType follows
 * whichever was set last. The delegate is reached through the requester's link, held weakly, so a
 * request that outlives its requester yields null.
 */
#include "Trade/TradeRequest.h"

#include "Platform/InjectedOrShared.h"
#include "Trade/TradeAccount.h"
#include "Trade/TradeAccountList.h"
#include "Trade/TradeFieldKey.h"
#include "Trade/TradeRequesterLink.h"
#include "Trade/TradeResponceDispatch.h"
#include "Trade/UserInfoModel.h"
#include "Trade/tools.h"

#include "trade_client/CTradeRequest.h"

#include <cstring>

TradeRequest::TradeRequest(const TradeAccountList* accounts)
    : m_pTradeRequestTemplate(std::make_unique<CTradeRequest>())
{
    // accounts when given, else TradeAccountList::shared; with no active account the request goes
    // without identity fields.
    const std::shared_ptr<TradeAccount> account = injectedOrShared(accounts, &TradeAccountList::shared).activeAccount();
    if (account)
        fillAccount(*account);
}

TradeRequest::TradeRequest(const TradeAccount& account)
    : m_pTradeRequestTemplate(std::make_unique<CTradeRequest>())
{
    fillAccount(account);
}

TradeRequest::~TradeRequest() = default;

void TradeRequest::fillAccount(const TradeAccount& account)
{
    // Kept until return, so every field below is read while the account's user-info lock is held.
    const auto details = account.lockUserInfo();
    const UserInfoModel& info = account.getUserInfo();
    setRequestParamStr("zjzh", info.strZjzh());
    setRequestParamStr("dlzh", info.strLoginAccount());
    setRequestParamStr("unique_id", info.strUniqueQsid());
    const QStringList defaultCurrencyMarkets = info.getMaketCodeOfDefHblx();
    // With no market of the default currency, "scdm" and "mkcode" stay unset, but the three
    // identity fields are already in place.
    if (defaultCurrencyMarkets.isEmpty())
        return;
    setRequestParamStr("scdm", defaultCurrencyMarkets.first());
    setRequestParamStr("mkcode", defaultCurrencyMarkets.first());
}

void TradeRequest::setRequestParamStr(const char* key, const char* value)
{
    if (!key || !value)
        return;
    // Compared by content, so any "req_type" text matches, not only the ReqTypeKey pointer.
    if (std::strcmp(key, ReqTypeKey) == 0)
        m_strReqType = tools::CString2NSstring(value);
    m_pTradeRequestTemplate->GetTradePacket()->SetValue(key, value);
    recordField(key, tools::CString2NSstring(value));
}

void TradeRequest::setRequestParamStr(const char* key, const QString& value)
{
    setRequestParamStr(key, tools::NSString2CString(value).constData());
}

void TradeRequest::setRequestParamInteger(const char* key, qint64 value)
{
    if (!key)
        return;
    // Only the low 32 bits are kept and read as int: 0x100000005 becomes 5 and 0xFFFFFFFF becomes
    // -1. fields() records the same truncated number, except for "req_type".
    const int field = static_cast<int>(static_cast<quint32>(value));
    const bool isReqType = std::strcmp(key, ReqTypeKey) == 0;
    if (isReqType)
        m_strReqType = QString::number(value);
    m_pTradeRequestTemplate->GetTradePacket()->SetValue(key, field);
    recordField(key, isReqType ? m_strReqType : QString::number(field));
}

void TradeRequest::setRequestParamDouble(const char* key, double value, int decimals)
{
    if (!key)
        return;
    m_pTradeRequestTemplate->GetTradePacket()->SetValue(key, value, decimals);
    // For example 1.5 with decimals -1 is recorded as "1.500000".
    recordField(key, QString::number(value, 'f', decimals < 0 ? 6 : decimals));
}

void TradeRequest::recordField(const char* key, const QString& value)
{
    const QString name = tools::CString2NSstring(key);
    // A linear search, so a key set again keeps its first position.
    for (QPair<QString, QString>& field : m_fields) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    m_fields.append({name, value});
}

TradeRequestTerms TradeRequest::terms() const
{
    return {firstField({"stockcode", "zqdm"}), firstField({"price", "wtjg"}), firstField({"amount", "wtsl"})};
}

bool TradeRequest::asksPastDays() const
{
    static const QString HistoryDataId = QStringLiteral("H");
    return !firstField({"qsrq", "jzrq"}).isEmpty() || firstField({TradeFieldKey::DataId}) == HistoryDataId;
}

// Keys are tried in the order given, and empty values are skipped: "stockcode" set to "" falls
// back to "zqdm".
QString TradeRequest::firstField(std::initializer_list<const char*> keys) const
{
    for (const char* key : keys) {
        for (const auto& [name, value] : m_fields) {
            if (name == QLatin1String(key) && !value.isEmpty())
                return value;
        }
    }
    return QString();
}

TradeResponceDispatch* TradeRequest::delegate() const
{
    // Null once the link object is gone; the link itself answers null once it is cut.
    const std::shared_ptr<TradeRequesterLink> link = m_delegate.lock();
    return link ? link->requester() : nullptr;
}

void TradeRequest::setDelegate(TradeResponceDispatch* requester)
{
    m_delegate = requester ? requester->requesterLink() : std::weak_ptr<TradeRequesterLink>();
}

void TradeRequest::setOptional(bool optional)
{
    m_optional = optional;
    // false clears every trade option, not only this one.
    m_pTradeRequestTemplate->SetTradeOptions(optional ? CTradeRequest::OPTION_SEND_WHILE_AWAITING : 0);
}
