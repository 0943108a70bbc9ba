#include "RecordingTradeWindow.h"

#include "RecordingTradeView.h"

#include "Trade/GUI_Layer/Base/JYBaseWindow.h"

#include <QEvent>

RecordingTradeWindow::RecordingTradeWindow(NotificationCenter* center, const UserManager* users)
    : QVBaseTradeWindow(nullptr, center)
    , m_users(users)
{
}

QWidget* RecordingTradeWindow::loadWindow()
{
    auto* window = new JYBaseWindow;
    window->resize(240, 160);
    m_content = new RecordingTradeView(nullptr, m_users);
    window->setContentView(m_content);
    window->installEventFilter(this);
    return window;
}

bool RecordingTradeWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close)
        ++m_closeRequests;
    return QVBaseTradeWindow::eventFilter(watched, event);
}
