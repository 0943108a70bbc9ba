/*
 * Delivers through an ordered list of backends. On each message it picks the first backend that
 * reports itself offered, or the last when none does. It also builds and registers the shared
 * backend: the notification service, then the tray, then the notice window, with the tray and
 * window also serving as the service's fallback.
 */
#include "Trade/GUI_Layer/WindowController/Notification/NotificationBackendChooser.h"

#include "Trade/GUI_Layer/WindowController/Notification/FreedesktopNotificationBackend.h"
#include "Trade/GUI_Layer/WindowController/Notification/NoticeWindowNotificationBackend.h"
#include "Trade/GUI_Layer/WindowController/Notification/TrayNotificationBackend.h"

#include <QDBusConnection>

#include <algorithm>

NotificationBackendChooser::NotificationBackendChooser(QList<NotificationBackend*> ways)
    : m_ways(std::move(ways))
{
}

void NotificationBackendChooser::deliver(const QString& title, const QString& text, bool hasActionButton)
{
    if (NotificationBackend* way = chosen())
        way->deliver(title, text, hasActionButton);
}

bool NotificationBackendChooser::isOffered() const
{
    // Offered when any one of its ways is offered.
    return std::any_of(m_ways.begin(), m_ways.end(), [](const NotificationBackend* way) { return way->isOffered(); });
}

NotificationBackend* NotificationBackendChooser::chosen() const
{
    if (m_ways.isEmpty())
        return nullptr;
    // Each way is asked in list order, so an earlier way wins whenever it is offered.
    const auto offered = std::find_if(m_ways.begin(), m_ways.end(),
                                      [](const NotificationBackend* way) { return way->isOffered(); });
    // With no way offered, the last one takes the message anyway.
    return offered != m_ways.end() ? *offered : m_ways.last();
}

// Programs link the widget layer whole, so this registration is always in them. A message the
// notification service turns down goes to the tray or the window instead. Never destroyed.
namespace {
NotificationBackend* makeSharedBackend()
{
    auto* tray = new TrayNotificationBackend;
    auto* window = new NoticeWindowNotificationBackend;
    auto* service = new FreedesktopNotificationBackend(QDBusConnection::sessionBus());
    // The fallback chooser leaves the service out, so a turned-down message cannot loop back to
    // it.
    service->setFallback(new NotificationBackendChooser({tray, window}));
    return new NotificationBackendChooser({service, tray, window});
}

// Sets the shared factory during static initialisation, before any code asks for the shared
// backend.
const bool registered = [] {
    NotificationBackend::setSharedFactory(makeSharedBackend);
    return true;
}();
} // namespace
