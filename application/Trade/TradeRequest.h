#pragma once

#include "Trade/TradeRequestTerms.h"

#include <QList>
#include <QPair>
#include <QString>

#include <initializer_list>
#include <memory>

class CTradeRequest;
class TradeRequesterLink;
class TradeAccount;
class TradeAccountList;
class TradeResponceDispatch;

// One trade request as the application builds it: the trade library's request, with the active
// account's fund account ("zjzh"), login account ("dlzh"), broker ("unique_id") and first market
// of its default currency ("scdm", "mkcode") filled in at creation, and what the dispatch needs
// to route the reply back: the requester's instance id, the requester (held weakly) and whether
// it wants the server's later pushes of the same request type.
//
// A requester builds it in this order: instance id, delegate, push wish, "req_type", the other
// fields; then hands it to the active account. Keys and texts are GB18030 C texts. The engine
// sends a copy, so the request may go once sent. Not thread-safe.
class TradeRequest
{
public:
    static constexpr const char* ReqTypeKey = "req_type";

    // The active account of accounts (null: the shared list).
    explicit TradeRequest(const TradeAccountList* accounts = nullptr);
    // That account's identity: the account the request is then handed to.
    explicit TradeRequest(const TradeAccount& account);
    ~TradeRequest();
    TradeRequest(const TradeRequest&) = delete;
    TradeRequest& operator=(const TradeRequest&) = delete;

    // A null key or value changes nothing.
    void setRequestParamStr(const char* key, const char* value);
    // The text's GB18030 bytes (tools::NSString2CString): a text empty by the trade side's rule
    // ("NULL" and "NUL" too) or one GB18030 cannot carry goes as "".
    void setRequestParamStr(const char* key, const QString& value);
    // The field takes the low 32 bits; "req_type" is kept whole as decimal text.
    void setRequestParamInteger(const char* key, qint64 value);
    // With that many decimals (fewer than 0: six).
    void setRequestParamDouble(const char* key, double value, int decimals);

    CTradeRequest* getTradeRequestPacket() { return m_pTradeRequestTemplate.get(); }
    // Every field as set, in order, as text (the packet keeps many of them in its binary head);
    // a field set again keeps its place and takes the new value.
    const QList<QPair<QString, QString>>& fields() const { return m_fields; }
    // The code, price and amount of an order, from whichever of their keys was set.
    TradeRequestTerms terms() const;
    // A query of past days: a range of dates, or the history's data id.
    bool asksPastDays() const;
    // The last "req_type" set as decimal text; a null text before.
    const QString& getReqTypeString() const { return m_strReqType; }
    const QString& strReqType() const { return m_strReqType; }
    void setStrReqType(const QString& reqType) { m_strReqType = reqType; }

    qint64 nsInsid() const { return m_nsInsid; }
    void setNsInsid(qint64 instanceId) { m_nsInsid = instanceId; }
    bool bNeedPush() const { return m_bNeedPush; }
    void setBNeedPush(bool needPush) { m_bNeedPush = needPush; }
    // An optional request passes the one whose answer the session awaits, and its silence does
    // not count the link as wedged.
    bool optional() const { return m_optional; }
    void setOptional(bool optional);
    // The requester, null once destroyed; on the requester's own thread only.
    TradeResponceDispatch* delegate() const;
    void setDelegate(TradeResponceDispatch* requester);
    // The weak reference the dispatch keeps.
    const std::weak_ptr<TradeRequesterLink>& delegateLink() const { return m_delegate; }

private:
    void fillAccount(const TradeAccount& account);
    void recordField(const char* key, const QString& value);
    QString firstField(std::initializer_list<const char*> keys) const;

    std::unique_ptr<CTradeRequest> m_pTradeRequestTemplate;
    bool m_bNeedPush = false;
    bool m_optional = false;
    qint64 m_nsInsid = 0;
    std::weak_ptr<TradeRequesterLink> m_delegate;
    QString m_strReqType;
    QList<QPair<QString, QString>> m_fields;
};
