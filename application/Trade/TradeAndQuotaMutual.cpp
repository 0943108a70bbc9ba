#include "Trade/TradeAndQuotaMutual.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/TradeAndQuotaMutualDelegate.h"

TradeAndQuotaMutual::TradeAndQuotaMutual(NotificationCenter* center)
    : m_center(center ? *center : NotificationCenter::sharedInstance())
{
}

TradeAndQuotaMutual& TradeAndQuotaMutual::shareInstance()
{
    static auto* bridge = new TradeAndQuotaMutual;
    return *bridge;
}

void TradeAndQuotaMutual::setDelegate(QObject* delegate)
{
    m_delegate = delegate;
}

TradeAndQuotaMutualDelegate* TradeAndQuotaMutual::delegate() const
{
    return dynamic_cast<TradeAndQuotaMutualDelegate*>(m_delegate.data());
}

void TradeAndQuotaMutual::onClickTrade()
{
    calls.record(QStringLiteral("onClickTrade"));
    if (TradeAndQuotaMutualDelegate* target = delegate())
        target->loginSuccessCallback();
}

void TradeAndQuotaMutual::onAppWillExit()
{
    calls.record(QStringLiteral("onAppWillExit"));
    m_center.post(QString(AppNotification::app_will_close));
}
