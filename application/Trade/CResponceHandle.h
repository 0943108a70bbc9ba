#pragma once

#include <QString>

#include <atomic>
#include <functional>

class CQLBaseResponse;
class CTradeReplyData;
class CTradeRequestData;
class CTradeResponse;
class NotificationCenter;
class commumodule;

// The reply handler of one account's trade session: both of the session's engine registrations
// call OnRspNotify, on the trade library's delivery threads, for every session event and every
// trade reply. It routes login phases and deal pushes to the account (defHandleBlock), replies to
// their requester (responseBlock), pushes to the subscribed requesters (pushBlock) and the replies
// the account cache keeps to the cache alone (saveDataBlock); connection failures and failed
// login phases become "wtlogin_fail". The handlers are installed once, before the first
// registration, and never changed.
class CResponceHandle
{
public:
    using ResponseHandler = std::function<void(CTradeResponse& response)>;
    using ContextHandler = std::function<void(quint32 contextId, CTradeResponse& response)>;
    using PushHandler = std::function<void(int replyType, CTradeResponse& response)>;

    // The class of session events; replies that answer no request come under the trade module's
    // own keys (CTradeModuleInterface::EVENT_TRADE, EVENT_LOGIN).
    static constexpr unsigned int SessionEvents = 0x40000;

    // -1 after posting a connection failure (the engine offers the event to nobody else), else 0.
    int OnRspNotify(CQLBaseResponse& response);

    // The request the response answers; null when it came without one.
    static const CTradeRequestData* requestOf(const CTradeResponse& response);
    // A field of the request; "" without the request.
    static QString requestField(const CTradeRequestData* request, const char* key);
    // A reply failed when it carries "errorcode".
    static bool hasError(const CTradeReplyData& reply);
    // The trace line of a failed reply: its type, "errorcode" and "errormsg".
    static void traceFailedReply(const CTradeReplyData& reply);
    // Traces the failed phase and posts "wtlogin_fail" with its "errormsg" (null centre: the
    // shared one).
    static void reportFailedLoginPhase(const CTradeReplyData& reply, NotificationCenter* center, bool simulated);

    ResponseHandler defHandleBlock;
    ContextHandler responseBlock;
    PushHandler pushBlock;
    ResponseHandler saveDataBlock;
    // Copied from the account (commumodule::reloadSetIsMoniUser).
    std::atomic<bool> isMoniUser{false};
    // The owning session, which embeds this handler.
    commumodule* commuModule = nullptr;
    // Where "wtlogin_fail" goes; null: the shared centre.
    NotificationCenter* notificationCenter = nullptr;

private:
    int handleUnsolicited(CTradeResponse& response);
    int handleLoginPhase(CTradeResponse& response, const CTradeReplyData& reply);
    int handleSessionEvent(const CQLBaseResponse& event);
    int handleReply(CQLBaseResponse& response);
    // link: the library's serial of the link that ended, 0 when it names none.
    void linkFailed(unsigned int eventKey, const QString& retstring, quint64 link);
    void postLoginFail(const QString& error);
    static void postLoginFail(const QString& error, NotificationCenter* center, bool simulated);
};
