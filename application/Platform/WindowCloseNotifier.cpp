#include "Platform/WindowCloseNotifier.h"

#include "Platform/NotificationCenter.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

WindowCloseNotifier* notifierOf(const QWidget* window)
{
    return window->findChild<WindowCloseNotifier*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

WindowCloseNotifier::WindowCloseNotifier(QWidget* window, NotificationCenter& center)
    : QObject(window)
    , m_window(window)
    , m_center(center)
{
    window->installEventFilter(this);
}

void WindowCloseNotifier::watch(QWidget* window, NotificationCenter* center)
{
    if (window && !notifierOf(window))
        new WindowCloseNotifier(window, center ? *center : NotificationCenter::sharedInstance());
}

bool WindowCloseNotifier::isWatched(const QWidget* window)
{
    return window && notifierOf(window);
}

QObject* WindowCloseNotifier::window(const Notification& notification)
{
    return notification.object.value<QObject*>();
}

// An accepted close hides the shown window at once, inside the same call; a refused one
// does not, so the mark is dropped when control returns to the event loop.
bool WindowCloseNotifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Close && m_window->isVisible()) {
            m_closing = true;
            QTimer::singleShot(0, this, [this] { m_closing = false; });
        } else if (event->type() == QEvent::Hide && m_closing) {
            m_closing = false;
            m_center.post(QString(WillCloseNotification), QVariant::fromValue<QObject*>(m_window));
        }
    }
    return QObject::eventFilter(watched, event);
}
