#pragma once

class NotificationBackend;
class QString;

// Shows short trade messages (an order's, a new-share subscription's or a transfer's result) as
// desktop notifications, seen also while the application is in front.
//
// Contract: callable from any thread (the order and transfer views call it from their reply
// handlers on trade-library threads); the message is handed to the backend on the GUI thread,
// at once when called there. Keeps nothing.
class notificationManager
{
public:
    // Null: the shared backend (the widget layer's tray), looked up at the first message.
    explicit notificationManager(NotificationBackend* backend = nullptr);

    // Made on first use; never destroyed.
    static notificationManager& shareInstance();

    void showNotificationWithTitle(const QString& title, const QString& content, bool hasActionBtn);

private:
    NotificationBackend* m_backend;
};
