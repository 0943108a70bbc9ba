#pragma once

#include "Deep_Layer/SocketConnectNotify.h"

#include <QStringList>

// A connect delegate for tests: "connect <host>:<port>" and "disconnect <error>" lines, in order.
class RecordingConnectDelegate : public SocketConnectNotify
{
public:
    void socketDidConnect(const QString& host, quint16 port) override
    {
        events.append(QStringLiteral("connect %1:%2").arg(host).arg(port));
    }
    void socketDidDisconnect(const QString& error) override { events.append(QStringLiteral("disconnect ") + error); }

    QStringList events;
};
