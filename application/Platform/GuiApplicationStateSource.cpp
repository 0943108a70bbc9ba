/*
 * Tracks whether the GUI application is active by filtering the application object's events and
 * posts DidResignActiveNotification to the centre on each switch from active to inactive. The
 * constructor takes the starting state, and startNotifier() must run before any change is heard.
 */
#include "Platform/GuiApplicationStateSource.h"

#include "Platform/NotificationCenter.h"

#include <QGuiApplication>
#include <QApplicationStateChangeEvent>

// A plain QCoreApplication, or no application object, makes the starting state inactive, since the
// cast gives null.
GuiApplicationStateSource::GuiApplicationStateSource(NotificationCenter* center)
    : m_center(center ? center : &NotificationCenter::sharedInstance())
    , m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               && QGuiApplication::applicationState() == Qt::ApplicationActive)
{
}

bool GuiApplicationStateSource::startNotifier()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    // Repeated calls install the filter once and still return true.
    if (!m_started) {
        m_started = true;
        application->installEventFilter(this);
    }
    return true;
}

// The state events reach the application object itself; every other object's events
// pass untouched.
bool GuiApplicationStateSource::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ApplicationStateChange && watched == QCoreApplication::instance()) {
        const bool wasActive = m_active;
        // Only a switch from active to inactive posts, so a repeated inactive event posts nothing,
        // and becoming active posts nothing.
        m_active = static_cast<QApplicationStateChangeEvent*>(event)->applicationState() == Qt::ApplicationActive;
        if (wasActive && !m_active)
            m_center->post(QString(DidResignActiveNotification));
    }
    // The base filter lets the event go on, so the filter only observes.
    return QObject::eventFilter(watched, event);
}
