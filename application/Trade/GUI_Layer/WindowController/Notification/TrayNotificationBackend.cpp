/*
 * Shows notifications through one Qt system-tray icon: isOffered defers to Qt's check for a tray,
 * and deliver sends each title and text as an information message.
 */
#include "Trade/GUI_Layer/WindowController/Notification/TrayNotificationBackend.h"

#include "Platform/BundleImage.h"

#include <QIcon>
#include <QSystemTrayIcon>

using namespace Qt::StringLiterals;

TrayNotificationBackend::TrayNotificationBackend() = default;

TrayNotificationBackend::~TrayNotificationBackend() = default;

bool TrayNotificationBackend::isOffered() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// A tray icon shows messages only while it is visible.
void TrayNotificationBackend::deliver(const QString& title, const QString& text, bool /*hasActionButton*/)
{
    // Made and shown once, on the first message; later messages reuse the same icon.
    if (!m_trayIcon) {
        m_trayIcon = std::make_unique<QSystemTrayIcon>(QIcon(BundleImage::named(u"logo"_s)));
        m_trayIcon->setVisible(true);
    }
    m_trayIcon->showMessage(title, text, QSystemTrayIcon::Information);
}
