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
// server list. Fails with HTTP 500 on demand per kind. onRequest runs before each answer. With
// a storage file the server list starts as the file holds it and every put is written to it
// (one stock key a line), so the list outlives the server.
class FakeSelfStockServer
{
public:
    FakeSelfStockServer(FakeHttpServer& http, const QString& table);

    void setServerList(const QStringList& list) { m_serverList = list; }
    // Reads the list from the file when it exists and keeps each put in it; false (and the list
    // untouched) when the file cannot be read.
    bool setStorage(const QString& path);
    QStringList serverList() const { return m_serverList; }
    void setFailing(const QString& kind, bool failing);
    void setOnRequest(std::function<void(const FakeSelfStockRequest&)> hook) { m_onRequest = std::move(hook); }

    const QList<FakeSelfStockRequest>& requests() const { return m_requests; }
    QList<FakeSelfStockRequest> requestsOf(const QString& kind) const;
    // Requests whose parameter could not be decoded.
    int undecodable() const { return m_undecodable; }

    QByteArray encodeReply(const QStringList& list) const;

private:
    void store() const;

    QString m_table;
    QString m_storage;
    QStringList m_serverList;
    QSet<QString> m_failing;
    std::function<void(const FakeSelfStockRequest&)> m_onRequest;
    QList<FakeSelfStockRequest> m_requests;
    int m_undecodable = 0;
};
