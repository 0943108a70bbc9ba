/*
 * Binds a trade page's controller to its QVBaseTradeView and to app-wide notifications. Once the
 * view is loaded, it registers five observers that forward to the view, and the destructor removes
 * them. Quote and trade reloads reach the view only while it is visible; theme changes and data
 * clears reach any existing view, shown or not.
 */
#include "Trade/GUI_Layer/Base/JYBaseViewController.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

#include <utility>

// A null center falls back to the shared instance, and the reference must outlive the controller.
JYBaseViewController::JYBaseViewController(QObject* parent, NotificationCenter* center)
    : ViewController(parent)
    , m_center(center ? *center : NotificationCenter::sharedInstance())
{
}

JYBaseViewController::~JYBaseViewController()
{
    // The observers capture this, so they are removed before the controller goes away.
    m_center.removeObserver(this);
}

void JYBaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Null when the view is not a QVBaseTradeView, which is why every handler checks it.
    m_jyView = qobject_cast<QVBaseTradeView*>(view());
    using Handler = void (JYBaseViewController::*)();
    const std::pair<QLatin1StringView, Handler> handlers[] = {
        {AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification,
         &JYBaseViewController::shouldReloadQuotaData},
        {AppNotification::wt_refresh_data, &JYBaseViewController::shouldReloadTradeData},
        {AppNotification::JYNotification_UserReloadThemes, &JYBaseViewController::shouldReloadThemes},
        {AppNotification::wtlogin_out, &JYBaseViewController::shouldClearTradeDataWithTradeLogin},
        {AppNotification::app_will_close, &JYBaseViewController::shouldClearTradeDataWithAppClose},
    };
    for (const auto& [name, handler] : handlers)
        m_center.addObserver(this, QString(name), [this, handler = handler](const Notification&) { (this->*handler)(); });
}

void JYBaseViewController::viewDidAppear()
{
    if (m_jyView)
        m_jyView->didAppear();
}

void JYBaseViewController::viewDidDisappear()
{
    if (m_jyView)
        m_jyView->didDisappear();
}

bool JYBaseViewController::isVisible() const
{
    return m_jyView && m_jyView->isTradeVisible();
}

void JYBaseViewController::shouldReloadQuotaData()
{
    if (isVisible())
        m_jyView->reloadQuotaData();
}

void JYBaseViewController::shouldReloadTradeData()
{
    if (isVisible())
        m_jyView->reloadTradeData();
}

void JYBaseViewController::shouldReloadThemes()
{
    if (m_jyView)
        m_jyView->reloadThemes();
}

void JYBaseViewController::shouldClearTradeDataWithTradeLogin()
{
    if (m_jyView)
        m_jyView->shouldClearTradeDataWithType(QVBaseTradeView::ClearCauseLogout);
}

void JYBaseViewController::shouldClearTradeDataWithAppClose()
{
    if (m_jyView)
        m_jyView->shouldClearTradeDataWithType(QVBaseTradeView::ClearCauseAppClose);
}

QVBaseTradeView* JYBaseViewController::jyView() const
{
    return m_jyView;
}

void JYBaseViewController::setJyView(QVBaseTradeView* view)
{
    m_jyView = view;
}
