#pragma once

class QString;

// Where notificationManager's messages go: the desktop's notification area. The tray icon is a
// widget, which the core cannot include: the widget layer registers the shared backend through
// setSharedFactory when it is linked; tests hand the manager a fake.
//
// Contract: deliver() runs on the GUI thread and shows the message at once, whether or not the
// application is in front; a clicked message goes away by itself, so nothing is kept.
class NotificationBackend
{
public:
    virtual ~NotificationBackend() = default;

    virtual void deliver(const QString& title, const QString& text, bool hasActionButton) = 0;

    // Never destroyed. A program of the core alone has none and stops with a message if asked.
    static NotificationBackend& sharedInstance();
    static void setSharedFactory(NotificationBackend* (*factory)());
};
