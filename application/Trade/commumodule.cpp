#include "Trade/commumodule.h"

#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/CacheDataObject.h"
#include "Trade/ModuleFunctionRequest.h"
#include "Trade/TradeAccount.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeRequestsInDoubt.h"
#include "Trade/TradeRequesterLink.h"
#include "Trade/TradeResponceDispatch.h"
#include "Trade/TradeRoutingTables.h"
#include "Trade/UserInfoModel.h"
#include "Trade/configmanager.h"
#include "Trade/tools.h"
#include "Trade/trademodulemanager.h"

#include "clientinterface/CClientEnvConfig.h"
#include "clientinterface/module_interface.h"
#include "trade_client/CTradeModuleInterface.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequest.h"
#include "trade_client/CTradeResponse.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <string>

// Each request's line is a debug line, off unless asked for: it is written on every click.
Q_LOGGING_CATEGORY(tradeSessionLog, "qovan.trade.session", QtInfoMsg)

namespace {

constexpr int StatusConnected = 3;
constexpr int StatusConnectingFirst = 1;
constexpr int StatusConnecting = 2;
constexpr int StatusClosing = 4;
constexpr int StatusClosed = 32;

bool isConnectingStatus(int status)
{
    return status == StatusConnecting || status == StatusConnectingFirst;
}

bool isClosingStatus(int status)
{
    return status == StatusClosing || status == StatusClosed;
}

// The library's answers to a reconnect: a connect began (positive), or its first try failed at
// once (-6 to -9) and it tries again by itself; the others close nothing (-3 a session in test
// mode, -5 one being released).
bool leavesTheLibraryConnecting(int retcode)
{
    return retcode > 0 || (retcode >= -9 && retcode <= -6);
}

// What the requester of an order or cancellation hears when the link went before its reply.
const char* const OrderStateUnknown = "委托状态未知";
const char* const RequestTimedOut = "请求超时";
// Requests the session held back and never sent when its link went.
const char* const NotSentLinkGone = "交易连接已中断，请求未发送";
// Requests awaiting their answers on a link closed to reconnect.
const char* const LinkClosedToReconnect = "交易连接已断开，正在重新连接";
// Requests refused before they reach the library: only a connected session takes one.
const char* const NotSentConnecting = "交易连接正在建立，请求未发送，请稍后再试";
const char* const NotSentClosing = "交易连接正在断开，请求未发送";
const char* const NotSentDisconnected = "交易连接已断开，请求未发送";
// When the engine refuses a request without a text of its own.
const char* const NotSentRefused = "交易请求发送失败";
// An answer that came but could not be read, with the library's code.
const char* const Unreadable = "券商应答无法读取，请稍后重试（错误码%1）";

QSet<quint32> contextIdsOf(const QString& list)
{
    QSet<quint32> ids;
    for (const QString& id : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.insert(id.toUInt());
    return ids;
}

// The routing ticket a request carries to the engine beside its packet (never on the wire): the
// engine's copy of the request comes back with each reply.
const char* const RouteTicketKey = "route_ticket";

quint64 routeTicketOf(const CQLBaseResponse& response)
{
    const CQLBaseRequest* request = response.GetRequest();
    const char* ticket = request ? request->GetValueRef(RouteTicketKey) : nullptr;
    return ticket ? std::strtoull(ticket, nullptr, 10) : 0;
}

void raiseTo(std::atomic<quint64>& value, quint64 to)
{
    quint64 now = value.load();
    while (now < to && !value.compare_exchange_weak(now, to)) {
    }
}

const char* const CryptWithVerificationCode = "AC";
const char* const CryptQovan = "QOVAN";

} // namespace

commumodule::commumodule(std::weak_ptr<TradeAccount> account, NotificationCenter* center)
    : m_aUserModel(std::move(account))
    , m_tables(std::make_shared<TradeRoutingTables>())
    , m_inDoubt(std::make_unique<TradeRequestsInDoubt>(nullptr, m_tables))
{
    initModule();
    observeReachability(center ? *center : NotificationCenter::sharedInstance());
    rspHandle.notificationCenter = center;
    reloadSetIsMoniUser();
    installHandlers();
}

// A session that never logged out leaves no password in the store and gives its instance back.
commumodule::~commumodule()
{
    releaseSession();
}

void commumodule::initModule()
{
    if (!hModule)
        hModule = trademodulemanager::shareInstance().getOneModule();
    if (!hModule)
        return;
    module_interface::RunModuleInterface(hModule);
    m_strDomain = tools::CString2NSstring(module_interface::GetModuleDomain(hModule).c_str());
    setModuleVariable("Version", tools::getTradeProductAndVersion());
}

void commumodule::observeReachability(NotificationCenter& center)
{
    center.addObserver(&m_observer, QString(AppNotification::JYNotification_Network_NotReachable),
                       [this](const Notification&) { networkNotReachable(); });
    center.addObserver(&m_observer, QString(AppNotification::JYNotification_Network_ReachableVia),
                       [this](const Notification&) { networkReachableVia(); });
}

void commumodule::installHandlers()
{
    rspHandle.commuModule = this;
    rspHandle.defHandleBlock = [this](CTradeResponse& response) {
        m_dwSessionId = response.m_dwSessionID;
        const pendrel::CTLRefPtr<CTradeReplyData> reply = response.GetTradeReplyPacket();
        const bool loggedIn = reply != nullptr && reply->GetReplyType() == TradeReqType::LoginCompletion;
        // The login of a link already lost: the account stays as the loss leaves it.
        if (loggedIn && !takeLogin(*reply))
            return;
        if (const std::shared_ptr<TradeRequesterLink> receiver = defaultReceiver())
            receiver->deliver(&response);
        // After the account has taken its login: the queries go out on a session it counts as up.
        if (loggedIn)
            queryDayOrders();
    };
    rspHandle.responseBlock = [this](quint32 contextId, CTradeResponse& response) {
        routeReply(contextId, response);
    };
    rspHandle.pushBlock = [this](int replyType, CTradeResponse& response) {
        for (const std::shared_ptr<TradeRequesterLink>& requester : GetReceiveDelegateArray(replyType))
            if (activeAccount())
                requester->deliver(&response);
    };
    rspHandle.saveDataBlock = [this](CTradeResponse& response) {
        // The cache alone takes the answer; its request awaits nothing more, so no time-out follows.
        // Taken for the session's own query, it is no listing: that query failed.
        const pendrel::CTLRefPtr<CTradeReplyData> reply = response.GetTradeReplyPacket();
        if (const std::optional<TradeRoutingTables::Answered> answered =
                m_tables->takeContext(reply->GetContextId(), routeTicketOf(response)))
            m_inDoubt->noteReply(*answered, *reply);
        if (const std::shared_ptr<TradeAccount> account = activeAccount())
            account->getCacheDataObject().saveSourceData(&response);
    };
    const QLResponseCallback handler(&rspHandle, &CResponceHandle::OnRspNotify);
    reqBindEvent.m_fnResponse = handler;
    reqBindBase.m_fnResponse = handler;
}

QByteArray commumodule::getSessionDomain() const
{
    return hasLoginParam() ? tools::NSString2CString(getSessionDomainNs()) : QByteArray();
}

QString commumodule::getSessionDomainNs() const
{
    return hasLoginParam() ? QStringLiteral("%1_%2").arg(m_strDomain, getLoginBroker()) : QString();
}

bool commumodule::hasLoginParam() const
{
    const std::lock_guard lock(m_loginMutex);
    return m_tradeLoginParam.has_value();
}

QString commumodule::loginText(const QString& (tradeLoginModel::*field)() const) const
{
    const std::lock_guard lock(m_loginMutex);
    return m_tradeLoginParam ? (*m_tradeLoginParam.*field)() : QString();
}

void commumodule::setSessionVariable(const char* name, const QString& value) const
{
    SetClientEnvVariable(getSessionDomain().constData(), name, tools::NSString2CString(value).constData());
}

void commumodule::setModuleVariable(const char* name, const QString& value) const
{
    SetClientEnvVariable(tools::NSString2CString(m_strDomain).constData(), name,
                         tools::NSString2CString(value).constData());
}

void commumodule::tradeLogin(const tradeLoginModel* loginParam)
{
    if (!loginParam || !hModule)
        return;
    {
        const std::lock_guard lock(m_loginMutex);
        m_tradeLoginParam = *loginParam;
    }
    setSessionVariable("UserName", loginParam->strUserid());
    setSessionVariable("Account", loginParam->strAccount());
    setSessionVariable("AccountType", loginParam->strAccType());
    setSessionVariable("LoginTradePwd", loginParam->strTradePwd());
    setSessionVariable("LoginCommPwd", loginParam->strCommPwd());
    writeSecondLogin(*loginParam);
    if (!tools::isNilOrEmpty(loginParam->strDefCommPWD()))
        setModuleVariable("DefCommPwd", loginParam->strDefCommPWD());
    setSessionVariable("AddParams", QStringLiteral("os=mac\nlocalip=%1\ncomputername=%2\ncpuid=%3\n")
                                        .arg(tools::getLocalIP().value_or(QString()), tools::getPCName(),
                                             tools::getCPUSerial()));
    if (!tools::isNilOrEmpty(loginParam->strYybid()) && tools::isPureNumber(loginParam->strYybid()))
        setSessionVariable("DeptId", loginParam->strYybid());
    reqBindEvent.Register(hModule, CResponceHandle::SessionEvents);
    reqBindBase.Register(hModule, CTradeModuleInterface::EVENT_TRADE);
    CQLBaseRequest connect;
    callModuleFunction("connect",
                       {{"connect_connectmode", QString::number(loginParam->strUniqueQsid().toInt())},
                        {"connect_linkmode", QStringLiteral("raddom")}},
                       connect);
}

// "LoginSecond" by the crypt. In HT mode the typed communication password travels as the
// dynamic password, and the broker's configured default stands in as the communication password.
void commumodule::writeSecondLogin(const tradeLoginModel& loginParam) const
{
    const QString& crypt = loginParam.strCrypt();
    QString format = QStringLiteral("crypt_name=%1\n");
    if (crypt == QLatin1String(CryptWithVerificationCode)) {
        format = QStringLiteral("crypt_name=%1\nauthcode=1\n");
    } else if (crypt == QLatin1String(CryptQovan) && loginParam.bHTMode()) {
        setSessionVariable("LoginCommPwd", configmanager::shareInstance().defaultCommPassword());
        setSessionVariable("LoginDynOps", QStringLiteral("1"));
        setSessionVariable("LoginDynPwd", loginParam.strCommPwd());
        format = QStringLiteral("crypt_name=%1\nclient_protocol=1\n");
    }
    setSessionVariable("LoginSecond", format.arg(crypt));
}

int commumodule::callModuleFunction(const char* name, const std::vector<std::pair<const char*, QString>>& values,
                                    CQLBaseRequest& request)
{
    ModuleFunctionRequest::prepare(request, name, values);
    return sendToEngine(request);
}

int commumodule::sendToEngine(CQLBaseRequest& request)
{
    if (request.GetRequestType(CQLBaseRequest::REQUEST_CLASS_MASK) == CQLBaseRequest::REQUEST_MODULE_FUNCTION)
        return hModule ? module_interface::SendRequestToEngine(hModule, request, 0) : -1;
    return reqBindBase.SendRequest(request);
}

void commumodule::tradeLogOut(const UserInfoModel* account)
{
    if (!account)
        return;
    sendLogoutRequest(*account);
    CQLBaseRequest disconnect;
    callModuleFunction("disconnect",
                       {{"disconnect_closemode", QStringLiteral("no_notify")},
                        {"connect_commid", QString::number(m_dwSessionId.load())}},
                       disconnect);
    clearCommumodule();
}

// No context: nobody waits for the answer.
void commumodule::sendLogoutRequest(const UserInfoModel& account)
{
    CTradeRequest logout;
    logout.SetRequestType(CQLBaseRequest::REQUEST_DATA, CQLBaseRequest::REQUEST_CLASS_MASK);
    logout.SetSessionId(m_dwSessionId);
    CTradeRequestData& packet = *logout.GetTradePacket();
    packet.SetValue("req_type", TradeReqType::Logout);
    packet.SetValue("zjzh", tools::NSString2CString(account.strZjzh()).constData());
    packet.SetValue("dlzh", tools::NSString2CString(getLoginAccount()).constData());
    packet.SetValue("unique_id", tools::NSString2CString(getUniqueQsid()).constData());
    sendToEngine(logout);
}

void commumodule::clearCommumodule()
{
    releaseSession();
    m_tables->clear();
    m_dwSessionId = 0;
    {
        const std::lock_guard lock(m_loginMutex);
        if (m_tradeLoginParam)
            m_tradeLoginParam->reseTradeLoginModel();
    }
    std::lock_guard lock(m_shareMutex);
    m_aUserModel.reset();
}

// The registrations go first: a delivery in progress finishes, and no late reply of the released
// instance reaches this object. The passwords stay in the store only while logged in, where the
// library's automatic re-login needs them.
void commumodule::releaseSession()
{
    reqBindEvent.UnRegister();
    reqBindBase.UnRegister();
    clearPasswordVariables();
    if (hModule)
        module_interface::ReleaseModuleInterface(hModule);
    hModule = nullptr;
}

// Once released, the passwords were cleared already and the parameters name no broker.
void commumodule::clearPasswordVariables() const
{
    if (!hasLoginParam() || !hModule)
        return;
    for (const char* name : {"LoginTradePwd", "LoginCommPwd", "LoginDynPwd"})
        setSessionVariable(name, QString());
}

void commumodule::reloadSetIsMoniUser()
{
    if (const std::shared_ptr<TradeAccount> account = aUserModel())
        rspHandle.isMoniUser = account->isMoniUser();
}

int commumodule::getSessionStatus()
{
    CQLBaseRequest status;
    callModuleFunction("get_session_status", {{"sessionid", QString::number(m_dwSessionId.load())}}, status);
    return static_cast<int>(status.GetKeyValue("session_status"));
}

bool commumodule::isSessionConnected()
{
    return getSessionStatus() == StatusConnected;
}

bool commumodule::isSessionConnecting()
{
    return isConnectingStatus(getSessionStatus());
}

bool commumodule::isCommunicationToClose()
{
    return isClosingStatus(getSessionStatus());
}

// One question to the engine, so that the answer is of one moment.
bool commumodule::isDisconnected()
{
    const int status = getSessionStatus();
    // A reconnect under way asks nothing: the library connects, or waits to try again.
    if (isClosingStatus(status) || isConnectingStatus(status) || reconnectUnderWay())
        return false;
    return countsLinkLost() || status != StatusConnected;
}

void commumodule::reconnectSession()
{
    if (reconnectUnderWay() || getSessionStatus() < 0)
        return;
    // The link of the moment is given up before the library closes it: the next login's own query
    // then finds its orders in doubt, however soon it goes.
    const QString reason = QString::fromUtf8(LinkClosedToReconnect);
    const quint64 newestBefore = m_link.load();
    // Every link known before the call, one told lost or refused that never logged in or sent
    // included: a late event of one of them is not the new reconnect's.
    const quint64 knownBefore = std::max({newestBefore, m_lostLink.load(), m_linkState.newestNamed()});
    handleLinkLoss(reason, newestBefore);
    CQLBaseRequest reconnect;
    callModuleFunction("reconnect_session", {{"sessionid", QString::number(m_dwSessionId.load())}}, reconnect);
    // The end the library tells of the link it closed is no failure to tell, and a login of that
    // link never reaches the account; what it carried since is given up too.
    const quint64 closed = replyNumber(reconnect, "closed_link");
    if (closed != 0) {
        m_closedByReconnect = closed;
        raiseTo(m_lostLink, closed);
        handleLinkLoss(reason, closed);
    }
    // Only once the old link is closed (nothing more may go out on it), and where the library is
    // left connecting. Of links known before the call: the new one may have logged in by now.
    if (leavesTheLibraryConnecting(static_cast<int>(reconnect.GetKeyValue("retcode"))))
        m_linkState.reconnectBegan(std::max(knownBefore, closed) + 1);
}

void commumodule::linkLost(const QString& reason)
{
    handleLinkLoss(reason, m_link.load());
}

void commumodule::linkLostAfterEngineCall(const QString& reason, quint64 link, std::function<void()> then)
{
    // Read now, in the engine's call: a link the library does not name is the newest known.
    const quint64 lost = link != 0 ? link : m_link.load();
    if (link != 0)
        raiseTo(m_lostLink, link);
    MainQueue::post([this, alive = QPointer<QObject>(&m_observer), reason, lost, link, then = std::move(then)] {
        // A session gone or released meanwhile awaits nothing and tells nobody.
        if (!alive || !hModule)
            return;
        if (link != 0 && link == m_closedByReconnect.load())
            return;
        m_linkState.linkLost(lost, link != 0);
        if (!handleLinkLoss(reason, lost))
            then();
    });
}

bool commumodule::handleLinkLoss(const QString& reason, quint64 link)
{
    raiseTo(m_handledBelow, link + 1);
    return failLinksUpTo(link, reason);
}

bool commumodule::failLinksUpTo(quint64 link, const QString& reason)
{
    const bool leftInDoubt = failRequests(takeOutstanding(link), reason);
    // Read after the taking, which waits for the sends in flight: a login may complete meanwhile.
    const bool loggedInSince = m_linkState.loggedInLink() > link;
    if (loggedInSince && leftInDoubt)
        queryDayOrders();
    return loggedInSince;
}

bool commumodule::takeLogin(const CTradeReplyData& reply)
{
    const quint64 told = replyNumber(reply, LinkSerialKey);
    if (told != 0 && told <= m_lostLink.load()) {
        qCWarning(tradeSessionLog, "login of link %llu completed after its loss", static_cast<unsigned long long>(told));
        return false;
    }
    const quint64 link = told != 0 ? told : m_link.load() + 1;
    raiseTo(m_link, link);
    m_linkState.loggedIn(link);
    return true;
}

void commumodule::failWhenItsLinkIsGone(quint64 link)
{
    if (link == 0 || link >= m_handledBelow.load())
        return;
    MainQueue::post([this, alive = QPointer<QObject>(&m_observer), link] {
        if (alive && hModule)
            handleLinkLoss(QString::fromUtf8(NotSentLinkGone), link);
    });
}

bool commumodule::expireOverdueRequests()
{
    expireOverdueReplies();
    return m_linkState.tick();
}

void commumodule::expireOverdueReplies()
{
    const std::optional<quint64> overdue = m_tables->countTick(ReplyTimeoutTicks);
    if (!overdue) {
        queryDayOrdersAgainWhenDue();
        return;
    }
    // A link gone answers nothing more: its requests fail, and the current link goes on.
    const quint64 goneBelow = std::max(m_handledBelow.load(), m_link.load());
    if (*overdue < goneBelow) {
        failLinksUpTo(goneBelow - 1, QString::fromUtf8(RequestTimedOut));
        return;
    }
    // The link is wedged: nothing more goes out on it until a later link logs in, so the user is
    // offered a reconnect; that login's query settles the orders left in doubt.
    m_linkState.linkWedged(*overdue);
    failRequests(takeOutstanding(*overdue), QString::fromUtf8(RequestTimedOut));
}

std::vector<TradeRoutingTables::Outstanding> commumodule::takeOutstanding(quint64 upToLink)
{
    return m_tables->takeOutstanding(
        [this](const QList<quint32>& contexts) { return forgetQueuedRequests(contexts); }, upToLink);
}

QSet<quint32> commumodule::forgetQueuedRequests(const QList<quint32>& contexts)
{
    QStringList ids;
    for (const quint32 contextId : contexts)
        ids.append(QString::number(contextId));
    CQLBaseRequest forget;
    if (callModuleFunction("forget_requests",
                           {{"sessionid", QString::number(m_dwSessionId.load())},
                            {"contexts", ids.join(QLatin1Char(','))}},
                           forget)
        != 0)
        return {};
    return contextIdsOf(replyText(forget, "unsent_contexts"));
}

bool commumodule::failRequests(const std::vector<TradeRoutingTables::Outstanding>& requests, const QString& reason)
{
    bool leftInDoubt = false;
    for (const TradeRoutingTables::Outstanding& request : requests) {
        QString message = reason;
        if (request.neverSent) {
            message = QString::fromUtf8(NotSentLinkGone);
        } else if (TradeReqType::isOrderOrCancellation(request.reqType)) {
            message = QString::fromUtf8(OrderStateUnknown);
            // The tables refresh on an order's type; a cancellation changes an order too.
            m_unknownOrderType = request.reqType == TradeReqType::CancelOrder ? TradeReqType::BuyOrder : request.reqType;
            leftInDoubt = true;
        }
        qCWarning(tradeSessionLog, "no reply for reqtype:%d: %s", request.reqType, qUtf8Printable(message));
        if (TradeReqType::isOrder(request.reqType) && !request.neverSent)
            m_inDoubt->putInDoubt({request.requester, request.reqType, request.terms, request.contextId, request.sent,
                                   request.sentMs},
                                  message);
        else if (request.requester)
            TradeRequestsInDoubt::tell(*request.requester, request.reqType, message);
    }
    return leftInDoubt;
}

void commumodule::queryDayOrders()
{
    if (const std::shared_ptr<TradeAccount> account = aUserModel()) {
        TradeRequest query(*account);
        m_inDoubt->fillQuery(query);
        sendTradeRequest(&query);
    }
    const int unknownOrderType = m_unknownOrderType.exchange(0);
    if (unknownOrderType == 0)
        return;
    // The login completes on a delivery thread; the tables refresh, and start their timers, on
    // the GUI thread as after any order.
    NotificationCenter* center = rspHandle.notificationCenter ? rspHandle.notificationCenter
                                                              : &NotificationCenter::sharedInstance();
    MainQueue::runOrPost([center, unknownOrderType] {
        center->post(QStringLiteral("refreshdata_after_weituo"), QString::number(unknownOrderType));
    });
}

// A query due while the session cannot send stays due.
void commumodule::queryDayOrdersAgainWhenDue()
{
    if (!m_inDoubt->onTick())
        return;
    // A reconnect's login queries them itself.
    if (getSessionStatus() == StatusConnected && !countsLinkLost() && !reconnectUnderWay())
        queryDayOrders();
    else
        m_inDoubt->retrySoon();
}

// Once the session's own query of the day's orders has been answered: the broker's date read
// after it proves an empty listing of the orders' day, and its clock confirms a row's stamp.
void commumodule::sendClockProbeWhenDue()
{
    const std::shared_ptr<TradeAccount> account = aUserModel();
    if (!account)
        return;
    TradeRequest probe(*account);
    if (m_inDoubt->fillClockProbe(probe))
        sendTradeRequest(&probe);
}

// A reply whose route a time-out or a lost link took may still answer an order in doubt. An
// order's outcome reaches the page that sent it whichever account is shown; the other replies of
// an account no longer shown are dropped, since their pages now show another account.
void commumodule::routeReply(quint32 contextId, CTradeResponse& response)
{
    const std::optional<TradeRoutingTables::Answered> answered = m_tables->takeContext(contextId, routeTicketOf(response));
    if (!answered) {
        m_inDoubt->answerLate(contextId, response);
        return;
    }
    if (const pendrel::CTLRefPtr<CTradeReplyData> reply = response.GetTradeReplyPacket()) {
        const bool unreadable = isUnreadable(*reply);
        if (unreadable && TradeReqType::isOrderOrCancellation(answered->reqType)) {
            answerUnreadable(*answered);
            return;
        }
        if (unreadable)
            nameUnreadable(*reply);
        m_inDoubt->noteReply(*answered, *reply);
        sendClockProbeWhenDue();
    }
    if (answered->requester && (TradeReqType::isOrderOrCancellation(answered->reqType) || activeAccount()))
        answered->requester->deliver(&response);
}

bool commumodule::isUnreadable(const CTradeReplyData& reply)
{
    return reply.GetReplyOption(CTradeReplyData::OPTION_RESULT_MASK) == CTradeReplyData::RESULT_DECODE_ERROR;
}

// The broker may have carried out an order or a cancellation whose answer could not be read: its
// state is unknown as if the answer were lost, and the link that stayed up queries the day's
// orders at once.
void commumodule::answerUnreadable(const TradeRoutingTables::Answered& answered)
{
    qCWarning(tradeSessionLog, "unreadable answer to reqtype:%d", answered.reqType);
    failRequests({{answered.requester, answered.reqType, answered.contextId, answered.terms, answered.sent,
                   answered.sentMs}},
                 QString());
    queryDayOrders();
}

// The library gives some decoding failures no text; the requester still hears what went wrong.
void commumodule::nameUnreadable(CTradeReplyData& reply)
{
    if (!tools::isNilOrEmpty(replyText(reply, "errormsg")))
        return;
    const QString text = QString::fromUtf8(Unreadable).arg(replyText(reply, "errorcode"));
    reply.SetValue("errormsg", tools::NSString2CString(text).constData());
}

QString commumodule::getSessionIpAndPort()
{
    CQLBaseRequest info;
    callModuleFunction("get_session_info", {{"sessionid", QString::number(m_dwSessionId.load())}}, info);
    return replyText(info, "session_ip");
}

QString commumodule::getLoginAccount() const
{
    return loginText(&tradeLoginModel::strAccount);
}

QString commumodule::getLoginBroker() const
{
    return loginText(&tradeLoginModel::strBroker);
}

QString commumodule::getUniqueQsid() const
{
    return loginText(&tradeLoginModel::strUniqueQsid);
}

QString commumodule::getUserid() const
{
    return loginText(&tradeLoginModel::strUserid);
}

QString commumodule::getTradePassword() const
{
    return loginText(&tradeLoginModel::strTradePwd);
}

void commumodule::updateTradePassword(const QString& password)
{
    updatePassword(&tradeLoginModel::setStrTradePwd, "LoginTradePwd", password);
}

void commumodule::updateCommPassword(const QString& password)
{
    updatePassword(&tradeLoginModel::setStrCommPwd, "LoginCommPwd", password);
}

void commumodule::updatePassword(void (tradeLoginModel::*setter)(const QString&), const char* variable,
                                 const QString& password)
{
    {
        const std::lock_guard lock(m_loginMutex);
        if (password.isNull() || !m_tradeLoginParam)
            return;
        (*m_tradeLoginParam.*setter)(password);
    }
    setSessionVariable(variable, password);
}

void commumodule::showYybNotice()
{
    const std::shared_ptr<TradeAccount> account = aUserModel();
    if (!account)
        return;
    QString notice;
    {
        std::lock_guard lock(m_shareMutex);
        if (tools::isNilOrEmpty(m_yybNotice))
            return;
        notice = std::exchange(m_yybNotice, QString());
    }
    account->handleDeptinfoStr(notice);
}

QString commumodule::yybNotice() const
{
    std::lock_guard lock(m_shareMutex);
    return m_yybNotice;
}

void commumodule::setYybNotice(const QString& notice)
{
    std::lock_guard lock(m_shareMutex);
    m_yybNotice = notice;
}

void commumodule::sendTradeRequest(TradeRequest* request)
{
    if (!request)
        return;
    qCDebug(tradeSessionLog, "sendrequest for instanceid:%lld, reqtype:%s", static_cast<long long>(request->nsInsid()),
           qUtf8Printable(request->strReqType()));
    CTradeRequest& packet = *request->getTradeRequestPacket();
    packet.SetRequestType(CQLBaseRequest::REQUEST_DATA, CQLBaseRequest::REQUEST_CLASS_MASK);
    packet.SetRequestOptions(CQLBaseRequest::OPTION_CONTEXT, CQLBaseRequest::OPTION_CONTEXT);
    const quint64 newestLink = m_link.load();
    if (const char* refusal = isLinkGivenUp() ? NotSentLinkGone : notReadyText(getSessionStatus(), reconnectUnderWay())) {
        refuse(*request, QString::fromUtf8(refusal));
        return;
    }
    packet.GetTradePacket();  // the packet exists even for a request given no field
    packet.SetSessionId(m_dwSessionId);
    const TradeRoutingTables::Route route{request->nsInsid(), request->delegateLink(), request->bNeedPush(),
                                          request->strReqType(), request->terms(), !request->optional(),
                                          newestLink, request->asksPastDays()};
    quint64 sentOn = 0;
    const auto send = [&](quint64 ticket) {
        packet.SetValue(RouteTicketKey, std::to_string(ticket).c_str());
        packet.RemoveKey(LinkSerialKey);  // of an earlier send of the same request
        const auto contextId = static_cast<quint32>(sendToEngine(packet));
        sentOn = replyNumber(packet, LinkSerialKey);
        raiseTo(m_link, sentOn);
        return TradeRoutingTables::EngineSend{contextId, sentOn};
    };
    if (m_tables->sendAndRecord(send, route) == TradeRoutingTables::SendResult::Sent) {
        failWhenItsLinkIsGone(sentOn);
        return;
    }
    // The engine wrote why into the request; no reply will come.
    const QString reason = replyText(packet, "retstring");
    refuse(*request, tools::isNilOrEmpty(reason) ? QString::fromUtf8(NotSentRefused) : reason);
}

// Null for a connected session, the only one that takes a request; else why it is refused. Under
// a reconnect the library is connecting, or waits to try again.
const char* commumodule::notReadyText(int status, bool reconnecting)
{
    if (status == StatusConnected)
        return nullptr;
    if (isConnectingStatus(status) || (reconnecting && !isClosingStatus(status)))
        return NotSentConnecting;
    return isClosingStatus(status) ? NotSentClosing : NotSentDisconnected;
}

void commumodule::refuseWhileDisconnected(const TradeRequest& request)
{
    const int reqType = request.strReqType().toInt();
    if (TradeReqType::isOrderOrCancellation(reqType))
        refuse(request, QString::fromUtf8(NotSentDisconnected));
}

void commumodule::refuse(const TradeRequest& request, const QString& reason)
{
    qCWarning(tradeSessionLog, "request not sent, reqtype:%s: %s", qUtf8Printable(request.strReqType()),
              qUtf8Printable(reason));
    const std::shared_ptr<TradeRequesterLink> requester = request.delegateLink().lock();
    // The orders in doubt wait on their own queries: a refused one goes again.
    if (requester && requester == m_inDoubt->requesterLink().lock())
        m_inDoubt->ownRequestFailed(request.strReqType().toInt());
    else if (requester)
        TradeRequestsInDoubt::tell(*requester, request.strReqType().toInt(), reason);
}

void commumodule::registerPushType(const QString& reqType, qint64 instanceId)
{
    m_tables->registerPushType(reqType, instanceId);
}

std::vector<std::shared_ptr<TradeRequesterLink>> commumodule::GetReceiveDelegateArray(int replyType) const
{
    return m_tables->pushReceivers(replyType);
}

std::shared_ptr<TradeAccount> commumodule::aUserModel() const
{
    std::lock_guard lock(m_shareMutex);
    return m_aUserModel.lock();
}

std::shared_ptr<TradeAccount> commumodule::activeAccount() const
{
    std::shared_ptr<TradeAccount> account = aUserModel();
    return account && account->bActiveUser() ? account : nullptr;
}

void commumodule::setDefRspHandleDelegate(TradeResponceDispatch* receiver)
{
    std::lock_guard lock(m_shareMutex);
    m_defRspHandleDelegate = receiver ? receiver->requesterLink() : std::weak_ptr<TradeRequesterLink>();
}

TradeResponceDispatch* commumodule::defRspHandleDelegate() const
{
    const std::shared_ptr<TradeRequesterLink> receiver = defaultReceiver();
    return receiver ? receiver->requester() : nullptr;
}

std::shared_ptr<TradeRequesterLink> commumodule::defaultReceiver() const
{
    std::lock_guard lock(m_shareMutex);
    return m_defRspHandleDelegate.lock();
}

QHash<quint32, qint64> commumodule::dicContext2Insid() const
{
    return m_tables->dicContext2Insid();
}

bool commumodule::anySendInFlight() const
{
    return m_tables->anySendInFlight();
}

QList<qint64> commumodule::dicInsID2ReqDelegate() const
{
    return m_tables->requesterInstanceIds();
}

QHash<QString, QList<qint64>> commumodule::dicNeedPush() const
{
    return m_tables->dicNeedPush();
}
