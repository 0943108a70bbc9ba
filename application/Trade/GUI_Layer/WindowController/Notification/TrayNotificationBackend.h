#pragma once

#include "Trade/NotificationBackend.h"

#include <memory>

class QSystemTrayIcon;

// The desktop's notification area: the program's tray icon, shown with the first message, pops
// each message up as a balloon (or the desktop's notification). A balloon has no buttons: the
// action-button flag has nothing to turn on, and a click only closes it. Offered only where the
// desktop has a tray: elsewhere the balloon would show nowhere. GUI thread only.
class TrayNotificationBackend final : public NotificationBackend
{
public:
    TrayNotificationBackend();
    ~TrayNotificationBackend() override;

    void deliver(const QString& title, const QString& text, bool hasActionButton) override;
    bool isOffered() const override;

    // Null until the first message.
    QSystemTrayIcon* trayIcon() const { return m_trayIcon.get(); }

private:
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};
