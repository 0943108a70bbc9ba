#pragma once

#include "CountingHttpClient.h"
#include "EndpointsWith.h"
#include "FakeBrokerService.h"
#include "FakeHttpServer.h"
#include "FakeTimerFactory.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"
#include "WaitFor.h"

#include "Platform/Endpoints.h"
#include "Platform/NetworkHttpClient.h"
#include "Trade/configmanager.h"
#include "Trade/servercfgManager.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A broker list over the public trade module with a broker level of its own (its server.ini
// written by the test), the broker service on loopback at both of its addresses, fake timers, an
// HTTP client that counts its answers and the quote user id of the accounts' bridge.
struct BrokerListFixture
{
    static constexpr quint16 TradePort = 17666;

    explicit BrokerListFixture(const QString& level)
        : home(level)
    {
        EXPECT_TRUE(http.listen());
        endpoints = endpointsWith({{QStringLiteral("BrokerServiceHost"), http.baseAddress()},
                                   {QStringLiteral("TradeWebHost"), http.baseAddress()}});
        manager = std::make_unique<servercfgManager>(collaborators());
    }

    servercfgManager::Collaborators collaborators()
    {
        return {TradeEngineHome::publicModule(), &accounts.bridge, &config, &client, &endpoints, &timers};
    }

    // The broker level's server.ini, read again by the list.
    bool writeServerList(const QByteArray& text)
    {
        const bool written = home.writeBrokerFile(QStringLiteral("server.ini"), text);
        manager->reInitServerInfo();
        return written;
    }

    // Starts a synchronisation that records its blocks.
    void synchronise(const QString& userId)
    {
        manager->requestBrokerWithUserid(
            userId, [this] { ++successes; }, [this](const QString& message) { failures.append(message); });
    }

    // Waits until every request sent so far has been answered.
    bool settle()
    {
        return waitFor([this] { return client.finished() == client.requested(); });
    }

    int listRequests() const { return int(service.requestsOf(QStringLiteral("wt_query_yyb_user")).size()); }
    int detailRequests() const { return int(service.requestsOf(QStringLiteral("wt_query_detail")).size()); }

    FakeHttpServer http;
    FakeBrokerService service{http, TradePort};
    Endpoints endpoints = Endpoints::load(QString());
    FakeTimerFactory timers;
    NetworkHttpClient network{&timers};
    CountingHttpClient client{network};
    TradeEngineHome home;
    configmanager config{{nullptr, nullptr, nullptr, TradeEngineHome::publicModule()}};
    TradeAccountFixture accounts;
    std::unique_ptr<servercfgManager> manager;
    int successes = 0;
    QStringList failures;
};
