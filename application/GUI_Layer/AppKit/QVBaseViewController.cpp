/*
 * Holds a page's parameters, stock code, market, id and refresh flag, and detaches the page from
 * its notification centre when it is destroyed. Subclasses reach that same centre through
 * notificationCenter(), so the destructor's cleanup covers whatever they registered there.
 */
#include "GUI_Layer/AppKit/QVBaseViewController.h"

#include "Platform/NotificationCenter.h"

QVBaseViewController::QVBaseViewController(QObject* parent, NotificationCenter* center)
    : ViewController(parent)
    , m_center(center ? *center : NotificationCenter::sharedInstance())
{
}

QVBaseViewController::~QVBaseViewController()
{
    // Drops every registration made with this page as observer. Without it, a later post could
    // call a handler on a destroyed page.
    m_center.removeObserver(this);
}

void QVBaseViewController::setParams(const std::optional<QVariantMap>& params)
{
    if (!params)
        return;
    // The map is replaced, not merged. A stock code or market set earlier by its setter is
    // overwritten by the map's values.
    m_params = *params;
    m_stockCode = m_params.value(QStringLiteral("StockCode")).toString();
    m_market = m_params.value(QStringLiteral("Market")).toString();
}

QVariantMap QVBaseViewController::getParamsOfCurrentComponent() const
{
    return m_params;
}

QString QVBaseViewController::stockCode() const
{
    return m_stockCode;
}

void QVBaseViewController::setStockCode(const QString& stockCode)
{
    m_stockCode = stockCode;
}

QString QVBaseViewController::market() const
{
    return m_market;
}

void QVBaseViewController::setMarket(const QString& market)
{
    m_market = market;
}

qint64 QVBaseViewController::controllerID() const
{
    return m_controllerID;
}

void QVBaseViewController::setupControllerID(qint64 controllerID)
{
    m_controllerID = controllerID;
}

bool QVBaseViewController::shouldRefresh() const
{
    return m_shouldRefresh;
}

void QVBaseViewController::setShouldRefresh(bool shouldRefresh)
{
    m_shouldRefresh = shouldRefresh;
}

NotificationCenter& QVBaseViewController::notificationCenter() const
{
    return m_center;
}
