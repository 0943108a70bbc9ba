#pragma once

#include "Trade/NotificationBackend.h"

#include <QList>

// Hands each message to the first of its ways that the desktop session offers at that moment,
// asked afresh for every message (a notification service or a tray may come or go while the
// program runs). The last way should be one that is always offered, so that no message is lost;
// with none offered the message goes to the last. Registered as the shared NotificationBackend
// with the order: the desktop's notification service, the tray, the program's notice window.
// Owns none of its ways. GUI thread only.
class NotificationBackendChooser final : public NotificationBackend
{
public:
    explicit NotificationBackendChooser(QList<NotificationBackend*> ways);

    void deliver(const QString& title, const QString& text, bool hasActionButton) override;
    bool isOffered() const override;

    // The way the next message takes; null without ways.
    NotificationBackend* chosen() const;

private:
    QList<NotificationBackend*> m_ways;
};
