/*
 * Opens one NotificationNoticeWindow per message, stacked upward from the bottom-right corner of
 * the active screen. Weak pointers track the windows, so those that close and delete themselves
 * drop out. placeAbove works only on rectangles, so the stacking can be computed without any
 * window.
 */
#include "Trade/GUI_Layer/WindowController/Notification/NoticeWindowNotificationBackend.h"

#include "Trade/GUI_Layer/WindowController/Notification/NotificationNoticeWindow.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>

namespace {

// The screen of the window the user works in, else the primary one.
QRect workArea()
{
    // Without an active window, or when that window has no screen, the primary screen is used.
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active && active->screen() ? active->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void NoticeWindowNotificationBackend::deliver(const QString& title, const QString& text, bool /*hasActionButton*/)
{
    auto* window = new NotificationNoticeWindow(title, text);
    QList<QRect> open;
    // Only windows still visible count toward the stack.
    for (const NotificationNoticeWindow* shown : openWindows())
        open.append(shown->geometry());
    window->setGeometry(placeAbove(open, window->size(), workArea()));
    window->show();
    window->raise();
    // Closed windows have deleted themselves and left null pointers, which are pruned here so the
    // list does not grow.
    m_windows.removeIf([](const QPointer<NotificationNoticeWindow>& closed) { return !closed; });
    m_windows.append(window);
}

QList<NotificationNoticeWindow*> NoticeWindowNotificationBackend::openWindows() const
{
    QList<NotificationNoticeWindow*> open;
    for (const QPointer<NotificationNoticeWindow>& window : m_windows) {
        if (window && window->isVisible())
            open.append(window);
    }
    return open;
}

QRect NoticeWindowNotificationBackend::placeAbove(const QList<QRect>& open, const QSize& size, const QRect& area)
{
    // Example: an area 1920×1040 at the origin, a 300×140 window and Margin 12 give left = 1920 −
    // 12 − 300 = 1608 and lowest = 1040 − 12 − 140 = 888.
    const int left = std::max(area.left(), area.right() + 1 - Margin - size.width());
    const int lowest = std::max(area.top(), area.bottom() + 1 - Margin - size.height());
    int top = lowest;
    for (const QRect& shown : open)
        top = std::min(top, shown.top() - Spacing - size.height());
    // A window that would reach above the area starts the column again at the bottom, on top of
    // the older ones.
    if (top < area.top())
        top = lowest;
    return {QPoint(left, top), size};
}
