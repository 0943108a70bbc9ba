#include "Platform/NetworkHttpClient.h"

#include "FakeHttpServer.h"
#include "FakeTimerFactory.h"
#include "LogCapture.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

using namespace std::chrono_literals;

namespace {

struct Outcome
{
    std::optional<QByteArray> body;
    std::optional<HttpFailure> failure;
    QThread* thread = nullptr;
    int callbacks = 0;

    bool done() const { return callbacks > 0; }
};

void fetch(HttpClient& client, const QString& address, Outcome& outcome, const QObject* context = nullptr)
{
    client.get(
        QUrl(address), context,
        [&outcome](const QByteArray& body) {
            outcome.body = body;
            outcome.thread = QThread::currentThread();
            ++outcome.callbacks;
        },
        [&outcome](const HttpFailure& failure) {
            outcome.failure = failure;
            outcome.thread = QThread::currentThread();
            ++outcome.callbacks;
        });
}

struct Served
{
    FakeHttpServer server;
    FakeTimerFactory timers;
    NetworkHttpClient client{&timers};

    Served()
    {
        EXPECT_TRUE(server.listen());
        server.route(QStringLiteral("/verify"), FakeHttpResponse{200, "<ret passport=\"p\"/>", "text/xml"});
        server.route(QStringLiteral("/broken"), FakeHttpResponse{500, "oops"});
    }
};

} // namespace

TEST(NetworkHttpClient, BodyArrivesOnTheGuiThread)
{
    Served served;
    Outcome outcome;

    fetch(served.client, served.server.baseAddress() + QStringLiteral("/verify?reqtype=verify&qsid=90"), outcome);
    EXPECT_FALSE(outcome.done());
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));

    ASSERT_TRUE(outcome.body.has_value());
    EXPECT_EQ(*outcome.body, QByteArray("<ret passport=\"p\"/>"));
    EXPECT_EQ(outcome.thread, QThread::currentThread());
    ASSERT_EQ(served.server.requestCount(), 1);
    EXPECT_EQ(served.server.requests().front().method, QByteArray("GET"));
    EXPECT_EQ(served.server.requests().front().path, QStringLiteral("/verify"));
    EXPECT_EQ(served.server.requests().front().query, QStringLiteral("reqtype=verify&qsid=90"));
}

TEST(NetworkHttpClient, PostSendsItsFormAndEitherMethodHandsBackTheContentType)
{
    Served served;
    for (const auto method : {HttpClient::Method::Post, HttpClient::Method::Get}) {
        std::optional<QByteArray> contentType;
        served.client.send(
            method, QUrl(served.server.baseAddress() + QStringLiteral("/verify?v=1")), "account=a&sign=x%2By", nullptr,
            [&](const QByteArray&, const QByteArray& type) { contentType = type; }, [](const HttpFailure&) {});
        ASSERT_TRUE(waitFor([&] { return contentType.has_value(); }));
        EXPECT_EQ(*contentType, QByteArray("text/xml"));
    }

    ASSERT_EQ(served.server.requestCount(), 2);
    const FakeHttpRequest post = served.server.requests().front();
    EXPECT_EQ(post.method, QByteArray("POST"));
    EXPECT_EQ(post.query, QStringLiteral("v=1"));
    EXPECT_EQ(post.body, QByteArray("account=a&sign=x%2By"));
    const auto formType = std::find_if(post.headers.begin(), post.headers.end(), [](const auto& header) {
        return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(formType, post.headers.end());
    EXPECT_EQ(formType->second, QByteArray("application/x-www-form-urlencoded"));
    const FakeHttpRequest get = served.server.requests().back();
    EXPECT_EQ(get.method, QByteArray("GET"));
    EXPECT_TRUE(get.body.isEmpty()) << "a GET sends no body";
}

TEST(NetworkHttpClient, ErrorStatusesAreFailures)
{
    Served served;
    served.server.route(QStringLiteral("/gone"), FakeHttpResponse{404, "no"});
    for (const auto& [path, status] : {std::pair{"/broken", 500}, std::pair{"/gone", 404}, std::pair{"/unrouted", 404}}) {
        Outcome outcome;
        fetch(served.client, served.server.baseAddress() + QString::fromLatin1(path), outcome);
        ASSERT_TRUE(waitFor([&] { return outcome.done(); })) << path;
        ASSERT_TRUE(outcome.failure.has_value()) << path;
        EXPECT_EQ(outcome.failure->kind, HttpFailure::Kind::Status) << path;
        EXPECT_EQ(outcome.failure->status, status) << path;
        EXPECT_EQ(outcome.callbacks, 1) << path;
    }
}

TEST(NetworkHttpClient, RefusedConnectionIsAFailure)
{
    Served served;
    served.server.setMode(FakeHttpServer::Mode::Refuse);
    Outcome outcome;

    fetch(served.client, served.server.baseAddress() + QStringLiteral("/verify"), outcome);
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));

    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->kind, HttpFailure::Kind::Network);
    EXPECT_EQ(outcome.thread, QThread::currentThread());
}

TEST(NetworkHttpClient, StalledServerFailsAfterTheTransferTimeout)
{
    Served served;
    served.server.setMode(FakeHttpServer::Mode::Stall);
    Outcome outcome;

    fetch(served.client, served.server.baseAddress() + QStringLiteral("/verify"), outcome);
    ASSERT_TRUE(waitFor([&] { return served.server.requestCount() == 1; }));
    served.timers.advance(NetworkHttpClient::DefaultTransferTimeout - 1ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome.done());

    served.timers.advance(1ms);
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->kind, HttpFailure::Kind::TimedOut);
    EXPECT_EQ(outcome.callbacks, 1);
}

TEST(NetworkHttpClient, NoQueryIsLoggedOrReported)
{
    Served served;
    LogCapture log;
    Outcome outcome;

    fetch(served.client, served.server.baseAddress() + QStringLiteral("/broken?account=alice&passwd=s3cret"), outcome);
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));

    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_TRUE(outcome.failure->message.contains(QStringLiteral("/broken")));
    EXPECT_FALSE(outcome.failure->message.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(outcome.failure->message.contains(QLatin1Char('?')));
    EXPECT_TRUE(log.contains(QStringLiteral("/broken")));
    EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));
}

TEST(NetworkHttpClient, OnlyWebUrlsAreFetched)
{
    Served served;
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "http:nohost"}) {
        Outcome outcome;
        fetch(served.client, QString::fromLatin1(address), outcome);
        EXPECT_FALSE(outcome.done()) << address;
        ASSERT_TRUE(waitFor([&] { return outcome.done(); })) << address;
        ASSERT_TRUE(outcome.failure.has_value()) << address;
        EXPECT_EQ(outcome.failure->kind, HttpFailure::Kind::UnsupportedUrl) << address;
    }
    EXPECT_EQ(served.server.requestCount(), 0);
}

TEST(NetworkHttpClient, DestroyedContextGetsNoCallback)
{
    Served served;
    served.server.setMode(FakeHttpServer::Mode::Stall);
    auto* requester = new QObject;
    Outcome outcome;

    fetch(served.client, served.server.baseAddress() + QStringLiteral("/verify"), outcome, requester);
    ASSERT_TRUE(waitFor([&] { return served.server.requestCount() == 1; }));
    delete requester;
    served.timers.advance(NetworkHttpClient::DefaultTransferTimeout * 2);
    QCoreApplication::processEvents();

    EXPECT_FALSE(outcome.done());
    EXPECT_EQ(served.timers.activeTimerCount(), 0);
}

TEST(NetworkHttpClient, RequestFromAWorkerAnswersOnTheGuiThread)
{
    Served served;
    Outcome outcome;

    std::thread worker([&] { fetch(served.client, served.server.baseAddress() + QStringLiteral("/verify"), outcome); });
    worker.join();
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));

    ASSERT_TRUE(outcome.body.has_value());
    EXPECT_EQ(outcome.thread, QThread::currentThread());
}

namespace {

// A server that answers every request with the given head and bytes and then keeps the
// connection open, as a reply that never ends would.
class EndlessReplyServer
{
public:
    explicit EndlessReplyServer(QByteArray answer)
        : m_answer(std::move(answer))
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write(m_answer);
                });
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1/endless").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_answer;
};

constexpr qint64 SmallLimit = 1000;

} // namespace

// A reply is cut off once it announces or brings more than the limit, without waiting for its
// end: neither server below ever ends its reply, and no time-out runs.
TEST(NetworkHttpClient, AReplyOverTheLimitIsCutOffWhileItStreams)
{
    const QByteArray over(SmallLimit + 1, 'x');
    const QByteArray answers[] = {
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + over,
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000000\r\n\r\nxx",
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n3e9\r\n" + over + "\r\n",
    };
    for (const QByteArray& answer : answers) {
        SCOPED_TRACE(answer.left(80).constData());
        EndlessReplyServer server(answer);
        FakeTimerFactory timers;
        NetworkHttpClient client(&timers, NetworkHttpClient::DefaultTransferTimeout, SmallLimit);
        Outcome outcome;
        fetch(client, server.address(), outcome);
        ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
        ASSERT_TRUE(outcome.failure.has_value());
        EXPECT_EQ(outcome.failure->kind, HttpFailure::Kind::TooLarge);
        EXPECT_EQ(outcome.callbacks, 1);
        EXPECT_EQ(timers.activeTimerCount(), 0);
    }
}

// A reply of exactly the limit arrives whole; the client goes on serving after a refusal.
TEST(NetworkHttpClient, AReplyUpToTheLimitArrivesAndTheClientGoesOnAfterARefusal)
{
    Served served;
    NetworkHttpClient limited(&served.timers, NetworkHttpClient::DefaultTransferTimeout, SmallLimit);
    served.server.route(QStringLiteral("/full"), FakeHttpResponse{200, QByteArray(SmallLimit, 'f')});
    served.server.route(QStringLiteral("/over"), FakeHttpResponse{200, QByteArray(SmallLimit + 1, 'o')});
    for (const auto& [path, fits] : {std::pair{"/full", true}, std::pair{"/over", false}, std::pair{"/full", true}}) {
        Outcome outcome;
        fetch(limited, served.server.baseAddress() + QString::fromLatin1(path), outcome);
        ASSERT_TRUE(waitFor([&] { return outcome.done(); })) << path;
        EXPECT_EQ(outcome.body.has_value(), fits) << path;
        if (fits)
            EXPECT_EQ(*outcome.body, QByteArray(SmallLimit, 'f'));
        else
            EXPECT_EQ(outcome.failure->kind, HttpFailure::Kind::TooLarge);
    }
}

namespace {

// A server on a thread of its own that announces a reply far over any limit and writes it as fast
// as the client takes it, counting what it hands over. It tells when the client has stopped taking
// bytes (the connection stays full for a while), has closed, or has been handed `cap`.
class FloodServer
{
public:
    explicit FloodServer(qint64 cap)
        : m_cap(cap)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(m_listener, 4), 0);
        EXPECT_EQ(::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FloodServer()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1/flood").arg(m_port); }
    bool asked() const { return m_asked; }
    qint64 sent() const { return m_sent; }

    // Without running the caller's events.
    bool waitUntilHeldOrDone()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, testsupport::kReplyLimit, [this] { return m_held || m_done; });
    }

private:
    void serve()
    {
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection >= 0) {
            flood(connection);
            ::close(connection);
        }
        std::lock_guard lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    }

    void flood(int connection)
    {
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            request.append(buffer, got);
        }
        m_asked = true;
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1073741824\r\n\r\n";
        if (::send(connection, head.constData(), size_t(head.size()), MSG_NOSIGNAL) != head.size())
            return;
        ::fcntl(connection, F_SETFL, ::fcntl(connection, F_GETFL) | O_NONBLOCK);
        const QByteArray chunk(64 * 1024, 'f');
        while (!m_stopping && m_sent < m_cap) {
            const ssize_t put = ::send(connection, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            if (put > 0) {
                m_sent += put;
                continue;
            }
            if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return;
            pollfd writable{connection, POLLOUT, 0};
            if (::poll(&writable, 1, 200) == 0) {
                std::lock_guard lock(m_mutex);
                m_held = true;
                m_changed.notify_all();
            }
        }
    }

    const qint64 m_cap;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_asked = false;
    std::atomic<qint64> m_sent = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_done = false;
};

} // namespace

// The cut-off reaches the network thread late while the client's thread is busy: meanwhile that
// thread reads no further ahead than a few socket reads, so a flood stops at the socket instead of
// filling memory. What the sockets themselves buffer is far below the cap.
TEST(NetworkHttpClient, ARefusedFloodStopsAtTheSocketWhileTheClientIsBusy)
{
    constexpr qint64 Cap = 256 * 1024 * 1024;
    FloodServer server(Cap);
    FakeTimerFactory timers;
    NetworkHttpClient client(&timers);
    Outcome outcome;
    fetch(client, server.address(), outcome);
    ASSERT_TRUE(waitFor([&] { return server.asked(); }));
    // The client's thread busy elsewhere, its events waiting.
    ASSERT_TRUE(server.waitUntilHeldOrDone());
    EXPECT_LT(server.sent(), Cap) << "the client read on";

    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->kind, HttpFailure::Kind::TooLarge);
}

namespace {

QByteArray gzipped(const QByteArray& data)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

// Compressed replies larger than the read-ahead, on the wire or unpacked, arrive whole.
TEST(NetworkHttpClient, CompressedRepliesBeyondTheReadAheadArriveWhole)
{
    QByteArray noise(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QByteArray bodies[] = {noise, QByteArray("<row code=\"600000\"/>").repeated(150000)};
    for (const QByteArray& body : bodies) {
        const QByteArray packed = gzipped(body);
        SCOPED_TRACE(testing::Message() << body.size() << " bytes sent as " << packed.size());
        EndlessReplyServer server("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Encoding: gzip\r\nContent-Length: "
                                  + QByteArray::number(packed.size()) + "\r\n\r\n" + packed);
        FakeTimerFactory timers;
        NetworkHttpClient client(&timers);
        Outcome outcome;
        fetch(client, server.address(), outcome);
        ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
        ASSERT_TRUE(outcome.body.has_value()) << outcome.failure->message.toStdString();
        EXPECT_TRUE(*outcome.body == body);
    }
}
