#pragma once

#include "FakeHttpRequest.h"

#include <QList>
#include <QString>

#include <functional>

class FakeHttpServer;

// One trade server of a listed branch: "wt_name", "wt_ip" and the port list "wt_port".
struct FakeListedServer
{
    QString name;
    QString ip;
    QString ports;
};

// One branch of the user's broker list, as the "item" attributes carry it, with its servers.
struct FakeListedBroker
{
    QString qsid;
    QString yybrid;
    QString yybid;
    QString version;
    QString qsName;
    QString yybName;
    QString authmode;
    QString authType;
    QString accountType;
    QList<FakeListedServer> servers;
};

// The broker service's routes on a FakeHttpServer, answered with GBK XML of "item" elements:
//   /wt?reqtype=wt_query_yyb_user&userid=…  the user's brokers (the simulated one as set);
//   /wt?reqtype=wt_query_detail&qsid=…&yybrid=…  that branch's servers ("wt_name", "wt_ip",
//     "wt_port"), none for a branch it does not list;
//   /ao/broker/add/?…  adds the simulated broker: JSON {"code":"0"} (or HTTP 500 while add
//     failures are set), which lists it from then on when it is listed only after an add;
//   /ao/api/addmncg/?userid=…  activates the user for simulated trading: JSON {"errorcode": 0}, or
//     the code set, or HTTP 500 while activation fails.
// By default it lists the demo broker and the simulated broker of the fake trade server's book
// (FakeBrokerBook), each with one server at 127.0.0.1 and the given trade port (QOVAN) and 443
// (SSL). Runs on the server's thread.
class FakeBrokerService
{
public:
    enum class Simulated { Listed, ListedAfterAdd, Unlisted };

    static constexpr quint16 DefaultTradePort = 17601;
    static constexpr const char* SimulatedYybrid = "48";

    explicit FakeBrokerService(FakeHttpServer& http, quint16 tradePort = DefaultTradePort);

    static FakeListedBroker demoBroker(quint16 tradePort = DefaultTradePort);
    static FakeListedBroker simulatedBroker(quint16 tradePort = DefaultTradePort);

    // The user's brokers but the simulated one.
    void setBrokers(const QList<FakeListedBroker>& brokers) { m_brokers = brokers; }
    void setSimulated(Simulated simulated) { m_simulated = simulated; }
    void setListFails(bool fails) { m_listFails = fails; }
    // The next add requests answer HTTP 500.
    void setAddFailures(int failures) { m_addFailures = failures; }
    void setActivationErrorCode(int code) { m_activationErrorCode = code; }
    void setActivationFails(bool fails) { m_activationFails = fails; }

    // The requests of a "/wt" kind ("wt_query_yyb_user", "wt_query_detail"), and the add requests.
    QList<FakeHttpRequest> requestsOf(const QString& reqtype) const;
    QList<FakeHttpRequest> addRequests() const;
    QList<FakeHttpRequest> activationRequests() const;

private:
    QList<FakeHttpRequest> requestsWhere(const std::function<bool(const FakeHttpRequest&)>& wanted) const;
    QList<FakeListedBroker> listed() const;
    QByteArray brokerList() const;
    QByteArray brokerDetail(const FakeHttpRequest& request) const;

    FakeHttpServer& m_http;
    QList<FakeListedBroker> m_brokers;
    FakeListedBroker m_simulatedBroker;
    Simulated m_simulated = Simulated::Listed;
    bool m_listFails = false;
    bool m_added = false;
    int m_addFailures = 0;
    int m_activationErrorCode = 0;
    bool m_activationFails = false;
};
