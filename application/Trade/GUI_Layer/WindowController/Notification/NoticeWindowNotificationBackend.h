#pragma once

#include "Trade/NotificationBackend.h"

#include <QList>
#include <QPointer>
#include <QRect>

class NotificationNoticeWindow;

// Shows each message in a notice window of the program's own (NotificationNoticeWindow), which
// needs nothing of the desktop and so is always offered. The windows stand in the bottom-right
// corner of the available area of the screen the user works on, each new one above those still
// open, wholly on that screen; one that would no longer fit starts the column again at the
// bottom. A window stays until the user closes it. GUI thread only.
class NoticeWindowNotificationBackend final : public NotificationBackend
{
public:
    static constexpr int Margin = 12;
    static constexpr int Spacing = 8;

    void deliver(const QString& title, const QString& text, bool hasActionButton) override;

    // The windows still open, oldest first.
    QList<NotificationNoticeWindow*> openWindows() const;

    // Where a window of the size goes within the area, above the open ones.
    static QRect placeAbove(const QList<QRect>& open, const QSize& size, const QRect& area);

private:
    QList<QPointer<NotificationNoticeWindow>> m_windows;
};
