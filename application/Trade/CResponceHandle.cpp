/*
 * OnRspNotify sorts each engine callback by the high half of its event key. Trade-module pushes go
 * to handleUnsolicited, session events go to handleSessionEvent, and everything else is treated as
 * an answer in handleReply. Pushes then split into login phases, deal pushes and subscribed
 * pushes, while answers split into cache tables and requester replies. Link failures go to the
 * owning session first, and the failure notice is posted from the callback the session runs
 * afterwards. The static helpers are shared with the account cache, which reads errors and request
 * fields the same way.
 */
#include "Trade/CResponceHandle.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
#include "Trade/commumodule.h"
#include "Trade/tools.h"

#include "debug/TLDebug.h"
#include "trade_client/CTradeModuleInterface.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequest.h"
#include "trade_client/CTradeRequestData.h"
#include "trade_client/CTradeResponse.h"

#include <QVariantMap>

namespace {

// Keeps only the event class. For example, ConnectFailed 0x40011 masks to 0x40000, which is
// SessionEvents, so all five link constants below reach handleSessionEvent.
constexpr unsigned int EventClassMask = 0xFFFF0000;

constexpr unsigned int SessionConnected = 0x40009;
constexpr unsigned int ConnectFailed = 0x40011;
constexpr unsigned int ConnectionRefused = 0x40012;
constexpr unsigned int Disconnected = 0x40013;
constexpr unsigned int LinkError = 0x40016;

const char* const DealPushCommand = "gp_push_chengjiao";

// The "cmd" of a 0x900 reply's "l_data"; nothing when it has none or the text does not split.
using Splitter = std::optional<tools::KeyValues> (*)(const QString&, const QString&, const QString&);
// The reply's l_data holds key=value lines. Pushes are split with splitString and answers with
// splitString2, chosen by the caller.
std::optional<QString> commandOf(const CTradeReplyData& reply, Splitter split)
{
    const char* data = reply.GetValueRef("l_data");
    if (!data)
        return std::nullopt;
    const std::optional<tools::KeyValues> pairs = split(tools::CString2NSstring(data), QStringLiteral("\n"),
                                                        QStringLiteral("="));
    if (!pairs)
        return std::nullopt;
    return pairs->value(QStringLiteral("cmd"));
}

// These replies go to saveDataBlock only, never to a requester through responseBlock.
bool isCacheReply(unsigned short replyType)
{
    return replyType == TradeReqType::Funds || replyType == TradeReqType::Holdings
           || replyType == TradeReqType::TodayDeals;
}

} // namespace

int CResponceHandle::OnRspNotify(CQLBaseResponse& response)
{
    switch (response.m_dwEventKey & EventClassMask) {
    case CTradeModuleInterface::EVENT_TRADE:
        // A trade-class event that is not a CTradeResponse has no reply packet and is dropped.
        if (auto* trade = dynamic_cast<CTradeResponse*>(&response))
            return handleUnsolicited(*trade);
        return 0;
    case SessionEvents:
        return handleSessionEvent(response);
    default:
        return handleReply(response);
    }
}

int CResponceHandle::handleUnsolicited(CTradeResponse& response)
{
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response.GetTradeReplyPacket();
    if (reply == nullptr)
        return 0;
    const unsigned short replyType = reply->GetReplyType();
    // Login phases are checked first, so a failed phase is reported instead of being silently
    // dropped by the hasError test below.
    if (TradeReqType::isLoginPhase(replyType))
        return handleLoginPhase(response, *reply);
    if (replyType == TradeReqType::Command) {
        // Of the unsolicited commands, only the deal push is forwarded to the account. Any other
        // command, or one whose l_data does not split, is dropped.
        if (commandOf(*reply, &tools::splitString) == QLatin1String(DealPushCommand))
            defHandleBlock(response);
        return 0;
    }
    // A failed push is dropped with no trace and no notice.
    if (hasError(*reply))
        return 0;
    // A receiver tells a push from the answer to its own request by this mark.
    reply->SetValue("push_reply", "1");
    pushBlock(replyType, response);
    return 0;
}

int CResponceHandle::handleLoginPhase(CTradeResponse& response, const CTradeReplyData& reply)
{
    const unsigned short replyType = reply.GetReplyType();
    if (hasError(reply)) {
        // A refusal of a link a reconnect replaced fails nothing the user still waits on.
        if (commuModule && !commuModule->loginPhaseFailed(replyNumber(reply, LinkSerialKey)))
            return 0;
        // Posted with the handler's own centre and simulated flag; the session then shows its
        // stored yyb notice.
        reportFailedLoginPhase(reply, notificationCenter, isMoniUser);
        if (commuModule)
            commuModule->showYybNotice();
        return 0;
    }
    if (replyType == TradeReqType::TradePasswordLogin)
        pendrel::TLTrace("reply_type:%x success gdxm=%s sessionid=%d\r\n", replyType, reply.GetValue("gdxm").c_str(),
                         static_cast<int>(response.m_dwSessionID));
    // The Login reply itself is not forwarded. Every other successful phase, including the traced
    // password login, goes to defHandleBlock.
    if (replyType != TradeReqType::Login)
        defHandleBlock(response);
    return 0;
}

int CResponceHandle::handleSessionEvent(const CQLBaseResponse& event)
{
    // Read once before the switch; the failure events pass it on as the text the user sees.
    const QString retstring = replyText(event, "retstring");
    switch (event.m_dwEventKey) {
    case SessionConnected:
        if (commuModule) {
            const QString notice = replyText(event, "yybnotice");
            // An empty or missing notice leaves the one stored earlier in place.
            if (!tools::isNilOrEmpty(notice))
                commuModule->setYybNotice(notice);
        }
        return 0;
    case ConnectFailed:
    case ConnectionRefused:
    case LinkError:
    case Disconnected:
        linkFailed(event.m_dwEventKey, retstring, replyNumber(event, LinkSerialKey));
        return -1;
    default:
        return 0;
    }
}

// The engine calls under its session's lock. Whatever awaited a reply on the link is answered
// before anyone hears of the failure, and both wait until the call has returned: answering them
// waits for the sends in flight, which may wait for that lock, and calls the engine again.
void CResponceHandle::linkFailed(unsigned int eventKey, const QString& retstring, quint64 link)
{
    const QString reason = tools::isNilOrEmpty(retstring) ? QStringLiteral("连接服务器失败!") : retstring;
    // Disconnected reports retstring as it is, even when empty, while the other failures fall back
    // to the default message. The session always receives the defaulted reason.
    const QString failure = eventKey == Disconnected ? retstring : reason;
    // With no session, nothing waits on the link, so the failure is posted at once, still inside
    // the engine call.
    if (!commuModule) {
        postLoginFail(failure);
        return;
    }
    // The failure text is captured by value, because the callback runs only after the engine call
    // has returned.
    commuModule->linkLostAfterEngineCall(reason, link, [this, failure] {
        postLoginFail(failure);
        commuModule->showYybNotice();
    });
}

int CResponceHandle::handleReply(CQLBaseResponse& response)
{
    auto* trade = dynamic_cast<CTradeResponse*>(&response);
    if (!trade)
        return 0;
    const pendrel::CTLRefPtr<CTradeReplyData> reply = trade->GetTradeReplyPacket();
    if (reply == nullptr)
        return 0;
    const unsigned short replyType = reply->GetReplyType();
    // Funds, holdings and today's deals go to the cache alone; their requester is not answered
    // through responseBlock.
    if (isCacheReply(replyType)) {
        saveDataBlock(*trade);
        return 0;
    }
    // A new-shares command answer is cached the same way; other command answers fall through to
    // their requester.
    if (replyType == TradeReqType::Command
        && commandOf(*reply, &tools::splitString2) == QLatin1String(TradeReqType::NewSharesCommand)) {
        saveDataBlock(*trade);
        return 0;
    }
    // The reply's context id pairs the answer with the request that sent it.
    responseBlock(reply->GetContextId(), *trade);
    return 0;
}

const CTradeRequestData* CResponceHandle::requestOf(const CTradeResponse& response)
{
    const auto* request = dynamic_cast<const CTradeRequest*>(response.GetRequest());
    // Null both when the response has no request and when its request is not a trade request.
    return request ? request->PeekTradePacket() : nullptr;
}

QString CResponceHandle::requestField(const CTradeRequestData* request, const char* key)
{
    return request ? replyText(*request, key) : QStringLiteral("");
}

bool CResponceHandle::hasError(const CTradeReplyData& reply)
{
    // Only the key's presence counts, so an empty errorcode still marks a failure.
    return reply.GetValueRef("errorcode") != nullptr;
}

void CResponceHandle::traceFailedReply(const CTradeReplyData& reply)
{
    pendrel::TLTrace("reply_type:%x error_code=%s error_str=%s \r\n", reply.GetReplyType(),
                     reply.GetValue("errorcode").c_str(), reply.GetValue("errormsg").c_str());
}

void CResponceHandle::reportFailedLoginPhase(const CTradeReplyData& reply, NotificationCenter* center, bool simulated)
{
    traceFailedReply(reply);
    postLoginFail(replyText(reply, "errormsg"), center, simulated);
}

void CResponceHandle::postLoginFail(const QString& error)
{
    // Uses the handler's centre and isMoniUser as they stand at the moment of posting.
    postLoginFail(error, notificationCenter, isMoniUser);
}

void CResponceHandle::postLoginFail(const QString& error, NotificationCenter* center, bool simulated)
{
    // IsMoniUser is added only for simulated accounts, with the value YES.
    QVariantMap failure{{QStringLiteral("Error"), error}};
    if (simulated)
        failure.insert(QStringLiteral("IsMoniUser"), QStringLiteral("YES"));
    (center ? *center : NotificationCenter::sharedInstance()).post(QString(AppNotification::wtlogin_fail), failure);
}
