/*
 * Writes a bus configuration into one temporary folder that points the listening socket at a
 * second, short one, starts dbus-daemon on it and reads the daemon's address from its standard
 * output. A step that fails leaves address() empty and a reason in startError(); the destructor
 * stops a daemon that is still running.
 */
#include "PrivateSessionBus.h"

#include <QFile>

namespace {

QString configurationIn(const QString& folder)
{
    // %1 becomes the socket folder; the policy lets every client send to, eavesdrop on and own any
    // name.
    return QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
        .arg(folder);
}

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    const QString configuration = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(configuration);
    if (!m_folder.isValid() || !m_socketFolder.isValid() || !file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("no folder for the bus");
        return;
    }
    file.write(configurationIn(m_socketFolder.path()).toUtf8());
    file.close();
    // --nofork keeps the daemon as this QProcess's child so the destructor can end it;
    // --print-address=1 writes the address to standard output.
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + configuration,
                                                   QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return;
    }
    // The daemon prints its address once it listens.
    while (!m_daemon.canReadLine() && m_daemon.state() == QProcess::Running)
        m_daemon.waitForReadyRead(5000);
    // When nothing was read the address is empty, and the daemon's error output is reported
    // instead.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_error = QStringLiteral("dbus-daemon gave no address: ") + QString::fromUtf8(m_daemon.readAllStandardError());
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // Asks the daemon to end, then kills it when it has not exited after five seconds.
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}
