#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"

#include <QPointer>

class RecordingTradeView;
class UserManager;

// A trade window whose JYBaseWindow holds a RecordingTradeView as its content view, counting the
// close requests its window receives (shown or not). GUI thread only.
class RecordingTradeWindow : public QVBaseTradeWindow
{
    Q_OBJECT

public:
    // Null centre and list: the shared ones.
    explicit RecordingTradeWindow(NotificationCenter* center = nullptr, const UserManager* users = nullptr);

    // Null until the window is built.
    RecordingTradeView* content() const { return m_content; }
    int closeRequests() const { return m_closeRequests; }

protected:
    QWidget* loadWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const UserManager* m_users;
    QPointer<RecordingTradeView> m_content;
    int m_closeRequests = 0;
};
