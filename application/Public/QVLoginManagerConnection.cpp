// The connect step, connection events, the verify reply, the server clock and reconnects.
#include "Public/QVLoginManager.h"

#include "Deep_Layer/MacDataService.h"
#include "Middle_Layer/QVServerInitProcessor.h"
#include "Platform/Clock.h"
#include "Platform/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Platform/UserDefaults.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/DNSAnalyse.h"
#include "Public/MacOpenSessionObject.h"
#include "Public/ProjectAndDeviceInfoManager.h"
#include "Public/SelfStock.h"
#include "Public/UserInfoManager.h"

#include <QLoggingCategory>
#include <QThreadPool>
#include <QDateTime>

#include <cmath>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(loginLog)

namespace {

constexpr int UnknownVerifyCode = 100;
const QString TimeoutText = QStringLiteral("登录服务器超时");
const QString NoServerText = QStringLiteral("连接主站失败，无可用行情主站！");
const QString VerifyCodeKey = QStringLiteral("VerifyCode");
const QString ServerTimeKey = QStringLiteral("S-Time");

// A missing, empty or non-numeric code is the unknown code: only a real 0 logs in.
int verifyCodeOf(const QVariantMap& reply)
{
    // Blanks around the code are dropped, so " 0 " still counts as a real 0.
    const QString text = reply.value(VerifyCodeKey).toString().trimmed();
    bool ok = false;
    const int code = text.toInt(&ok);
    // For example, a reply of "abc" or "" gives 100, which is not 0. It goes to the failure block
    // with the default text of verifyFailureText.
    return ok ? code : UnknownVerifyCode;
}

// Whole seconds; 0 (no server time) for what is not a number of seconds.
qint64 serverTimeOf(const QVariantMap& reply)
{
    bool ok = false;
    // Trimmed text is read as a double, so "1700000000.9" gives 1700000000: the cast cuts off the
    // fraction.
    const double seconds = reply.value(ServerTimeKey).toString().trimmed().toDouble(&ok);
    // The bound keeps the cast to qint64 inside its range. A 0 result makes getServerTime report
    // no server time.
    constexpr double Limit = 1e15;
    if (!ok || !std::isfinite(seconds) || std::fabs(seconds) > Limit)
        return 0;
    return qint64(seconds);
}

} // namespace

// What one connect step hands its worker: copies, never the manager's fields.
struct QVLoginManager::ConnectTask
{
    QString host;  // empty in a broker build
    quint16 port = 0;
    QByteArray infoData;
    // This is true only until a verification succeeds. After that the worker skips resolution and
    // the address list DNSAnalyse already holds is connected again.
    bool resolve = false;
    // A broker build prepares its addresses with prepareIPs instead of resolving one host.
    bool broker = false;
};

// Clearing the flag lets the next connection failure post its notices again.
void QVLoginManager::connectToServerManually()
{
    m_isAlertShowed = false;
    connectToServer();
}

void QVLoginManager::connectToServer()
{
    // The packet carries the passport, signature, project version, MAC address and current user
    // name. A refused packet ends the login through the timeout path: the failure block, then the
    // tourist fallback during an account change.
    const std::optional<QByteArray> packet = buildLoginPacket();
    if (!packet) {
        qCWarning(loginLog) << "login packet refused; the login fails";
        connectedToServerTimeOut();
        return;
    }
    m_infoData = *packet;
    ConnectTask task;
    if (m_customInfo->isQSCustomizedVersion()) {
        m_port = 0;
        // An empty server list ends the login with the failure block. Nothing is resolved or
        // connected.
        if (m_customInfo->getServers().isEmpty()) {
            callFailure(NoServerText);
            return;
        }
        task.broker = true;
    } else {
        task.host = m_endpoints->quoteHost();
        task.port = m_endpoints->quotePort();
        // The ServerIP/ServerPort defaults replace the endpoint's host and port only as a pair.
        // For example, port 0 or 70000 leaves both defaults unused.
        const QString overrideHost = m_defaults->stringForKey(QStringLiteral("ServerIP"));
        const qint64 overridePort = m_defaults->integerForKey(QStringLiteral("ServerPort"));
        // An override that cannot name a server is not one.
        if (!overrideHost.isEmpty() && overridePort > 0 && overridePort <= 65535) {
            task.host = overrideHost;
            task.port = quint16(overridePort);
        }
        // m_port is kept so that socketDidDisconnect can try the next address on the same port.
        m_port = task.port;
    }
    task.infoData = m_infoData;
    task.resolve = m_firstTimeConnect;
    startConnectTask(task);
}

std::optional<QByteArray> QVLoginManager::buildLoginPacket() const
{
    ProjectAndDeviceInfoManager& device = ProjectAndDeviceInfoManager::shareInstance();
    MacOpenSessionObject session;
    session.setPassport(m_passportStr);
    session.setSignature(m_signatureStr);
    session.setVersion(device.getProjectVersion());
    session.setMacAddress(device.getMacAddress());
    const std::optional<UserEntity> user = m_users->getCurrentUserEntityWithUnachiver();
    session.setUserName(user ? user->userName() : QString());
    return session.buildInitData();
}

void QVLoginManager::startConnectTask(const ConnectTask& task)
{
    QObject* context = m_context.get();
    DNSAnalyse* addresses = m_addresses;
    // The worker gets copied pointers and a copied task and reads no manager field. `this` is used
    // only in the queued call, which runs on the context's thread.
    m_connectQueue->start([this, context, addresses, task] {
        if (task.resolve && task.broker)
            addresses->prepareIPs();
        else if (task.resolve)
            addresses->getIP(task.host, task.port);
        // The connect step returns to the main thread. If the context has been destroyed before
        // the event is handled, Qt drops the call.
        QMetaObject::invokeMethod(context, [this, task] { connectAfterResolution(task); }, Qt::QueuedConnection);
    });
}

void QVLoginManager::connectAfterResolution(const ConnectTask& task)
{
    // An empty address list after resolution is reported as a failed connection: the notices are
    // posted once and no socket is opened.
    if (m_addresses->ipArray().isEmpty()) {
        qCWarning(loginLog) << "no quote address to connect to";
        reportConnectionFailure();
        return;
    }
    connectNextAddress(task.port, task.infoData);
}

// The wait for a verify reply belongs to the connection it was started for.
void QVLoginManager::connectNextAddress(quint16 port, const QByteArray& infoData)
{
    // Stopping the previous wait first means a timer armed for an earlier socket cannot close this
    // one. socketDidConnect arms it again.
    m_verifyTimer->stop();
    m_addresses->connectToSever(port, ConnectTimeoutSeconds, this, infoData);
}

void QVLoginManager::socketDidConnect(const QString&, quint16)
{
    // A connection that opens allows the next failure to be reported again.
    m_isAlertShowed = false;
    // The verify wait starts only once a socket is up. The 2 s connect timeout does not count
    // against it.
    m_verifyTimer->start(VerifyTimeout, Timer::Mode::SingleShot);
    m_center->post(QString(AppNotification::socketDidConnectToHost));
}

void QVLoginManager::socketDidDisconnect(const QString&)
{
    m_verifyTimer->stop();
    // Before a passport is held, a disconnect is not part of a login, so nothing is retried.
    if (!m_isGetPassport)
        return;
    // For example, with 3 addresses and ipIndex 1, the next address is tried. With ipIndex 3 the
    // list is exhausted and the failure is reported.
    if (m_addresses->ipIndex() < quint64(m_addresses->ipArray().size())) {
        connectNextAddress(quint16(m_port), m_infoData);
        return;
    }
    reportConnectionFailure();
}

// A server that took the connection but never answers the login holds it for good: closed, it
// goes the way of a connection that broke, and nothing it still sends is read.
void QVLoginManager::verifyTimedOut()
{
    qCWarning(loginLog) << "no verify reply within" << VerifyTimeout.count() << "ms; closing the quote connection";
    m_dataService->disConnect();
}

// Once until a socket connects or the user reconnects by hand.
void QVLoginManager::reportConnectionFailure()
{
    // Both notices are posted together or not at all.
    if (m_isAlertShowed)
        return;
    m_isAlertShowed = true;
    m_center->post(QString(AppNotification::socketDidDisconnect));
    m_center->post(QString(AppNotification::QVConnectedToServerTimeOut));
}

void QVLoginManager::connectedToServerTimeOut()
{
    // The flag is set even though no notice is posted, so connection failures after this stay
    // silent until a reconnect by hand or a new socket.
    if (m_connectFailed) {
        m_isAlertShowed = true;
        callFailure(TimeoutText);
    }
    // The flag is cleared before the tourist login starts, so that login is not treated as an
    // account change.
    if (m_isChangingAccount) {
        m_isChangingAccount = false;
        connectToTouristAccount();
    }
}

void QVLoginManager::parseVerifyInfo(const QVariant& reply)
{
    // Any reply ends the verify wait. A reply that is not a map changes nothing else.
    m_verifyTimer->stop();
    if (reply.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap fields = reply.toMap();
    // The server time is paired with the local clock at the same moment. getServerTime adds the
    // local time that has passed since then.
    m_loginServerTime = serverTimeOf(fields);
    m_loginLocalTime = m_clock->now().toSecsSinceEpoch();
    const int code = verifyCodeOf(fields);
    if (code == 0)
        verifySuccessedAndDidConnectedToQuotaServer();
    else
        verifyFailedToQuotaServer(code);
}

void QVLoginManager::verifySuccessedAndDidConnectedToQuotaServer()
{
    // The self-stock cache is cleared before the update timer and the server request start, so
    // only data from this login is shown.
    m_selfStock->clearLocalCache();
    m_selfStock->selfStockUpdateTimerStart();
    m_selfStock->requestSelfStockFromServer();
    m_serverInitProcessor->startObserveServerInitPushEvent();
    // The context owns this delayed call, so it is dropped with the manager.
    m_timers->singleShot(SuccessDelay, m_context.get(), [this] { finishSuccessfulVerification(); });
    // Dropping the old pulse timer makes countDownToReconnect create and start a fresh one.
    m_reconectTimerForPulse.reset();
    // This must be set before countDownToReconnect, which returns at once while it is false.
    m_shouldReconnect = true;
    countDownToReconnect();
    // Later connect steps reuse the resolved addresses.
    m_firstTimeConnect = false;
}

void QVLoginManager::finishSuccessfulVerification()
{
    // The block is copied before the call, so the block may replace m_connectSuccessed or start a
    // new login.
    const Success successed = m_connectSuccessed;
    if (successed)
        successed(m_currentUser.value_or(UserEntity()));
    // After a plain login the failure block is dropped, so later failures no longer call it. After
    // an account change the reload notice is posted instead and marked as a change.
    if (!m_isChangingAccount) {
        m_connectFailed = nullptr;
        return;
    }
    m_isChangingAccount = false;
    m_center->post(QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification),
                   QString(AppNotification::isChangeAccount));
}

void QVLoginManager::verifyFailedToQuotaServer(int code)
{
    // Dropped before the call, so that a block set from inside it stays.
    const Failure failed = std::exchange(m_connectFailed, nullptr);
    if (failed)
        failed(verifyFailureText(code));
}

QString QVLoginManager::verifyFailureText(int code)
{
    // Only the six codes listed have their own text. Any other code, including the unknown code
    // 100, gets the default.
    switch (code) {
    case 1:
        return QStringLiteral("登录失败！\n原因：未注册");
    case 2:
        return QStringLiteral("内部用户登录");
    case 3:
        return QStringLiteral("测试用户登录");
    case -1:
        return QStringLiteral("登录失败，不再自动重试");
    case -2:
        return QStringLiteral("登录失败，请切换站点后重试");
    case -3:
        return QStringLiteral("登录失败！\n客户端版本过低，请升级后重试！");
    default:
        return QStringLiteral("登录失败！原因未知");
    }
}

std::optional<qint64> QVLoginManager::getServerTime() const
{
    // Both stored times must be positive. A reply without a server time leaves m_loginServerTime
    // at 0.
    if (m_loginServerTime < 1 || m_loginLocalTime < 1)
        return std::nullopt;
    // For example, server 1000 and local 990 at login, with local now 1005, gives 1015.
    return m_clock->now().toSecsSinceEpoch() + m_loginServerTime - m_loginLocalTime;
}

QDateTime QVLoginManager::getServerDate() const
{
    const std::optional<qint64> serverTime = getServerTime();
    // Without a server time, the local clock's now stands in.
    return serverTime ? QDateTime::fromSecsSinceEpoch(*serverTime, Qt::UTC) : m_clock->now();
}

void QVLoginManager::countDownToReconnect()
{
    // Before the first good verification there is no pulse.
    if (!m_shouldReconnect)
        return;
    // The timer is created once per verification and repeats every second. The direct call below
    // checks at once instead of waiting a period.
    if (!m_reconectTimerForPulse) {
        m_reconectTimerForPulse = m_timers->create([this] { reconnectToServerWhenPulsePackageMissed(); });
        m_reconectTimerForPulse->start(PulsePeriod, Timer::Mode::Repeating);
    }
    reconnectToServerWhenPulsePackageMissed();
}

void QVLoginManager::reconnectToServerWhenPulsePackageMissed()
{
    // The flag is refreshed on each pulse. A reconnect happens only when the service reports a
    // lost link and no account change is running.
    m_isDisconnected = m_dataService->isDisconnected();
    if (m_isChangingAccount || !m_isDisconnected)
        return;
    // Whatever is left of the old connection is closed before a fresh connect step.
    m_dataService->disConnect();
    connectToServer();
}

void QVLoginManager::reconnectToServerWhenNetworkStateChanged()
{
    // Only a manager that has verified once reconnects on a reachability change.
    if (!m_shouldReconnect || m_isChangingAccount)
        return;
    m_dataService->disConnect();
    connectToServer();
}

void QVLoginManager::receiveAppDidWakeNote()
{
    // The context owns the delayed work, so a wake shortly before the manager is destroyed does
    // nothing.
    m_timers->singleShot(WakeDelay, m_context.get(), [this] {
        m_dataService->disConnect();
        // Every trade session counts its link as lost too.
        m_center->post(QString(AppNotification::JYNotification_Network_NotReachable));
    });
}
