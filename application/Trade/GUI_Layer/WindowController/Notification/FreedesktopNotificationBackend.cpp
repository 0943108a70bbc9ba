/*
 * Sends each message to the freedesktop notification service over D-Bus as an asynchronous Notify
 * call. Any error answer, including a timeout, goes to the fallback backend. isOffered asks the
 * bus whether the service is running now or can be started on demand.
 */
#include "Trade/GUI_Layer/WindowController/Notification/FreedesktopNotificationBackend.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(desktopNotificationLog, "qovan.trade.notification")

namespace {
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// The service picks how long a notification stays.
constexpr int ServiceDefaultExpiry = -1;
}

FreedesktopNotificationBackend::FreedesktopNotificationBackend(const QDBusConnection& bus)
    : m_bus(bus)
{
}

FreedesktopNotificationBackend::~FreedesktopNotificationBackend() = default;

bool FreedesktopNotificationBackend::isOffered() const
{
    // A closed connection, or one with no bus interface, means the backend is not offered.
    const QDBusConnectionInterface* bus = m_bus.isConnected() ? m_bus.interface() : nullptr;
    if (!bus)
        return false;
    const QString service = QString::fromLatin1(Service);
    // The service is already running on the bus.
    if (bus->isServiceRegistered(service).value())
        return true;
    // The bus would start the service on the first call, so an activatable service counts as
    // offered too.
    const QDBusReply<QStringList> startable = bus->activatableServiceNames();
    return startable.isValid() && startable.value().contains(service);
}

// The body goes as plain text; the service shows it as it stands.
void FreedesktopNotificationBackend::deliver(const QString& title, const QString& text, bool hasActionButton)
{
    // A call on a closed connection would never be answered.
    if (!m_bus.isConnected()) {
        if (m_fallback)
            m_fallback->deliver(title, text, hasActionButton);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                                       Interface, QStringLiteral("Notify"));
    // Notify's arguments in the specification's order: the application name, 0 as replaces_id
    // (always a new notification), no icon, the summary, the body, no actions, no hints, and the
    // expiry.
    call << QCoreApplication::applicationName() << quint32(0) << QString() << title << text << QStringList()
         << QVariantMap() << qint32(ServiceDefaultExpiry);
    // The watcher is parented to m_answers, which is also the context of the connection below.
    // Destroying the backend therefore destroys the watcher and drops the late answer.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, CallTimeoutMs), &m_answers);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_answers,
                     [this, title, text, hasActionButton](QDBusPendingCallWatcher* answered) {
                         // The watcher is deleted later, not at once, because it is still emitting
                         // this signal.
                         answered->deleteLater();
                         const QDBusPendingReply<quint32> reply = *answered;
                         // A successful answer carries the notification's id, which is not needed.
                         // A call with no answer within CallTimeoutMs finishes with an error and
                         // so falls through to the fallback.
                         if (!reply.isError())
                             return;
                         qCWarning(desktopNotificationLog).noquote()
                             << "the notification service turned a message down:" << reply.error().message();
                         if (m_fallback)
                             m_fallback->deliver(title, text, hasActionButton);
                     });
}
