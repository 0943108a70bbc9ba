#pragma once

#include "Trade/NotificationBackend.h"

#include <QDBusConnection>
#include <QObject>

// The desktop's notification service (org.freedesktop.Notifications on the session bus): each
// message becomes one notification of the desktop, summary the title and body the text, shown
// for the service's usual time. Offered while the bus has the service running or can start it.
// The call goes out without waiting; a message the service turns down, or that gets no answer,
// goes to the fallback (the tray or the program's window), so that it is never lost.
// GUI thread only.
class FreedesktopNotificationBackend final : public NotificationBackend
{
public:
    static constexpr const char* Service = "org.freedesktop.Notifications";
    static constexpr const char* Path = "/org/freedesktop/Notifications";
    static constexpr int CallTimeoutMs = 5000;

    explicit FreedesktopNotificationBackend(const QDBusConnection& bus);
    ~FreedesktopNotificationBackend() override;

    void deliver(const QString& title, const QString& text, bool hasActionButton) override;
    bool isOffered() const override;

    // Not owned; null drops a turned-down message.
    void setFallback(NotificationBackend* fallback) { m_fallback = fallback; }

private:
    QDBusConnection m_bus;
    NotificationBackend* m_fallback = nullptr;
    // Answers that come after this object has gone are dropped with it.
    QObject m_answers;
};
