#pragma once

#include <QLatin1StringView>
#include <QObject>

class NotificationCenter;
class QWidget;
struct Notification;

// Makes a top-level window announce that it is closing, as the platform's windows do:
// WillCloseNotification, with the window (a QObject* in the variant) as object, posted
// when a close of the shown window goes through, just before the window disappears. A
// close that the window or a filter refuses posts nothing, nor does closing a window
// that is not shown. GUI thread only.
class WindowCloseNotifier : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView WillCloseNotification{"WindowWillCloseNotification"};

    // Once per window; later calls keep the first centre. A null centre means the
    // shared one.
    static void watch(QWidget* window, NotificationCenter* center = nullptr);
    static bool isWatched(const QWidget* window);
    // The window a post names, or null.
    static QObject* window(const Notification& notification);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowCloseNotifier(QWidget* window, NotificationCenter& center);

    QWidget* m_window;
    NotificationCenter& m_center;
    // Between a close request and the hide that follows when it is accepted.
    bool m_closing = false;
};
