#pragma once

#include "SelfStockFixture.h"

#include "CountingQuoteTransport.h"
#include "FakeAlertPresenter.h"
#include "FakeHostResolver.h"
#include "FakeNetworkRouteCheck.h"
#include "FakeReachabilityMonitor.h"
#include "FakePassportServer.h"
#include "FakeSystemEventSource.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Middle_Layer/QVPCAuthProcessor.h"
#include "Platform/UserDefaults.h"
#include "Public/DNSAnalyse.h"
#include "Public/QVLoginManager.h"

// A login manager over fakes: the fake passport and self-stock services on one loopback HTTP
// server, the quote host "quote.test" resolved to 127.0.0.1 and the port of a fake quote server
// (or a FakeDataService when no socket is wanted), fake timers and clock, its own notification
// centre, defaults, user store and secrets, and fake reachability, wake and alerts.
struct LoginFixture
{
    // The quote connection: a socket to the fake quote server, or a FakeDataService.
    enum class Link { Socket, FakeService };

    // An hour ahead of FakeClock's start.
    static constexpr qint64 ServerTime = 1709519400;
    static inline const QString QuoteHost = QStringLiteral("quote.test");

    // brokerServers: a broker build with this "HQSERVER" text.
    explicit LoginFixture(Link chosen = Link::Socket, std::optional<QString> brokerServers = std::nullopt)
        : link(chosen)
        , brokerServers(std::move(brokerServers))
    {
        resolver.setAnswer(QuoteHost, {QStringLiteral("127.0.0.1")});
    }

    static UserEntity user(const QString& name, const QString& password)
    {
        UserEntity entity;
        entity.setUserName(name);
        entity.setPassword(password);
        return entity;
    }

    void login(unsigned kind, const std::optional<UserEntity>& entity)
    {
        manager.connectToQuotaServer(kind, entity, [this](const UserEntity& u) { successes.append(u); },
                                     [this](const QString& message) { failures.append(message); });
    }

    // The verify reply as the auth processor announces it.
    void verify(const QVariantMap& reply) { center.post(QString(AppNotification::qvlogin), reply); }
    void verify(const QString& code) { verify({{"VerifyCode", code}, {"S-Time", QString::number(ServerTime)}}); }

    FakeDataService& fake() { return static_cast<FakeDataService&>(*service); }
    bool waitForConnects(int count) { return waitFor([&] { return fake().connects().size() >= count; }); }
    bool waitForFailures(int count) { return waitFor([&] { return failures.size() >= count; }); }

    QString writeEndpoints() const
    {
        const QString path = dir.filePath(QStringLiteral("endpoints.plist"));
        PropertyList::write(QVariantMap{{"PassportHost", http.baseAddress()},
                                        {"SelfStockHost", http.baseAddress()},
                                        {"SelfStockCodecTable", SelfStockFixture::Table},
                                        {"QuoteHost", QuoteHost},
                                        {"QuotePort", quote.port()},
                                        {"QuoteAddresses", QStringList{QStringLiteral("127.0.0.1")}}},
                            path);
        return path;
    }

    QString writeCustomisation() const
    {
        if (!brokerServers)
            return QStringLiteral("/nonexistent/dingzhi.plist");
        const QString path = dir.filePath(QStringLiteral("dingzhi.plist"));
        PropertyList::write(QVariantMap{{"QSCUSTOMIZED", true}, {"QSNAME", "TEST"}, {"HQSERVER", *brokerServers}},
                            path);
        return path;
    }

    std::unique_ptr<MacDataService> makeService()
    {
        if (link == Link::FakeService)
            return std::make_unique<FakeDataService>();
        auto counting = std::make_unique<CountingQuoteTransport>(std::make_unique<MacDataServiceSocketTransport>(&timers));
        transport = counting.get();
        auto socketService = std::make_unique<MacDataService>(std::move(counting));
        socketService->registerAuthProcessor(std::make_unique<QVPCAuthProcessor>(&center));
        return socketService;
    }

    TemporaryDocuments documents;
    QTemporaryDir dir;
    FakeHttpServer http;
    FakePassportServer passport{http};
    FakeSelfStockServer selfStockServer{http, SelfStockFixture::Table};
    FakeQuoteServer quote{[] { return ServerTime; }};
    const bool listening = http.listen() && quote.listen();
    FakeTimerFactory timers;
    NotificationCenter center;
    NotificationSpy spy{center,
                        {QString(AppNotification::socketDidConnectToHost), QString(AppNotification::socketDidDisconnect),
                         QString(AppNotification::QVConnectedToServerTimeOut),
                         QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification),
                         QString(AppNotification::JYNotification_Network_NotReachable)}};
    MemorySecretStore secrets;
    UserInfoManager users{&secrets};
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.ini"))};
    Link link;
    std::optional<QString> brokerServers;
    Endpoints endpoints = Endpoints::load(writeEndpoints());
    CountingQuoteTransport* transport = nullptr;  // the socket link's
    CustomInfo customInfo{writeCustomisation()};
    std::unique_ptr<MacDataService> service = makeService();
    FakeHostResolver resolver;
    FakeNetworkRouteCheck route;
    DNSAnalyse addresses{DNSAnalyse::Collaborators{service.get(), &resolver, &route, &endpoints, &customInfo}};
    NetworkHttpClient client{&timers};
    SelfStock selfStock{SelfStock::Collaborators{service.get(), &client, &timers, &timers.clock(), &center, &customInfo,
                                                 &users, &endpoints}};
    FakeAlertPresenter alerts;
    FakeReachabilityMonitor reachability{center};
    FakeWakeSource wake{center};
    QVLoginManager manager{QVLoginManager::Collaborators{
        service.get(), &addresses, &client, &endpoints, &customInfo, &users, &selfStock, &defaults, &secrets, &center,
        &timers, &timers.clock(), &alerts, &reachability, &wake}};

    QList<UserEntity> successes;
    QStringList failures;
};
