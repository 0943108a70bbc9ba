#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class QVAsyncSocket;

// Events of a QVAsyncSocket, called on the socket's thread. Every event has an empty default.
class QVAsyncSocketDelegate
{
public:
    virtual ~QVAsyncSocketDelegate() = default;
    virtual void socketDidConnect(QVAsyncSocket* socket, const QString& host, quint16 port);
    virtual void socketDidWrite(QVAsyncSocket* socket, qint64 tag);
    // Called before the bytes go to the socket's processor.
    virtual void socketDidRead(QVAsyncSocket* socket, const QByteArray& bytes, qint64 tag);
    // error is empty when the disconnect was asked for.
    virtual void socketDidDisconnect(QVAsyncSocket* socket, const QString& error);
};
