/*
 * Plays the desktop notification service on a given D-Bus bus: the constructor connects under a
 * unique name and exports the Notify slot, and the destructor unregisters the object and drops
 * that connection by name.
 */
#include "FakeNotificationService.h"

#include <QDBusConnection>
#include <QDBusError>

#include <atomic>

namespace {
QString nextConnectionName()
{
    // The counter gives each instance its own connection name, so two services never share one
    // named connection.
    static std::atomic<int> count{0};
    return QStringLiteral("fake-notification-service-%1").arg(++count);
}
}

FakeNotificationService::FakeNotificationService(const QString& busAddress)
    : m_connectionName(nextConnectionName())
{
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_running = bus.isConnected()
                && bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                      QDBusConnection::ExportAllSlots)
                && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

FakeNotificationService::~FakeNotificationService()
{
    QDBusConnection(m_connectionName).unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(m_connectionName);
}

uint FakeNotificationService::Notify(const QString& application, uint, const QString&, const QString& summary,
                                     const QString& body, const QStringList&, const QVariantMap&, int expireTimeout)
{
    if (m_turningDown) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("notifications are turned off"));
        return 0;
    }
    m_calls.append({application, summary, body, expireTimeout});
    // Ids count the recorded calls, so the first accepted call returns 1; replacesId is ignored.
    return uint(m_calls.size());
}
