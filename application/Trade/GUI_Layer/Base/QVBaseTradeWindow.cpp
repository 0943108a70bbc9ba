#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"

#include "Platform/NotificationCenter.h"
#include "Platform/WindowCloseNotifier.h"
#include "Public/AppNotifications.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

#include <utility>

QVBaseTradeWindow::QVBaseTradeWindow(QObject* parent, NotificationCenter* center)
    : WindowController(parent)
    , m_center(center ? *center : NotificationCenter::sharedInstance())
{
}

// Out of the routing tables before the id goes back, and deaf before anything else goes.
QVBaseTradeWindow::~QVBaseTradeWindow()
{
    m_center.removeObserver(this);
    stopReplies();
    m_instanceID.giveBack();
}

QWidget* QVBaseTradeWindow::loadWindow()
{
    return new JYBaseWindow;
}

void QVBaseTradeWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    QWidget* built = window();
    if (built)
        built->setWindowFlags(built->windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    m_instanceID.take();
    m_jyWindow = qobject_cast<JYBaseWindow*>(built);
    m_jyContentView = m_jyWindow ? qobject_cast<QVBaseTradeView*>(m_jyWindow->contentView()) : nullptr;
    observe();
}

void QVBaseTradeWindow::observe()
{
    using Handler = void (QVBaseTradeWindow::*)();
    const std::pair<QLatin1StringView, Handler> handlers[] = {
        {AppNotification::wtlogin_out, &QVBaseTradeWindow::jyWindowShouldClose},
        {AppNotification::app_will_close, &QVBaseTradeWindow::jyWindowShouldClose},
        {AppNotification::ShouldCloseWindowWhenESCKeyDownNotification, &QVBaseTradeWindow::jyWindowShouldClose},
        {AppNotification::JYNotification_UserReloadThemes, &QVBaseTradeWindow::jyWindowShouldReloadThemes},
    };
    for (const auto& [name, handler] : handlers)
        m_center.addObserver(this, QString(name), [this, handler = handler](const Notification&) { (this->*handler)(); });
    if (QWidget* built = window()) {
        WindowCloseNotifier::watch(built, &m_center);
        m_center.addObserver(this, QString(WindowCloseNotifier::WillCloseNotification),
                             [this](const Notification& notification) { windowWillClose(notification); });
    }
}

void QVBaseTradeWindow::showWindow()
{
    WindowController::showWindow();
    if (m_jyContentView)
        m_jyContentView->didAppear();
}

void QVBaseTradeWindow::windowWillClose(const Notification& notification)
{
    QWidget* own = window();
    if (own && WindowCloseNotifier::window(notification) == own && m_jyContentView)
        m_jyContentView->didDisappear();
}

void QVBaseTradeWindow::clickESCButton()
{
    if (m_jyWindow && m_jyWindow->isVisible())
        close();
}

void QVBaseTradeWindow::jyWindowShouldClose()
{
    clickESCButton();
}

void QVBaseTradeWindow::jyWindowShouldReloadThemes()
{
    if (m_jyContentView)
        m_jyContentView->reloadThemes();
}

int QVBaseTradeWindow::OnTradeRsponceNotify(CTradeResponse*)
{
    return 1;
}

JYBaseWindow* QVBaseTradeWindow::jyWindow() const
{
    return m_jyWindow;
}

void QVBaseTradeWindow::setJyWindow(JYBaseWindow* window)
{
    m_jyWindow = window;
}

QVBaseTradeView* QVBaseTradeWindow::jyContentView() const
{
    return m_jyContentView;
}

void QVBaseTradeWindow::setJyContentView(QVBaseTradeView* view)
{
    m_jyContentView = view;
}
