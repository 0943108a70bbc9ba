/*
 * Turns the login manager's sleep signal on the system bus into a posted wake notification:
 * startNotifier subscribes once, and each PrepareForSleep(false) posts DidWakeNotification to the
 * centre chosen at construction.
 */
#include "Platform/LogindWakeSource.h"

#include "Platform/NotificationCenter.h"

#include <QDBusConnection>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(wakeLog, "qovan.platform.wake")

namespace {
const QString Service = QStringLiteral("org.freedesktop.login1");
const QString Path = QStringLiteral("/org/freedesktop/login1");
const QString Interface = QStringLiteral("org.freedesktop.login1.Manager");
const QString Signal = QStringLiteral("PrepareForSleep");
}

LogindWakeSource::LogindWakeSource(NotificationCenter* center)
    : m_center(center ? center : &NotificationCenter::sharedInstance())
{
}

bool LogindWakeSource::startNotifier()
{
    // Repeated calls return true without connecting a second time, so each wake posts only once.
    if (m_started)
        return true;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.connect(Service, Path, Interface, Signal, this, SLOT(prepareForSleep(bool)))) {
        qCInfo(wakeLog) << "no system bus login manager; wakes go unseen";
        return false;
    }
    m_started = true;
    return true;
}

void LogindWakeSource::prepareForSleep(bool goingToSleep)
{
    // True marks the start of sleep and posts nothing; only the resume is reported.
    if (!goingToSleep)
        m_center->post(QString(DidWakeNotification));
}
