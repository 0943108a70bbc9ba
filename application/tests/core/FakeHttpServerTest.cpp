#include "FakeHttpServer.h"

#include "LoopbackGet.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QTcpSocket>

TEST(FakeHttpServer, RecordsMethodPathQueryAndBody)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route(QStringLiteral("/my_stock.php"), FakeHttpResponse{200, "stocks"});

    const QByteArray answer = loopbackExchange(server.port(), {"POST /my_stock.php?param=Ab%20c&x=1 HTTP/1.1\r\n"
                                                               "Host: 127.0.0.1\r\nContent-Length: 10\r\n\r\n01234",
                                                               "56789"});

    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(answer.endsWith("\r\n\r\nstocks"));
    ASSERT_EQ(server.requestCount(), 1);
    const FakeHttpRequest request = server.requests().front();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QStringLiteral("/my_stock.php"));
    EXPECT_EQ(request.query, QStringLiteral("param=Ab%20c&x=1"));
    EXPECT_EQ(request.queryValue(QStringLiteral("param")), QStringLiteral("Ab c"));
    EXPECT_EQ(request.body, QByteArray("0123456789"));
}

TEST(FakeHttpServer, HandlerAnswersFromTheRequestAndUnknownPathsGet404)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route(QStringLiteral("/echo"), [](const FakeHttpRequest& request) {
        return FakeHttpResponse{201, request.queryValue(QStringLiteral("say")).toUtf8()};
    });

    const QByteArray echoed = loopbackGet(server.port(), "/echo?say=hi");
    const QByteArray missing = loopbackGet(server.port(), "/nothing");

    EXPECT_TRUE(echoed.startsWith("HTTP/1.1 201 "));
    EXPECT_TRUE(echoed.endsWith("\r\n\r\nhi"));
    EXPECT_TRUE(missing.startsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_EQ(server.requestCount(), 2);
}

TEST(FakeHttpServer, AFolderAnswersThePathsOneLevelBelowItUnlessOneIsRoutedExactly)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.routeUnder(QStringLiteral("/f10"), [](const FakeHttpRequest& request) {
        return FakeHttpResponse{200, request.path.toUtf8()};
    });
    server.route(QStringLiteral("/f10/own"), FakeHttpResponse{200, "own"});
    const std::pair<const char*, const char*> cases[] = {
        {"/f10/600000", "/f10/600000"}, {"/f10/own", "own"}, {"/f10/", nullptr},
        {"/f10", nullptr},               {"/f10/a/b", nullptr}, {"/f100/1", nullptr},
    };
    for (const auto& [path, body] : cases) {
        const QByteArray answer = loopbackGet(server.port(), QByteArray(path));
        if (body)
            EXPECT_TRUE(answer.endsWith("\r\n\r\n" + QByteArray(body))) << path;
        else
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 404 ")) << path;
    }
}

TEST(FakeHttpServer, MalformedRequestsGet400AndAreNotRecorded)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    const std::pair<const char*, QByteArray> cases[] = {
        {"no request line", "NONSENSE\r\n\r\n"},
        {"relative target", "GET verify HTTP/1.1\r\n\r\n"},
        {"other protocol", "GET / SPDY/3\r\n\r\n"},
        {"header without colon", "GET / HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n"},
        {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n"},
        {"huge length", "POST / HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n"},
        {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"},
        {"endless head", "GET / HTTP/1.1\r\nX: " + QByteArray(FakeHttpServer::MaximumHeadSize + 10, 'a')},
    };

    for (const auto& [name, request] : cases)
        EXPECT_TRUE(loopbackExchange(server.port(), {request}).startsWith("HTTP/1.1 400 ")) << name;
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(FakeHttpServer, StallsAndRefusesOnRequest)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    const quint16 port = server.port();

    server.setMode(FakeHttpServer::Mode::Stall);
    QTcpSocket stalled;
    stalled.connectToHost(QStringLiteral("127.0.0.1"), port);
    stalled.write("GET / HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(stalled.bytesAvailable(), 0);
    EXPECT_EQ(stalled.state(), QAbstractSocket::ConnectedState);

    server.setMode(FakeHttpServer::Mode::Refuse);
    QTcpSocket refused;
    refused.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(waitFor([&] { return refused.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(refused.error(), QAbstractSocket::ConnectionRefusedError);

    server.setMode(FakeHttpServer::Mode::Answer);
    EXPECT_EQ(server.port(), port);
    EXPECT_TRUE(loopbackGet(port, "/").startsWith("HTTP/1.1 404 "));
}

TEST(FakeHttpServer, AFolderRoutedBeneathTakesFilesAtAnyDepth)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.routeBeneath(QStringLiteral("/news"), [](const FakeHttpRequest& request) {
        return FakeHttpResponse{200, request.path.toUtf8()};
    });
    server.route(QStringLiteral("/news/own"), FakeHttpResponse{200, "own"});
    const std::pair<const char*, const char*> cases[] = {
        {"/news/1.html", "/news/1.html"}, {"/news/20241230/abc.html", "/news/20241230/abc.html"},
        {"/news/own", "own"},             {"/news/", nullptr},
        {"/news", nullptr},               {"/newsroom/1.html", nullptr},
    };
    for (const auto& [path, body] : cases) {
        const QByteArray answer = loopbackGet(server.port(), QByteArray(path));
        if (body)
            EXPECT_TRUE(answer.endsWith("\r\n\r\n" + QByteArray(body))) << path;
        else
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 404")) << path;
    }
}
