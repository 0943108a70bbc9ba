#include "Deep_Layer/QVAsyncSocket.h"
#include "Deep_Layer/QVAsyncSocketDelegate.h"
#include "Deep_Layer/QVSocketDataProcessor.h"
#include "Deep_Layer/QVSocketSender.h"

#include "FakeTimerFactory.h"
#include "WaitFor.h"
#include "quote/QuoteFrameBuilder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <thread>

namespace {
struct Read
{
    QByteArray bytes;
    bool isFirst;
};

class RecordingProcessor : public QVSocketDataProcessor
{
public:
    explicit RecordingProcessor(QList<Read>* reads) : m_reads(reads) {}
    bool process(const QByteArray& bytes, bool isFirst) override
    {
        m_reads->append({bytes, isFirst});
        return true;
    }

private:
    QList<Read>* m_reads;
};

class RecordingDelegate : public QVAsyncSocketDelegate
{
public:
    void socketDidConnect(QVAsyncSocket*, const QString& host, quint16 port) override
    {
        events.append(QStringLiteral("connect %1:%2").arg(host).arg(port));
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    }
    void socketDidWrite(QVAsyncSocket*, qint64 tag) override { writtenTags.append(tag); }
    void socketDidRead(QVAsyncSocket*, const QByteArray&, qint64 tag) override { readTags.append(tag); }
    void socketDidDisconnect(QVAsyncSocket*, const QString& error) override
    {
        events.append(QStringLiteral("disconnect"));
        errors.append(error);
    }

    QStringList events;
    QStringList errors;
    QList<qint64> writtenTags;
    QList<qint64> readTags;
    bool onGuiThread = true;
};

// A socket wrapper and a plain loopback server to talk to.
struct Loopback
{
    bool listen()
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [this] { received += peer->readAll(); });
        });
        return server.listen(QHostAddress::LocalHost);
    }

    bool connectSocket()
    {
        return socket.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort(), 5);
    }

    bool connectAndWaitForPeer()
    {
        return connectSocket() && waitFor([this] { return peer && delegate.events.contains(connectEvent()); });
    }

    QString connectEvent() const { return QStringLiteral("connect 127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QPointer<QTcpSocket> peer;
    QByteArray received;
    QList<Read> reads;
    RecordingDelegate delegate;
    FakeTimerFactory timers;
    QVAsyncSocket socket{&delegate, std::make_unique<QVSocketSender>(), std::make_unique<RecordingProcessor>(&reads), &timers};
};
}

TEST(QVAsyncSocket, ReportsTheConnectToItsDelegate)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    EXPECT_TRUE(net.socket.isDisConnected());
    ASSERT_TRUE(net.connectSocket());
    EXPECT_FALSE(net.socket.isDisConnected()) << "connecting counts as not disconnected";
    ASSERT_TRUE(waitFor([&] { return !net.delegate.events.isEmpty(); }));
    EXPECT_EQ(net.delegate.events, QStringList{net.connectEvent()});
    EXPECT_FALSE(net.socket.isDisConnected());
}

TEST(QVAsyncSocket, RefusesASecondConnectOrAnEmptyHost)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    QString error;
    EXPECT_FALSE(net.socket.connectToHost(QString(), 9601, 5, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(net.connectSocket());
    error.clear();
    EXPECT_FALSE(net.socket.connectToHost(QStringLiteral("127.0.0.1"), net.server.serverPort(), 5, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(QVAsyncSocket, WriteIssuedWhileConnectingGoesOutOnceConnected)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    ASSERT_TRUE(net.connectSocket());
    net.socket.writeInitData("login", 5, 1);
    net.socket.writeTextData(QStringLiteral("id=1"), 5, 2);
    const QByteArray expected = QuoteFrameBuilder::frame("login") + QuoteFrameBuilder::frame("id=1");
    ASSERT_TRUE(waitFor([&] { return net.received.size() >= expected.size(); }));
    EXPECT_EQ(net.received, expected);
}

TEST(QVAsyncSocket, WriteCompletionsCarryTheirTags)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    ASSERT_TRUE(net.connectAndWaitForPeer());
    net.socket.writeData("raw", 5, 7);
    net.socket.writeTextData(QStringLiteral("id=2"), -1, 0x100000000LL);
    net.socket.writeTextData(QString(), 5, 9);  // frames to nothing: no write, no completion
    ASSERT_TRUE(waitFor([&] { return net.delegate.writtenTags.size() >= 2; }));
    EXPECT_EQ(net.delegate.writtenTags, (QList<qint64>{7, 0x100000000LL}));
    ASSERT_TRUE(waitFor([&] { return net.received.endsWith("id=2"); }));
    EXPECT_TRUE(net.received.startsWith("raw"));
}

TEST(QVAsyncSocket, ReadsStartAfterTheFirstWriteAndOnlyTheFirstIsFirst)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    ASSERT_TRUE(net.connectAndWaitForPeer());
    net.peer->write("early");
    ASSERT_TRUE(waitFor([&] { return net.peer->bytesToWrite() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(net.reads.isEmpty()) << "no read before the first write finished";
    net.socket.writeInitData("login", 5, 3);
    ASSERT_TRUE(waitFor([&] { return !net.reads.isEmpty(); }));
    net.peer->write("later");
    ASSERT_TRUE(waitFor([&] { return net.reads.size() >= 2; }));
    EXPECT_EQ(net.reads[0].bytes, QByteArray("early"));
    EXPECT_TRUE(net.reads[0].isFirst);
    EXPECT_EQ(net.reads[1].bytes, QByteArray("later"));
    EXPECT_FALSE(net.reads[1].isFirst);
    EXPECT_EQ(net.delegate.readTags, (QList<qint64>{3, 3}));
}

TEST(QVAsyncSocket, RefusedConnectIsReportedAsADisconnect)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    const quint16 port = net.server.serverPort();
    net.server.close();
    ASSERT_TRUE(net.socket.connectToHost(QStringLiteral("127.0.0.1"), port, 5));
    ASSERT_TRUE(waitFor([&] { return !net.delegate.events.isEmpty(); }));
    EXPECT_EQ(net.delegate.events, QStringList{QStringLiteral("disconnect")});
    EXPECT_FALSE(net.delegate.errors.value(0).isEmpty());
    EXPECT_TRUE(net.socket.isDisConnected());
}

TEST(QVAsyncSocket, PeerCloseIsReportedAsADisconnect)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    ASSERT_TRUE(net.connectAndWaitForPeer());
    net.peer->close();
    ASSERT_TRUE(waitFor([&] { return net.delegate.events.size() == 2; }));
    EXPECT_EQ(net.delegate.events.last(), QStringLiteral("disconnect"));
    EXPECT_FALSE(net.delegate.errors.value(0).isEmpty());
    EXPECT_TRUE(net.socket.isDisConnected());
}

TEST(QVAsyncSocket, AskedDisconnectReportsNoErrorAndDropsLaterWrites)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    ASSERT_TRUE(net.connectAndWaitForPeer());
    net.socket.disConnect();
    EXPECT_TRUE(net.socket.isDisConnected());
    EXPECT_EQ(net.delegate.errors, QStringList{QString()});
    net.socket.writeTextData(QStringLiteral("id=3"), 5, 4);
    ASSERT_TRUE(waitFor([&] { return net.peer->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(net.delegate.writtenTags.isEmpty());
    EXPECT_TRUE(net.received.isEmpty());
}

TEST(QVAsyncSocket, ReconnectsAndMarksTheNextFirstRead)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    ASSERT_TRUE(net.connectAndWaitForPeer());
    net.socket.disConnect();
    net.peer = nullptr;
    ASSERT_TRUE(net.connectAndWaitForPeer());
    net.socket.writeInitData("login", 5, 1);
    ASSERT_TRUE(waitFor([&] { return net.received.size() > 0; }));
    net.peer->write("hello");
    ASSERT_TRUE(waitFor([&] { return !net.reads.isEmpty(); }));
    EXPECT_TRUE(net.reads[0].isFirst);
}

TEST(QVAsyncSocket, CallsFromAnotherThreadRunOnTheSocketsThread)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    const quint16 port = net.server.serverPort();
    std::thread caller([&] {
        net.socket.connectToHost(QStringLiteral("127.0.0.1"), port, 5);
        net.socket.writeTextData(QStringLiteral("id=4"), 5, 11);
    });
    caller.join();
    ASSERT_TRUE(waitFor([&] { return net.delegate.writtenTags.size() == 1; }));
    EXPECT_TRUE(net.delegate.onGuiThread);
    EXPECT_EQ(net.delegate.writtenTags, QList<qint64>{11});
}

TEST(QVAsyncSocket, ConnectTimesOut)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    ASSERT_TRUE(net.socket.connectToHost(QStringLiteral("127.0.0.1"), net.server.serverPort(), 2));
    net.timers.advance(std::chrono::milliseconds(1999));
    EXPECT_TRUE(net.delegate.events.isEmpty());
    net.timers.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(net.delegate.events, QStringList{QStringLiteral("disconnect")});
    EXPECT_EQ(net.delegate.errors, QStringList{QStringLiteral("Attempt to connect to host timed out")});
    EXPECT_TRUE(net.socket.isDisConnected());
}

TEST(QVAsyncSocket, WriteTimesOutAndTheConnectionCloses)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    ASSERT_TRUE(net.connectAndWaitForPeer());
    net.socket.writeTextData(QStringLiteral("id=5"), 10, 12);
    net.timers.advance(std::chrono::seconds(10));
    EXPECT_EQ(net.delegate.errors, QStringList{QStringLiteral("Write operation timed out")});
    EXPECT_TRUE(net.delegate.writtenTags.isEmpty());
    EXPECT_TRUE(net.socket.isDisConnected());
}

TEST(QVAsyncSocket, FinishedWritesStopTheirTimeOut)
{
    Loopback net;
    ASSERT_TRUE(net.listen());
    ASSERT_TRUE(net.connectAndWaitForPeer());
    net.socket.writeTextData(QStringLiteral("id=6"), 10, 13);
    ASSERT_TRUE(waitFor([&] { return net.delegate.writtenTags.size() == 1; }));
    net.timers.advance(std::chrono::seconds(60));
    EXPECT_FALSE(net.socket.isDisConnected());
    EXPECT_EQ(net.timers.activeTimerCount(), 0);
}
