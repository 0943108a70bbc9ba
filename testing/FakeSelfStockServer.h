#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class FakeHttpServer;

// One request the fake self-stock server decoded: "get" or "put", with its account,
// password and (for a put) the pushed list.
struct FakeSelfStockRequest
{
    QString kind;
    QString account;
    QString password;
    QStringList list;
    QString rawList;  // the "selfstock" value as sent, e.g. "|" for an empty list
};

// The self-stock service on a FakeHttpServer ("/my_stock.php"): decodes "param=" with
// the test's 64-character table, answers "do=get" with its server list in the reply form
// ("SelfStock=A|B|&num=2", GB18030, encoded with the table) and takes "do=put" as the new
// server list. Fails with HTTP 500 on demand per kind. onRequest runs before each answer.
class FakeSelfStockServer
{
public:
    FakeSelfStockServer(FakeHttpServer& http, const QString& table);

    void setServerList(const QStringList& list) { m_serverList = list; }
    QStringList serverList() const { return m_serverList; }
    void setFailing(const QString& kind, bool failing);
    void setOnRequest(std::function<void(const FakeSelfStockRequest&)> hook) { m_onRequest = std::move(hook); }

    const QList<FakeSelfStockRequest>& requests() const { return m_requests; }
    QList<FakeSelfStockRequest> requestsOf(const QString& kind) const;
    // Requests whose parameter could not be decoded.
    int undecodable() const { return m_undecodable; }

    QByteArray encodeReply(const QStringList& list) const;

private:
    QString m_table;
    QStringList m_serverList;
    QSet<QString> m_failing;
    std::function<void(const FakeSelfStockRequest&)> m_onRequest;
    QList<FakeSelfStockRequest> m_requests;
    int m_undecodable = 0;
};
