#include "LoopbackGet.h"

#include "WaitFor.h"

#include <QTcpSocket>

QByteArray loopbackGet(quint16 port, const QByteArray& target)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    socket.write("GET " + target + " HTTP/1.1\r\n\r\n");
    waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    return answer + socket.readAll();
}

QByteArray answerBody(const QByteArray& answer)
{
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}
