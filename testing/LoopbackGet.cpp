/*
 * Raw loopback TCP helpers. They connect, write, then read until the server closes the connection,
 * waiting through waitFor.
 */
#include "LoopbackGet.h"

#include "WaitFor.h"

#include <QTcpSocket>

QByteArray loopbackExchange(quint16 port, const QList<QByteArray>& pieces)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // An unreachable or slow server gives an empty answer.
    if (!waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return {};
    QByteArray answer;
    // Data is collected as it arrives; whatever is still buffered is added after the close.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    for (const QByteArray& piece : pieces) {
        socket.write(piece);
        // Each piece is flushed before the next is written, so the server receives them as
        // separate writes.
        waitFor([&] { return socket.bytesToWrite() == 0; });
    }
    // Depends on the server closing the connection; the answer is what arrived by then.
    waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    return answer + socket.readAll();
}

QByteArray loopbackGet(quint16 port, const QByteArray& target)
{
    return loopbackExchange(port, {"GET " + target + " HTTP/1.1\r\n\r\n"});
}

QByteArray answerBody(const QByteArray& answer)
{
    // Without a blank line, indexOf gives -1 and the result starts at offset 3.
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}
