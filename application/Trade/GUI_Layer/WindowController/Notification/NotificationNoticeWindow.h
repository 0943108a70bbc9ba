#pragma once

#include "Trade/GUI_Layer/Base/JYBaseWindow.h"

class QLabel;
class QPushButton;

// The program's own notice for a message that no notification service or tray can show: a small
// trade window titled with the message's title, its text (selectable, so that a contract number
// can be copied) and a "确定" button. It stays above the other windows, takes no keyboard when
// it shows and closes, deleting itself, by its button or its bar's close button.
// GUI thread only.
class NotificationNoticeWindow final : public JYBaseWindow
{
    Q_OBJECT

public:
    static constexpr int Width = 300;
    static constexpr int Height = 140;

    NotificationNoticeWindow(const QString& title, const QString& text);

    QString title() const { return m_title; }
    QLabel* textLabel() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }

private:
    QString m_title;
    QLabel* m_text;
    QPushButton* m_ok;
};
