#pragma once

#include "FakeHttpRequest.h"
#include "FakeHttpResponse.h"

#include <QHash>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

// A minimal HTTP/1.1 server on 127.0.0.1 for tests and the run command's fakes.
//
// Each path answers with a canned response or a handler, or its folder's handler; other paths
// get 404. Every
// request is recorded (method, path, query, headers, body) before it is answered,
// and each answer closes its connection. The server can stop listening, so that
// connections are refused, or stall: take requests and never answer. Malformed or
// oversized requests get 400 and a closed connection. Runs on the event loop of the
// thread that made it.
class FakeHttpServer
{
public:
    using Handler = std::function<FakeHttpResponse(const FakeHttpRequest&)>;
    enum class Mode { Answer, Stall, Refuse };

    static constexpr qsizetype MaximumHeadSize = 64 * 1024;
    static constexpr qsizetype MaximumBodySize = 4 * 1024 * 1024;

    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // Port 0 takes a free port.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // "http://127.0.0.1:port"
    QString baseAddress() const;

    void route(const QString& path, const FakeHttpResponse& response);
    void route(const QString& path, Handler handler);
    // Every path one level below the folder ("/f10" takes "/f10/600000"), unless routed exactly.
    void routeUnder(const QString& folder, Handler handler);
    // Every file at any depth below the folder, unless routed otherwise.
    void routeBeneath(const QString& folder, Handler handler);

    // Refuse closes the listening socket; Answer or Stall opens it again on the same port.
    void setMode(Mode mode);

    QList<FakeHttpRequest> requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }

private:
    void accept();
    void read(QTcpSocket* socket, QByteArray& received);
    void answer(QTcpSocket* socket, const FakeHttpRequest& request);
    static void reply(QTcpSocket* socket, const FakeHttpResponse& response);

    std::unique_ptr<QTcpServer> m_server;
    quint16 m_port = 0;
    Mode m_mode = Mode::Answer;
    QHash<QString, Handler> m_routes;
    QHash<QString, Handler> m_folders;
    QHash<QString, Handler> m_trees;
    QList<FakeHttpRequest> m_requests;
};
