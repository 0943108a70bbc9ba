/*
 * Forwards trade messages to a notification backend on the GUI thread. When no backend was given,
 * the shared one is looked up only when the task runs.
 */
#include "Trade/notificationManager.h"

#include "Platform/MainQueue.h"
#include "Trade/NotificationBackend.h"

#include <QString>

notificationManager::notificationManager(NotificationBackend* backend)
    : m_backend(backend)
{
}

notificationManager& notificationManager::shareInstance()
{
    static auto* manager = new notificationManager;
    return *manager;
}

// Tray and widget calls must run on the GUI thread.
void notificationManager::showNotificationWithTitle(const QString& title, const QString& content, bool hasActionBtn)
{
    // Title and content are captured by value, so a posted task owns its copies after the caller
    // returns.
    MainQueue::runOrPost([backend = m_backend, title, content, hasActionBtn] {
        NotificationBackend& target = backend ? *backend : NotificationBackend::sharedInstance();
        target.deliver(title, content, hasActionBtn);
    });
}
