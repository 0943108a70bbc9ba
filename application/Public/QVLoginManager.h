#pragma once

#include "Deep_Layer/SocketConnectNotify.h"
#include "Public/QuoteLoginService.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class AlertPresenter;
class Clock;
class CustomInfo;
class DNSAnalyse;
class Endpoints;
class HttpClient;
class MacDataService;
class NotificationCenter;
class QThreadPool;
class QUrl;
class QVServerInitProcessor;
class QXmlStreamAttributes;
class ReachabilityMonitor;
class SecretStore;
class SelfStock;
class Timer;
class TimerFactory;
class UserDefaults;
class UserInfoManager;
class WakeSource;

// The quote login: a passport from the passport service over HTTP, the login packet built from
// it, the quote addresses resolved and connected one after another, and the server's verify
// reply ("qvlogin"). A good verification starts the self-stock store and the server-init
// subscription, runs the success block 0.4 s later and starts a 1 s reconnect pulse; the
// manager also keeps the server clock, reconnects after a lost connection, a change of
// reachability or a wake, and moves a failed change of account over to the tourist account.
// A connection whose verify reply has not come within VerifyTimeout is closed and counts as
// one that failed: the next address is tried, or the failure reported (and after a first
// verification the pulse tries again).
//
// Contract: main thread only, apart from the connect step's resolution, which runs on one
// serial worker with copies of the port, the login packet and the first-connect flag (two
// connect steps never overlap there); the data service's connect is made back on the main
// thread. The passport and signature live in the SecretStore and, like request addresses and
// passwords, are never logged. Every delay goes through the TimerFactory. Blocks may start a
// new login from inside. The collaborators must outlive the manager; destroying it waits for a
// resolution still running and drops every pending callback.
class QVLoginManager final : public QuoteLoginService, public SocketConnectNotify
{
public:
    struct Collaborators
    {
        MacDataService* dataService = nullptr;
        DNSAnalyse* addresses = nullptr;
        HttpClient* http = nullptr;
        const Endpoints* endpoints = nullptr;
        const CustomInfo* customInfo = nullptr;
        UserInfoManager* users = nullptr;
        SelfStock* selfStock = nullptr;
        UserDefaults* defaults = nullptr;
        SecretStore* secrets = nullptr;
        NotificationCenter* center = nullptr;
        TimerFactory* timers = nullptr;
        const Clock* clock = nullptr;
        AlertPresenter* alerts = nullptr;
        ReachabilityMonitor* reachability = nullptr;
        WakeSource* wake = nullptr;
    };

    static constexpr const char* PassportKey = "QVPassport";
    static constexpr const char* SignatureKey = "QVSignature";
    static constexpr double ConnectTimeoutSeconds = 2.0;
    static constexpr std::chrono::milliseconds SuccessDelay{400};
    static constexpr std::chrono::milliseconds PulsePeriod{1000};
    static constexpr std::chrono::milliseconds WakeDelay{3000};
    // From the socket's connect to the verify reply; a server answers a login at once.
    static constexpr std::chrono::milliseconds VerifyTimeout{10000};

    // Null collaborators take the shared ones.
    QVLoginManager();
    explicit QVLoginManager(const Collaborators& collaborators);
    ~QVLoginManager() override;
    QVLoginManager(const QVLoginManager&) = delete;
    QVLoginManager& operator=(const QVLoginManager&) = delete;

    static QVLoginManager& shareInstance();

    void connectToQuotaServer(unsigned kind, const std::optional<UserEntity>& user, Success successed,
                              Failure failed) override;
    void connectToServerManually() override;
    std::optional<qint64> getServerTime() const override;
    QDateTime getServerDate() const override;
    bool isChangingAccount() const override { return m_isChangingAccount; }
    void setIsChangingAccount(bool changing) { m_isChangingAccount = changing; }

    const Success& connectSuccessed() const { return m_connectSuccessed; }
    void setConnectSuccessed(Success successed) { m_connectSuccessed = std::move(successed); }
    const Failure& connectFailed() const { return m_connectFailed; }
    void setConnectFailed(Failure failed) { m_connectFailed = std::move(failed); }
    const std::optional<UserEntity>& currentUser() const { return m_currentUser; }
    void setCurrentUser(const std::optional<UserEntity>& user) { m_currentUser = user; }

    void socketDidConnect(const QString& host, quint16 port) override;
    void socketDidDisconnect(const QString& error) override;

    // The text the failure block gets for a verify code other than 0.
    static QString verifyFailureText(int code);
    // The reply as UTF-8 XML: GBK text with its declared encoding renamed UTF-8; a reply that
    // already declares UTF-8 as it came. Nothing for a null body or bytes that are not GBK.
    static std::optional<QByteArray> transCodingXMLData(const QByteArray& body);
    // The "|"-separated key=value pieces of a passport; a later key wins.
    static QMap<QString, QString> changePassportStrIntoDictionary(const QString& passport);

private:
    struct ConnectTask;
    struct ReplyOutcome;

    // Login requests.
    void quotaAccountLoginWithAccount(const UserEntity& user);
    void quotaAccountLoginWithTouristAccount(const UserEntity& user);
    void changeQuotaAccountToCurrentAccount(const UserEntity& user);
    void continueAccountChange(const UserEntity& user);
    void connectToTouristAccount();
    void clearAllObjects();
    void disconnectQuotaToHost();

    // Passport service.
    void getPassPort(const QString& account, const QString& password);
    void getTouristAccountPassPort();
    void fetchPassportReply(const QUrl& url, bool transcode);
    void parsePassportReply(const QByteArray& xml);
    void didStartElement(const QString& name, const QXmlStreamAttributes& attributes, ReplyOutcome& outcome);
    void takePassport(const QString& passport);
    void takeSignature(const QString& signature);
    void takeRegistration(const QXmlStreamAttributes& attributes);

    // Connection.
    void connectToServer();
    std::optional<QByteArray> buildLoginPacket() const;
    void startConnectTask(const ConnectTask& task);
    void connectAfterResolution(const ConnectTask& task);
    void connectNextAddress(quint16 port, const QByteArray& infoData);
    void verifyTimedOut();
    void reportConnectionFailure();
    void connectedToServerTimeOut();
    void parseVerifyInfo(const QVariant& reply);
    void verifySuccessedAndDidConnectedToQuotaServer();
    void verifyFailedToQuotaServer(int code);
    void finishSuccessfulVerification();
    void countDownToReconnect();
    void reconnectToServerWhenPulsePackageMissed();
    void reconnectToServerWhenNetworkStateChanged();
    void receiveAppDidWakeNote();
    void addObserver();

    void callFailure(const QString& message);

    MacDataService* const m_dataService;
    DNSAnalyse* const m_addresses;
    HttpClient* const m_http;
    const Endpoints* const m_endpoints;
    const CustomInfo* const m_customInfo;
    UserInfoManager* const m_users;
    SelfStock* const m_selfStock;
    UserDefaults* const m_defaults;
    SecretStore* const m_secrets;
    NotificationCenter* const m_center;
    TimerFactory* const m_timers;
    const Clock* const m_clock;
    AlertPresenter* const m_alerts;
    ReachabilityMonitor* const m_reachability;
    WakeSource* const m_wake;

    QString m_passportStr;
    QString m_signatureStr;
    bool m_isGetPassport = false;
    QByteArray m_infoData;
    qint64 m_port = 0;
    std::unique_ptr<QVServerInitProcessor> m_serverInitProcessor;
    bool m_isGuest = false;
    std::unique_ptr<Timer> m_reconectTimerForPulse;
    // Runs while a connection stands unverified.
    std::unique_ptr<Timer> m_verifyTimer;
    bool m_shouldReconnect = false;
    bool m_isDisconnected = true;
    bool m_isAlertShowed = false;
    bool m_firstTimeConnect = true;
    qint64 m_loginServerTime = 0;
    qint64 m_loginLocalTime = 0;
    bool m_isChangingAccount = false;
    Success m_connectSuccessed;
    Failure m_connectFailed;
    std::optional<UserEntity> m_currentUser;

    // Owner of observers, HTTP requests and delayed work: all go with the manager.
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<QThreadPool> m_connectQueue;
};
