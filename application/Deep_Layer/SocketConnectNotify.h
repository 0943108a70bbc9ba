#pragma once

#include <QString>

#include <vector>

class DataService;
class MacDataService;

// The connect delegate of a data service, told on the GUI thread when the connection stands and
// when it closes or fails. A destroyed delegate is never called: it leaves its services.
class SocketConnectNotify
{
public:
    SocketConnectNotify() = default;
    SocketConnectNotify(const SocketConnectNotify&) = delete;
    SocketConnectNotify& operator=(const SocketConnectNotify&) = delete;
    virtual ~SocketConnectNotify();

    virtual void socketDidConnect(const QString& host, quint16 port) = 0;
    // error is empty when the disconnect was asked for.
    virtual void socketDidDisconnect(const QString& error) = 0;

private:
    friend class DataService;
    friend class MacDataService;

    std::vector<MacDataService*> m_dataServices;
    std::vector<DataService*> m_mobileServices;
};
