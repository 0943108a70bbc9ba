#pragma once

class QString;

// Where notificationManager's messages go: the desktop's notification service, the tray or a
// notice window of the program. The tray and the window are widgets, which the core cannot
// include: the widget layer registers the shared backend through setSharedFactory when it is
// linked; tests hand the manager a fake.
//
// Contract: deliver() runs on the GUI thread and shows the message at once, whether or not the
// application is in front; a clicked message goes away by itself, so nothing is kept.
// isOffered() tells whether the desktop session offers this way now (GUI thread too).
class NotificationBackend
{
public:
    virtual ~NotificationBackend() = default;

    virtual void deliver(const QString& title, const QString& text, bool hasActionButton) = 0;
    virtual bool isOffered() const { return true; }

    // Never destroyed. A program of the core alone has none and stops with a message if asked.
    static NotificationBackend& sharedInstance();
    static void setSharedFactory(NotificationBackend* (*factory)());
};
