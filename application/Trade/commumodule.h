#pragma once

#include "Trade/CResponceHandle.h"
#include "Trade/TradeLinkState.h"
#include "Trade/TradeRoutingTables.h"
#include "Trade/tradeLoginModel.h"

#include "clientinterface/CRequestBindBase.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CQLBaseRequest;
class CTradeReplyData;
class CTradeResponse;
class NotificationCenter;
class TradeAccount;
class TradeRequest;
class TradeRequesterLink;
class TradeRequestsInDoubt;
class TradeResponceDispatch;
class UserInfoModel;

// One account's trade session: a module instance of its own, the session's variables in the
// engine's environment store, the two registrations for its events and replies, the login and
// logout, status questions, and the routing of every reply back to whoever asked for it.
//
// Lifecycle: created with its account (instance loaded and running) → tradeLogin (variables set,
// both registrations made, "connect" sent) → the first login-phase reply sets the session id →
// tradeLogOut (logout request, "disconnect", tables emptied, passwords cleared, instance
// released). After logout the object takes no other login; destroyed without a logout, it
// clears the passwords and releases the instance all the same.
//
// Threads: the GUI thread drives it; replies and session events arrive on the trade library's
// delivery threads. Requests may be sent from either (a requester's reply handler sends too). No
// lock of this object or its tables is held while the library is called, and what a lost link
// asks (the library's forgetting, the requests' failures, "wtlogin_fail") runs on the GUI thread
// after the library's call has returned: the library calls back under its own locks.
// The routing tables, the account, the branch notice, the session id, the flags and the login
// texts are safe to share; the login parameters are set on the GUI thread.
class commumodule
{
public:
    // A null centre: the shared one, for the reachability notifications and "wtlogin_fail".
    explicit commumodule(std::weak_ptr<TradeAccount> account, NotificationCenter* center = nullptr);
    virtual ~commumodule();
    commumodule(const commumodule&) = delete;
    commumodule& operator=(const commumodule&) = delete;

    void initModule();
    void* getModule() const { return hModule; }

    // "<module domain>_<broker>" as GB18030 text; null without login parameters.
    QByteArray getSessionDomain() const;
    QString getSessionDomainNs() const;

    // Null does nothing.
    void tradeLogin(const tradeLoginModel* loginParam);
    void tradeLogOut(const UserInfoModel* account);
    void clearCommumodule();
    void reloadSetIsMoniUser();

    // The engine's state word of the session: 3 connected, 1 or 2 connecting, 4 or 32 closing,
    // -1 no such session. Each question asks the engine anew.
    int getSessionStatus();
    bool isSessionConnected();
    bool isSessionConnecting();
    bool isCommunicationToClose();
    bool isDisconnected();
    // The link of the moment is handled as lost, then the library closes the link it has, if any,
    // and connects anew: the requests fail at once and the orders in doubt are settled by the next
    // login's query; no login failure is told, the user asked for it. Asked while a reconnect is
    // under way, it does nothing: that one's own link would be cut.
    void reconnectSession();
    // Decided by TradeLinkState from the links the library names: from a reconnect until one of its
    // own links logs in, fails (lost, its login refused, a request of it wedged), or its login
    // stays unanswered for ReplyTimeoutTicks ticks. Meanwhile nothing counts lost: the session's
    // status decides, and a request goes on the new link.
    bool reconnectUnderWay() const { return m_linkState.reconnectUnderWay(); }
    // A login phase of the link (0: unnamed) was refused; false when that link is one a reconnect
    // replaced, whose failure is not told.
    bool loginPhaseFailed(quint64 link) { return m_linkState.loginRefused(link, m_link.load()); }
    QString getSessionIpAndPort();
    // The link went down: every request it carried still awaiting its reply fails at once. One
    // the library still held queued was never sent and its requester hears so. An order's or a
    // cancellation's fate is unknown: it is never sent again, its requester is told so, and once
    // the session has logged in anew the day's orders are queried, which tells each order's
    // requester whether the broker has it, and "refreshdata_after_weituo" refreshes the tables.
    void linkLost(const QString& reason);
    // For the engine's link events, which come under the engine's session lock: the loss of the
    // link the library names (its serial; 0: the session's current link) is handled and then()
    // runs on the GUI thread once the engine's call has returned, never inside it (the handling
    // calls the engine and waits for the sends in flight). Dropped when the session is gone or
    // released by then, and for the link our own reconnect closed (handled then). It fails exactly
    // that link's requests and those of earlier links, whatever logins happened meanwhile; a login
    // of the lost link not yet taken never reaches the account. Handled after a later link has
    // logged in, then() is left out (the session is logged in), and an order the lost link left
    // in doubt is settled by a query of the day's orders on the new link. Any thread.
    void linkLostAfterEngineCall(const QString& reason, quint64 link, std::function<void()> then);
    // One tick of the account's session timer. A request of the current link unanswered for more
    // than ReplyTimeoutTicks ticks wedges the link: the library forgets every request of it, the
    // link is counted wedged until a later link logs in (nothing more is sent on it, whatever the
    // network reports: the account offers a reconnect, and the login after it resolves the orders
    // in doubt), and every request awaiting its reply fails as for a lost link, the unanswered
    // ones with "请求超时" unless they are orders or cancellations. One of a link gone (a later
    // link is in use, or its loss was handled) wedges nothing: the requests of the links gone
    // fail so. True when a loss of its own came since the last tick (the current link wedged, a
    // login refused, a reconnect given up or ended by its own link's loss) and the session still
    // counts its link lost: the user is asked anew.
    // A query of the day's orders that failed while orders are in doubt goes again on a later
    // tick, while the link stays up. An optional request (the stock query after that one) never
    // wedges the link: it is let go when overdue.
    static constexpr int ReplyTimeoutTicks = 8;
    bool expireOverdueRequests();

    // From the login parameters; "" without them.
    QString getLoginAccount() const;
    QString getLoginBroker() const;
    QString getUniqueQsid() const;
    QString getUserid() const;
    QString getTradePassword() const;
    // The new password goes to the parameters and to the session's variables, for the trade
    // library's automatic re-login.
    void updateTradePassword(const QString& password);
    void updateCommPassword(const QString& password);

    // The network's flag: set while the system reports the network unreachable (and after the
    // computer wakes), cleared when it reports it reachable again and after every completed login.
    void networkNotReachable() { setIsLostSocketConnection(true); }
    void networkReachableVia() { setIsLostSocketConnection(false); }
    bool isLostSocketConnection() const { return m_linkState.networkDown(); }
    void setIsLostSocketConnection(bool lost) { m_linkState.setNetworkDown(lost); }
    // The session's own verdict, apart from the network's flag: a time-out counted a link wedged, or
    // a reconnect ended without its login. Only a later login clears it; the network's return does
    // not, as that link answers nothing more. False while a reconnect is under way.
    bool isLinkGivenUp() const { return m_linkState.linkGivenUp(); }
    // Either one, unless a reconnect is under way: the account sends no page's request
    // (isDisconnected) and offers a reconnect.
    bool countsLinkLost() const { return m_linkState.countsLinkLost(); }
    // What the account panel shows: no login since the last loss, or the link counts lost.
    bool showsLinkLost() const { return m_linkState.showsLinkLost(); }

    // Hands a held branch notice to the account, once.
    void showYybNotice();
    QString yybNotice() const;
    void setYybNotice(const QString& notice);

    // Sends the request and records where its reply and the later pushes of its type go. Only a
    // connected session on a link not counted wedged takes it: otherwise, or when the engine
    // refuses it, its requester hears at once why it was not sent, and nothing is recorded.
    void sendTradeRequest(TradeRequest* request);
    // A page's order or cancellation the account keeps back while the link counts lost: its page
    // hears that it was not sent. Other requests are dropped without a word.
    void refuseWhileDisconnected(const TradeRequest& request);
    void registerPushType(const QString& reqType, qint64 instanceId);
    std::vector<std::shared_ptr<TradeRequesterLink>> GetReceiveDelegateArray(int replyType) const;

    std::shared_ptr<TradeAccount> aUserModel() const;
    const QString& strDomain() const { return m_strDomain; }
    const std::optional<tradeLoginModel>& tradeLoginParam() const { return m_tradeLoginParam; }
    quint32 dwSessionId() const { return m_dwSessionId; }
    void setDwSessionId(quint32 sessionId) { m_dwSessionId = sessionId; }
    // The receiver of the login phases and deal pushes (the account), held weakly.
    void setDefRspHandleDelegate(TradeResponceDispatch* receiver);
    TradeResponceDispatch* defRspHandleDelegate() const;
    CResponceHandle& responceHandle() { return rspHandle; }

    // Copies of the routing tables.
    QHash<quint32, qint64> dicContext2Insid() const;
    // A request whose send has begun and not returned: its answer is not awaited yet.
    bool anySendInFlight() const;
    QList<qint64> dicInsID2ReqDelegate() const;
    QHash<QString, QList<qint64>> dicNeedPush() const;

protected:
    // Every engine request of the session: module functions run on the module at once (0 done,
    // -1 not), data requests go through the reply registration (their context id, or -1).
    virtual int sendToEngine(CQLBaseRequest& request);

private:
    void installHandlers();
    // Each requester hears of its failure: the unsent ones that they were not sent, an order's or
    // cancellation's its unknown state, the others the reason. True when an order's or a
    // cancellation's state is now unknown.
    bool failRequests(const std::vector<TradeRoutingTables::Outstanding>& requests, const QString& reason);
    // Every request the links up to upToLink carried, the library told to forget them.
    std::vector<TradeRoutingTables::Outstanding> takeOutstanding(quint64 upToLink);
    // The loss of the link numbered link; true when a later link had logged in by the end of it.
    bool handleLinkLoss(const QString& reason, quint64 link);
    // Fails what the links up to link carried; the orders and cancellations this leaves in doubt
    // are queried at once when a later link has logged in, whose own query may have gone before
    // them. True when a later link had logged in by the end of it.
    bool failLinksUpTo(quint64 link, const QString& reason);
    // A login completion the account may take: not of a link the library told lost. Makes its
    // link the current one.
    bool takeLogin(const CTradeReplyData& reply);
    // A request the library put on a link whose loss was handled already never gets its answer:
    // it fails as that link's did.
    void failWhenItsLinkIsGone(quint64 link);
    // The library forgets the requests of these contexts; the ids of those it never sent.
    QSet<quint32> forgetQueuedRequests(const QList<quint32>& contexts);
    // After each login, before any order of it: the query of the day's orders, whose rows no later
    // order can be and which settles the orders in doubt (once it is answered, while orders are in
    // doubt, a stock query reads the broker's date and clock after it); and
    // "refreshdata_after_weituo" when a failure left an order's state unknown.
    void queryDayOrders();
    void expireOverdueReplies();
    void queryDayOrdersAgainWhenDue();
    void sendClockProbeWhenDue();
    void routeReply(quint32 contextId, CTradeResponse& response);
    static bool isUnreadable(const CTradeReplyData& reply);
    void answerUnreadable(const TradeRoutingTables::Answered& answered);
    static void nameUnreadable(CTradeReplyData& reply);
    static const char* notReadyText(int status, bool reconnecting);
    void refuse(const TradeRequest& request, const QString& reason);
    void observeReachability(NotificationCenter& center);
    void setSessionVariable(const char* name, const QString& value) const;
    void setModuleVariable(const char* name, const QString& value) const;
    void writeSecondLogin(const tradeLoginModel& loginParam) const;
    int callModuleFunction(const char* name, const std::vector<std::pair<const char*, QString>>& values,
                           CQLBaseRequest& request);
    void sendLogoutRequest(const UserInfoModel& account);
    void clearPasswordVariables() const;
    // Registrations, passwords and the module instance go; idempotent.
    void releaseSession();
    bool hasLoginParam() const;
    QString loginText(const QString& (tradeLoginModel::*field)() const) const;
    void updatePassword(void (tradeLoginModel::*setter)(const QString&), const char* variable, const QString& password);
    // The account while it is the active one.
    std::shared_ptr<TradeAccount> activeAccount() const;
    std::shared_ptr<TradeRequesterLink> defaultReceiver() const;

    CRequestBindBase reqBindEvent;
    CRequestBindBase reqBindBase;
    CResponceHandle rspHandle;
    void* hModule = nullptr;
    std::atomic<quint32> m_dwSessionId{0};
    // Links are the library's: it numbers them and names the link of each send, each reply and
    // each loss. (An engine that names none has its links numbered by the logins here.) A request
    // belongs to the link it went out on, so a loss handled late fails nothing of a later link.
    std::atomic<quint64> m_link{0};           // the newest link known
    std::atomic<quint64> m_lostLink{0};       // the newest the library told lost
    std::atomic<quint64> m_handledBelow{0};   // losses handled of every link below this one
    std::atomic<quint64> m_closedByReconnect{0};  // its end, told by the library, is handled here
    TradeLinkState m_linkState{ReplyTimeoutTicks};
    // The order type whose state a failure left unknown, until the orders are queried again; 0 none.
    std::atomic<int> m_unknownOrderType{0};
    mutable std::mutex m_shareMutex;  // the account, the default receiver and the notice
    std::weak_ptr<TradeRequesterLink> m_defRspHandleDelegate;
    QString m_yybNotice;
    std::weak_ptr<TradeAccount> m_aUserModel;
    QString m_strDomain;
    mutable std::mutex m_loginMutex;  // the login parameters, whose texts delivery threads read
    std::optional<tradeLoginModel> m_tradeLoginParam;
    std::shared_ptr<TradeRoutingTables> m_tables;
    std::unique_ptr<TradeRequestsInDoubt> m_inDoubt;
    QObject m_observer;
};
