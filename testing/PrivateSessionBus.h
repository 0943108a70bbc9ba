#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A session bus of the test's own: a dbus-daemon that listens in a temporary folder, lets every
// client own any name and starts no service by itself, so a test decides which services it
// offers. The daemon ends with this object.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    // Empty when the daemon could not start (the reason is in startError()).
    QString address() const { return m_address; }
    QString startError() const { return m_error; }

private:
    QTemporaryDir m_folder;
    // The socket's own, short: a socket's path may not pass 107 bytes, and TMPDIR may be long.
    QTemporaryDir m_socketFolder{QStringLiteral("/tmp/qvbus-XXXXXX")};
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};
