/*
 * Keeps the trade bridge told whether this page is on screen: appearing sets its trade-visible
 * flag, disappearing clears it, on the given or shared bridge.
 */
#include "GUI_Layer/ViewController/JiaoYiViewController.h"

#include "Trade/TradeAndQuotaMutual.h"

JiaoYiViewController::JiaoYiViewController(QObject* parent, NotificationCenter* center, TradeAndQuotaMutual* bridge)
    : QVBaseViewController(parent, center)
    , m_bridge(bridge ? *bridge : TradeAndQuotaMutual::shareInstance())
{
}

void JiaoYiViewController::viewDidAppear()
{
    m_bridge.setIsTradeVisible(true);
}

void JiaoYiViewController::viewDidDisappear()
{
    m_bridge.setIsTradeVisible(false);
}
