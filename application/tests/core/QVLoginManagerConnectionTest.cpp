// The connect step, connection events, the verify reply, the server clock and reconnects.
#include "QVLoginManagerFixture.h"

#include "Deep_Layer/QVPCBaseDataModel.h"
#include "Middle_Layer/QVServerInitProcessor.h"
#include "RecordingRequester.h"

#include <gtest/gtest.h>

#include <QThread>

#include <mutex>

using namespace std::chrono_literals;

namespace {

const QString TimeoutText = QStringLiteral("登录服务器超时");
const QString Disconnected = QString(AppNotification::socketDidDisconnect);
const QString TimedOut = QString(AppNotification::QVConnectedToServerTimeOut);
const QString Connected = QString(AppNotification::socketDidConnectToHost);
const QString ReloadNotice = QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification);

// A fake-service login up to the connect, then a good verification.
void logInVerified(LoginFixture& f, const QString& name = QStringLiteral("alice"))
{
    const int connects = int(f.fake().connects().size());
    f.login(QuoteLoginService::AccountLogin, LoginFixture::user(name, name + "-pw"));
    ASSERT_TRUE(f.waitForConnects(connects + 1));
    f.fake().simulateConnected();
    f.verify("0");
    f.timers.advance(QVLoginManager::SuccessDelay);
}

// A resolver that notes the threads it is asked on.
class ThreadNotingResolver : public FakeHostResolver
{
public:
    std::optional<QStringList> resolve(const QString& host) override
    {
        {
            std::lock_guard lock(m_threadsMutex);
            m_threads.append(QThread::currentThread());
        }
        return FakeHostResolver::resolve(host);
    }

    QList<QThread*> threads() const
    {
        std::lock_guard lock(m_threadsMutex);
        return m_threads;
    }

private:
    mutable std::mutex m_threadsMutex;
    QList<QThread*> m_threads;
};

} // namespace

TEST(QVLoginManager, VerifyCodesGiveTheirFailureTexts)
{
    const struct
    {
        std::optional<QString> code;
        QString text;
    } cases[] = {
        {"1", "登录失败！\n原因：未注册"},
        {"2", "内部用户登录"},
        {"3", "测试用户登录"},
        {"-1", "登录失败，不再自动重试"},
        {"-2", "登录失败，请切换站点后重试"},
        {"-3", "登录失败！\n客户端版本过低，请升级后重试！"},
        {"4", "登录失败！原因未知"},
        {"", "登录失败！原因未知"},
        {std::nullopt, "登录失败！原因未知"},
        {"0abc", "登录失败！原因未知"},
    };
    LoginFixture f(LoginFixture::Link::FakeService);
    qint64 serverTime = LoginFixture::ServerTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or("(missing)").toStdString());
        f.failures.clear();
        f.login(99, LoginFixture::user("alice", "a-pw"));
        QVariantMap reply{{"S-Time", QString::number(++serverTime)}};
        if (c.code)
            reply.insert("VerifyCode", *c.code);
        f.verify(reply);
        EXPECT_EQ(f.failures, QStringList{c.text});
        EXPECT_FALSE(f.manager.connectFailed());
        // The server clock is taken from every reply.
        EXPECT_EQ(f.manager.getServerTime(), serverTime);
    }
}

TEST(QVLoginManager, ServerClockRunsOnFromTheVerifyReply)
{
    LoginFixture f(LoginFixture::Link::FakeService);
    const QDateTime start = f.timers.clock().now();
    EXPECT_EQ(f.manager.getServerTime(), std::nullopt);
    EXPECT_EQ(f.manager.getServerDate(), start);

    f.verify(QVariantMap{{"VerifyCode", "1"}, {"S-Time", "1709519400.9"}});
    f.timers.clock().advance(10s);
    EXPECT_EQ(f.manager.getServerTime(), 1709519410);
    EXPECT_EQ(f.manager.getServerDate(), QDateTime::fromSecsSinceEpoch(1709519410, Qt::UTC));

    for (const QVariantMap& reply : {QVariantMap{{"VerifyCode", "1"}, {"S-Time", "0"}}, QVariantMap{{"VerifyCode", "1"}},
                                     QVariantMap{{"VerifyCode", "1"}, {"S-Time", "soon"}},
                                     QVariantMap{{"VerifyCode", "1"}, {"S-Time", "1e300"}}}) {
        f.verify(reply);
        EXPECT_EQ(f.manager.getServerTime(), std::nullopt);
        EXPECT_EQ(f.manager.getServerDate(), f.timers.clock().now());
    }
    // What is not a reply's dictionary is ignored.
    f.center.post(QString(AppNotification::qvlogin), QStringLiteral("VerifyCode=0"));
    EXPECT_EQ(f.manager.getServerTime(), std::nullopt);
}

TEST(QVLoginManager, AfterAVerifyFailureATimeOutCallsNoBlockButIsStillPosted)
{
    LoginFixture f;
    f.quote.setLoginScripts({{FakeQuoteServer::verifyText("-2", LoginFixture::ServerTime), true}});
    f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));

    ASSERT_TRUE(waitFor([&] { return f.spy.count(TimedOut) == 1; }));
    EXPECT_EQ(f.failures, QStringList{"登录失败，请切换站点后重试"});
    EXPECT_EQ(f.spy.names(), QStringList({Connected, Disconnected, TimedOut}));
    EXPECT_TRUE(f.successes.isEmpty());
}

TEST(QVLoginManager, RefusedAddressesAreReportedOnceUntilAManualReconnect)
{
    LoginFixture f(LoginFixture::Link::FakeService);
    f.resolver.setAnswer(LoginFixture::QuoteHost, {"127.0.0.1", "127.0.0.2"});
    f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));
    ASSERT_TRUE(f.waitForConnects(1));
    f.fake().simulateDisconnected("refused");
    ASSERT_EQ(f.fake().connects().size(), 2);
    EXPECT_EQ(f.fake().connects().at(1).host, "127.0.0.2");
    EXPECT_TRUE(f.spy.names().isEmpty());
    f.fake().simulateDisconnected("refused");
    EXPECT_EQ(f.spy.names(), QStringList({Disconnected, TimedOut}));
    EXPECT_EQ(f.failures, QStringList{TimeoutText});

    // A new login fails silently: the report stands.
    f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));
    ASSERT_TRUE(f.waitForConnects(3));
    for (int attempt = 3; attempt <= 5; ++attempt) {
        ASSERT_EQ(f.fake().connects().size(), attempt);
        f.fake().simulateDisconnected("refused");
    }
    EXPECT_EQ(f.spy.names(), QStringList({Disconnected, TimedOut}));

    // After the last address the walk tries the first one twice.
    f.manager.connectToServerManually();
    ASSERT_TRUE(f.waitForConnects(6));
    for (int attempt = 6; attempt <= 8; ++attempt) {
        ASSERT_EQ(f.fake().connects().size(), attempt);
        f.fake().simulateDisconnected("refused");
    }
    EXPECT_EQ(f.spy.names(), QStringList({Disconnected, TimedOut, Disconnected, TimedOut}));

    // So does a socket that connects.
    f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));
    ASSERT_TRUE(f.waitForConnects(9));
    f.fake().simulateConnected();
    for (int attempt = 9; attempt <= 11; ++attempt) {
        ASSERT_EQ(f.fake().connects().size(), attempt);
        f.fake().simulateDisconnected("refused");
    }
    EXPECT_EQ(f.spy.count(Connected), 1);
    EXPECT_EQ(f.spy.count(TimedOut), 3);
    EXPECT_EQ(f.failures, QStringList({TimeoutText, TimeoutText, TimeoutText}));
}

TEST(QVLoginManager, RefusedSocketsEndInTheTimeOutReport)
{
    LoginFixture f;
    const quint16 refusing = FakeQuoteServer::refusingPort();
    f.defaults.setObject("127.0.0.1", "ServerIP");
    f.defaults.setObject(refusing, "ServerPort");
    f.resolver.setAnswer("127.0.0.1", {"127.0.0.1"});
    f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));

    ASSERT_TRUE(waitFor([&] { return f.failures.size() == 1; }));
    EXPECT_EQ(f.failures, QStringList{TimeoutText});
    EXPECT_EQ(f.spy.names(), QStringList({Disconnected, TimedOut}));
    EXPECT_EQ(f.quote.connectionCount(), 0);
}

TEST(QVLoginManager, ConnectStepChoosesTheServer)
{
    const struct
    {
        const char* name;
        QVariant serverIp;
        QVariant serverPort;
        QString host;
        bool defaultPort;
    } cases[] = {
        {"default", QVariant(), QVariant(), "127.0.0.1", true},
        {"override", "override.test", 9700, "10.1.1.1", false},
        {"port out of range", "override.test", 70000, "127.0.0.1", true},
        {"host alone", "override.test", QVariant(), "127.0.0.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginFixture f(LoginFixture::Link::FakeService);
        f.resolver.setAnswer("override.test", {"10.1.1.1"});
        if (c.serverIp.isValid())
            f.defaults.setObject(c.serverIp, "ServerIP");
        if (c.serverPort.isValid())
            f.defaults.setObject(c.serverPort, "ServerPort");
        f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));
        ASSERT_TRUE(f.waitForConnects(1));
        EXPECT_EQ(f.fake().connects().first().host, c.host);
        EXPECT_EQ(f.fake().connects().first().port, c.defaultPort ? f.quote.port() : 9700);
        EXPECT_DOUBLE_EQ(f.fake().connects().first().timeoutSeconds, 2.0);
    }
}

TEST(QVLoginManager, BrokerBuildConnectsItsOwnServersAndIgnoresTheOverride)
{
    LoginFixture f(LoginFixture::Link::FakeService, QStringLiteral("one=10.2.2.1:9611|two=10.2.2.2:9612"));
    f.defaults.setObject("10.9.9.9", "ServerIP");
    f.defaults.setObject(9999, "ServerPort");
    f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));

    ASSERT_TRUE(f.waitForConnects(1));
    EXPECT_EQ(f.fake().connects().first().host, "10.2.2.1");
    EXPECT_EQ(f.fake().connects().first().port, 9611);
    f.fake().simulateDisconnected("refused");
    EXPECT_EQ(f.fake().connects().at(1).host, "10.2.2.2");
    EXPECT_EQ(f.fake().connects().at(1).port, 9612);
    EXPECT_TRUE(f.resolver.askedHosts().isEmpty());
}

TEST(QVLoginManager, BrokerBuildWithoutAnAddressReportsAFailure)
{
    const struct
    {
        QString servers;
        QStringList failures;
        QStringList posts;
    } cases[] = {
        {"", {"连接主站失败，无可用行情主站！"}, {}},
        {"one=nowhere.test:9611", {TimeoutText}, {Disconnected, TimedOut}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.servers.toStdString());
        LoginFixture f(LoginFixture::Link::FakeService, c.servers);
        f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));
        ASSERT_TRUE(f.waitForFailures(1));
        EXPECT_EQ(f.failures, c.failures);
        EXPECT_EQ(f.spy.names(), c.posts);
        EXPECT_TRUE(f.fake().connects().isEmpty());
    }
}

TEST(QVLoginManager, ResolutionRunsOnTheWorkerAndTheConnectOnTheGuiThread)
{
    LoginFixture f(LoginFixture::Link::FakeService);
    ThreadNotingResolver resolver;
    resolver.setAnswer(LoginFixture::QuoteHost, {"127.0.0.1"});
    DNSAnalyse addresses(DNSAnalyse::Collaborators{f.service.get(), &resolver, &f.route, &f.endpoints, &f.customInfo});
    QVLoginManager::Collaborators with{f.service.get(), &addresses, &f.client, &f.endpoints, &f.customInfo, &f.users,
                                       &f.selfStock, &f.defaults, &f.secrets, &f.center, &f.timers, &f.timers.clock(),
                                       &f.alerts, &f.reachability, &f.wake};
    QVLoginManager manager(with);
    manager.connectToQuotaServer(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"), nullptr, nullptr);
    // A second step while the first may still resolve: each keeps its own packet and port.
    ASSERT_TRUE(waitFor([&] { return f.passport.requests().size() == 1 && !resolver.threads().isEmpty(); }));
    manager.connectToServerManually();

    ASSERT_TRUE(f.waitForConnects(2));
    ASSERT_EQ(resolver.threads().size(), 2);
    EXPECT_NE(resolver.threads().first(), QThread::currentThread());
    EXPECT_EQ(f.fake().connects().at(0).loginPacket, f.fake().connects().at(1).loginPacket);
    EXPECT_EQ(f.fake().connects().at(1).port, f.quote.port());
}

TEST(QVLoginManager, GoodVerifyStartsSelfStocksServerInitAndThePulse)
{
    LoginFixture f(LoginFixture::Link::FakeService);
    logInVerified(f);

    EXPECT_EQ(f.successes.size(), 1);
    EXPECT_TRUE(f.fake().writtenTexts().contains(QVServerInitProcessor::requestText()));
    ASSERT_TRUE(waitFor([&] { return !f.selfStockServer.requestsOf("get").isEmpty(); }));
    EXPECT_EQ(f.selfStockServer.requestsOf("get").first().account, "alice");

    // A later verify runs the success block again; the failure block is gone.
    f.verify("0");
    f.timers.advance(QVLoginManager::SuccessDelay);
    EXPECT_EQ(f.successes.size(), 2);
    EXPECT_FALSE(f.manager.connectFailed());

    // The pulse reconnects a dropped connection every second.
    const int connects = int(f.fake().connects().size());
    f.fake().simulateDisconnected("reset");
    f.timers.advance(QVLoginManager::PulsePeriod);
    ASSERT_TRUE(f.waitForConnects(connects + 1));
    EXPECT_EQ(f.fake().connects().last().host, "127.0.0.1");
    EXPECT_EQ(f.resolver.askedHosts().size(), 1);
}

TEST(QVLoginManager, ServerDropIsReconnectedByThePulseOverTheSocket)
{
    LoginFixture f;
    f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));
    ASSERT_TRUE(waitFor([&] { return f.manager.getServerTime().has_value(); }));
    f.timers.advance(QVLoginManager::SuccessDelay);
    ASSERT_EQ(f.successes.size(), 1);

    f.quote.dropConnections();
    ASSERT_TRUE(waitFor([&] { return f.service->isDisconnected(); }));
    f.timers.advance(QVLoginManager::PulsePeriod);
    ASSERT_TRUE(waitFor([&] { return f.quote.connectionCount() == 2 && f.quote.loginPackets().size() == 2; }));
    EXPECT_EQ(f.quote.loginPackets().at(1), f.quote.loginPackets().at(0));
    ASSERT_TRUE(waitFor([&] { return f.spy.count(Connected) == 2; }));
}

TEST(QVLoginManager, OversizedFrameDropsTheLinkWhichLogsInAgainAndAnswers)
{
    LoginFixture f;
    f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));
    ASSERT_TRUE(waitFor([&] { return f.manager.getServerTime().has_value(); }));
    f.timers.advance(QVLoginManager::SuccessDelay);

    f.quote.sendRaw(QByteArray(4, char(0xFD)) + "FFFFFFF0" + QByteArray(1, '\0') + QByteArray(4096, 'x'));
    ASSERT_TRUE(waitFor([&] { return f.service->isDisconnected(); }));
    f.timers.advance(QVLoginManager::PulsePeriod);
    ASSERT_TRUE(waitFor([&] { return f.quote.loginPackets().size() == 2 && f.spy.count(Connected) == 2; }));

    RecordingRequester requester;
    f.service->writeTextData(QStringLiteral("id=1&instance=4000001&codelist=1A0001&market=USHI&datatype=5,10"), 10.0,
                             &requester, 4000001);
    ASSERT_TRUE(waitFor([&] { return requester.models.size() == 1; }));
    EXPECT_EQ(requester.models[0]->instanceId(), 4000001);
}

TEST(QVLoginManager, ReachabilityChangesReopenTheConnectionAfterTheFirstVerify)
{
    LoginFixture f(LoginFixture::Link::FakeService);
    ASSERT_TRUE(f.reachability.isStarted());
    f.reachability.fire();
    EXPECT_TRUE(f.fake().connects().isEmpty());

    logInVerified(f);
    for (int change = 1; change <= 2; ++change) {
        f.reachability.fire();
        ASSERT_TRUE(f.waitForConnects(1 + change));
        f.fake().simulateConnected();
    }
}

TEST(QVLoginManager, WakeDisconnectsAndTellsTheTradeSessionsThreeSecondsLater)
{
    const QString tradeLinkLost(AppNotification::JYNotification_Network_NotReachable);
    LoginFixture f(LoginFixture::Link::FakeService);
    ASSERT_TRUE(f.wake.isStarted());
    logInVerified(f);
    ASSERT_FALSE(f.service->isDisconnected());

    f.wake.fire();
    f.timers.advance(QVLoginManager::WakeDelay - 1ms);
    EXPECT_FALSE(f.service->isDisconnected());
    EXPECT_EQ(f.spy.count(tradeLinkLost), 0);
    f.timers.advance(1ms);
    EXPECT_TRUE(f.service->isDisconnected());
    EXPECT_EQ(f.spy.count(tradeLinkLost), 1);
}

TEST(QVLoginManager, ChangeToTheStoredAccountDoesNothing)
{
    LoginFixture f(LoginFixture::Link::FakeService);
    logInVerified(f);
    const int requests = int(f.passport.requests().size());

    f.login(QuoteLoginService::ChangeAccount, LoginFixture::user("alice", "other"));
    EXPECT_EQ(f.passport.requests().size(), requests);
    EXPECT_FALSE(f.manager.isChangingAccount());
    EXPECT_FALSE(f.service->isDisconnected());
    EXPECT_EQ(f.successes.size(), 1);
    EXPECT_TRUE(f.failures.isEmpty());
}

TEST(QVLoginManager, ChangeWithUnsyncedSelfStocksPushesThemAndWaitsForTheAlert)
{
    LoginFixture f(LoginFixture::Link::FakeService);
    logInVerified(f);
    ASSERT_TRUE(waitFor([&] { return !f.selfStockServer.requestsOf("get").isEmpty(); }));
    f.selfStock.addSelfStockToServer("USHA600000");
    ASSERT_TRUE(f.selfStock.didLocalSelfStocksChanged());

    f.login(QuoteLoginService::ChangeAccount, LoginFixture::user("bob", "b-pw"));
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown().first().kind, FakeAlertPresenter::Kind::Modal);
    EXPECT_EQ(f.alerts.shown().first().request.messageText,
              QStringLiteral("\n您当前帐户还有自选股没同步好，请点击确认，同步后切换。\n"));
    EXPECT_EQ(f.alerts.shown().first().request.buttons, QStringList{"确认"});
    ASSERT_TRUE(waitFor([&] { return !f.selfStockServer.requestsOf("put").isEmpty(); }));
    EXPECT_EQ(f.selfStockServer.requestsOf("put").first().account, "alice");
    EXPECT_TRUE(f.selfStockServer.requestsOf("put").first().list.contains("USHA600000"));
    EXPECT_FALSE(f.service->isDisconnected());

    f.alerts.answer(0);
    EXPECT_TRUE(f.service->isDisconnected());
    EXPECT_TRUE(f.manager.isChangingAccount());
    ASSERT_TRUE(f.waitForConnects(2));
    EXPECT_EQ(f.passport.requests().last().values.value("account"), "bob");
}

TEST(QVLoginManager, FailedChangeFallsBackToTheTouristAccount)
{
    const struct
    {
        FakePassportServer::Variant variant;
        QString failure;
    } cases[] = {
        {FakePassportServer::Variant::Message, QStringLiteral("密码错误")},
        {FakePassportServer::Variant::ServerError, TimeoutText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure.toStdString());
        LoginFixture f(LoginFixture::Link::FakeService);
        f.defaults.setObject(1, "rememberPsw");
        UserEntity tourist = LoginFixture::user("guest1", "g1");
        tourist.setUserInfoDict({{"accountType", "tourist"}});
        f.users.saveUserEntityWithArchiver(tourist);
        UserEntity alice = LoginFixture::user("alice", "a-pw");
        alice.setUserInfoDict({{"accountType", "register"}});
        f.users.saveUserEntityWithArchiver(alice);
        f.passport.queueVariant(c.variant, c.failure);

        f.login(QuoteLoginService::ChangeAccount, LoginFixture::user("bob", "b-pw"));
        EXPECT_TRUE(f.manager.isChangingAccount());
        ASSERT_TRUE(f.waitForConnects(1));
        EXPECT_EQ(f.failures, QStringList{c.failure});
        EXPECT_FALSE(f.manager.isChangingAccount());
        ASSERT_EQ(f.passport.requests().size(), 2);
        EXPECT_EQ(f.passport.requests().at(0).values.value("account"), "bob");
        EXPECT_EQ(f.passport.requests().at(1).values.value("account"), "guest1");
        EXPECT_EQ(f.passport.requests().at(1).values.value("passwd"), "g1");
    }
}

TEST(QVLoginManager, SuccessfulChangePostsTheReloadAndKeepsTheFailureBlock)
{
    LoginFixture f(LoginFixture::Link::FakeService);
    logInVerified(f);
    ASSERT_FALSE(f.manager.connectFailed());

    f.login(QuoteLoginService::ChangeAccount, LoginFixture::user("bob", "b-pw"));
    ASSERT_TRUE(f.waitForConnects(2));
    // While the change runs, neither the pulse nor reachability reconnects.
    f.reachability.fire();
    f.timers.advance(QVLoginManager::PulsePeriod);
    EXPECT_EQ(f.fake().connects().size(), 2);

    f.fake().simulateConnected();
    f.verify("0");
    f.timers.advance(QVLoginManager::SuccessDelay);
    ASSERT_EQ(f.successes.size(), 2);
    EXPECT_EQ(f.successes.last().userName(), "bob");
    EXPECT_EQ(f.spy.count(ReloadNotice), 1);
    EXPECT_EQ(f.spy.lastObject(ReloadNotice), QVariant(QStringLiteral("isChangeAccount")));
    EXPECT_TRUE(f.manager.connectFailed());
    EXPECT_FALSE(f.manager.isChangingAccount());
}

TEST(QVLoginManager, ConnectionWithoutAVerifyReplyIsClosedAtTheTimeOutAsAFailedOne)
{
    const struct
    {
        const char* name;
        std::optional<QString> code;
        bool closed;
        QStringList failures;
    } cases[] = {
        {"no reply", std::nullopt, true, {TimeoutText}},
        {"good reply", "0", false, {}},
        {"refusing reply", "-2", false, {"登录失败，请切换站点后重试"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginFixture f(LoginFixture::Link::FakeService);
        f.login(QuoteLoginService::AccountLogin, LoginFixture::user("alice", "a-pw"));
        ASSERT_TRUE(f.waitForConnects(1));
        f.fake().simulateConnected();
        f.timers.advance(QVLoginManager::VerifyTimeout - 1ms);
        if (c.code)
            f.verify(*c.code);
        EXPECT_FALSE(f.service->isDisconnected());
        EXPECT_EQ(f.failures, c.code ? c.failures : QStringList());

        f.timers.advance(1ms);
        EXPECT_EQ(f.service->isDisconnected(), c.closed);
        EXPECT_EQ(f.failures, c.failures);
        EXPECT_EQ(f.spy.count(TimedOut), c.closed ? 1 : 0);
        EXPECT_EQ(f.fake().connects().size(), 1);
    }
}

TEST(QVLoginManager, ReconnectionWithoutAVerifyReplyIsClosedAndTriedAgain)
{
    LoginFixture f(LoginFixture::Link::FakeService);
    logInVerified(f);
    f.fake().simulateDisconnected("reset");
    f.timers.advance(QVLoginManager::PulsePeriod);
    ASSERT_TRUE(f.waitForConnects(2));
    f.fake().simulateConnected();

    f.timers.advance(QVLoginManager::VerifyTimeout);
    EXPECT_EQ(f.fake().connects().size(), 3);
    f.fake().simulateConnected();
    f.verify("0");
    f.timers.advance(QVLoginManager::SuccessDelay);
    EXPECT_EQ(f.successes.size(), 2);
    EXPECT_TRUE(f.failures.isEmpty());
    f.timers.advance(QVLoginManager::VerifyTimeout);
    EXPECT_FALSE(f.service->isDisconnected());
}
