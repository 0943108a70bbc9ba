/*
 * Serves HTTP on localhost with QTcpServer. accept gives each socket its own receive buffer. read
 * appends bytes and parses again until it has a full request or an error. answer then picks a
 * handler, and reply writes the response and closes. Handlers are looked up by exact path, then by
 * a one-level folder, then by an any-depth tree. Each complete request is stored, even in Stall
 * mode.
 */
#include "FakeHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

namespace {

enum class Parse { Incomplete, Complete, Malformed };

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // Codes outside the table still get a status line, with a generic phrase.
    default: return "Status";
    }
}

bool parseRequestLine(const QByteArray& line, FakeHttpRequest& request)
{
    const QList<QByteArray> parts = line.split(' ');
    // Needs exactly three space-separated parts, a target starting with '/' and an HTTP/1.x
    // version; "GET /a?b=1 HTTP/1.1" gives path "/a" and query "b=1".
    if (parts.size() != 3 || parts[0].isEmpty() || !parts[1].startsWith('/') || !parts[2].startsWith("HTTP/1."))
        return false;
    request.method = parts[0];
    const QByteArray& target = parts[1];
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromLatin1(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1));
    return true;
}

std::optional<qsizetype> contentLength(const FakeHttpRequest& request)
{
    // No Content-Length means an empty body. Any Transfer-Encoding header, or a length that is not
    // a number, is negative or is over MaximumBodySize, makes the request malformed. With repeated
    // valid lengths the last wins.
    qsizetype length = 0;
    for (const auto& [name, value] : request.headers) {
        if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            return std::nullopt;
        if (name.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        length = value.toLongLong(&ok);
        if (!ok || length < 0 || length > FakeHttpServer::MaximumBodySize)
            return std::nullopt;
    }
    return length;
}

Parse parse(const QByteArray& received, FakeHttpRequest& request)
{
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    // Before the blank line arrives, keep waiting unless the buffer already passes the head limit.
    if (headEnd < 0)
        return received.size() > FakeHttpServer::MaximumHeadSize ? Parse::Malformed : Parse::Incomplete;
    if (headEnd > FakeHttpServer::MaximumHeadSize)
        return Parse::Malformed;
    // Trimming each line drops the '\r' left by splitting on '\n'.
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    if (!parseRequestLine(lines.front().trimmed(), request))
        return Parse::Malformed;
    request.headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return Parse::Malformed;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const auto length = contentLength(request);
    if (!length)
        return Parse::Malformed;
    // The body starts after the four-byte blank line: with the head ending at 30 and length 5, the
    // buffer needs 39 bytes; extra bytes are ignored.
    const qsizetype bodyStart = headEnd + 4;
    if (received.size() - bodyStart < *length)
        return Parse::Incomplete;
    request.body = received.mid(bodyStart, *length);
    return Parse::Complete;
}

} // namespace

FakeHttpServer::FakeHttpServer()
    : m_server(std::make_unique<QTcpServer>())
{
    QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] { accept(); });
}

FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::listen(quint16 port)
{
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    // Read back so that a listen on port 0 records the port actually chosen, which setMode reuses.
    m_port = m_server->serverPort();
    return true;
}

quint16 FakeHttpServer::port() const
{
    return m_port;
}

QString FakeHttpServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void FakeHttpServer::route(const QString& path, const FakeHttpResponse& response)
{
    route(path, [response](const FakeHttpRequest&) { return response; });
}

void FakeHttpServer::route(const QString& path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

void FakeHttpServer::routeUnder(const QString& folder, Handler handler)
{
    m_folders.insert(folder, std::move(handler));
}

void FakeHttpServer::routeBeneath(const QString& folder, Handler handler)
{
    m_trees.insert(folder, std::move(handler));
}

void FakeHttpServer::setMode(Mode mode)
{
    m_mode = mode;
    // Reopening listens on m_port, the port recorded by the last successful listen.
    if (mode == Mode::Refuse)
        m_server->close();
    else if (!m_server->isListening())
        m_server->listen(QHostAddress::LocalHost, m_port);
}

void FakeHttpServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto received = std::make_shared<QByteArray>();
        // The buffer is shared with this socket's readyRead lambda only, so requests on different
        // connections never mix.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] { read(socket, *received); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FakeHttpServer::read(QTcpSocket* socket, QByteArray& received)
{
    received.append(socket->readAll());
    FakeHttpRequest request;
    const Parse result = parse(received, request);
    // Partial data stays in the buffer for the next readyRead.
    if (result == Parse::Incomplete)
        return;
    // One request per connection: later bytes are ignored.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    received.clear();
    switch (result) {
    case Parse::Incomplete:
        return;
    case Parse::Malformed:
        reply(socket, {400, "bad request", "text/plain"});
        return;
    case Parse::Complete:
        m_requests.append(request);
        // In Stall mode the request is kept but the socket stays open with no answer.
        if (m_mode != Mode::Stall)
            answer(socket, request);
        return;
    }
}

void FakeHttpServer::answer(QTcpSocket* socket, const FakeHttpRequest& request)
{
    const Handler* handler = nullptr;
    // Exact routes win. A folder route applies only to a non-empty last segment below a non-root
    // folder: "/f10/600000" finds "/f10", but "/f10/" and "/x" do not.
    if (const auto route = m_routes.constFind(request.path); route != m_routes.constEnd()) {
        handler = &route.value();
    } else if (const qsizetype slash = request.path.lastIndexOf(QLatin1Char('/'));
               slash > 0 && slash + 1 < request.path.size()) {
        if (const auto folder = m_folders.constFind(request.path.left(slash)); folder != m_folders.constEnd())
            handler = &folder.value();
    }
    // Trees are tried only when nothing has matched; paths ending in '/' never match one, and with
    // several matching trees QHash order decides.
    for (auto tree = m_trees.constBegin(); !handler && tree != m_trees.constEnd(); ++tree) {
        if (request.path.startsWith(tree.key() + QLatin1Char('/')) && !request.path.endsWith(QLatin1Char('/')))
            handler = &tree.value();
    }
    reply(socket, handler ? (*handler)(request) : FakeHttpResponse{404, "not found", "text/plain"});
}

void FakeHttpServer::reply(QTcpSocket* socket, const FakeHttpResponse& response)
{
    // Connection: close and disconnectFromHost end each exchange once the body is written.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status)
        + "\r\nContent-Type: " + response.contentType
        + "\r\nContent-Length: " + QByteArray::number(response.body.size())
        + "\r\nConnection: close\r\n\r\n";
    socket->write(head + response.body);
    socket->disconnectFromHost();
}
