#pragma once

#include "Public/StandInCalls.h"

#include <QPointer>

class NotificationCenter;
class QObject;
class TradeAndQuotaMutualDelegate;

// Stand-in until the trade session lands: the bridge between the quote side and the trade side.
//
// The delegate is held weakly (a QObject that implements TradeAndQuotaMutualDelegate; any other
// object counts as none). onClickTrade answers at once with the delegate's loginSuccessCallback;
// onAppWillExit posts "app_will_close" (no trade accounts to clear yet). Each call is told to
// `calls` ("onClickTrade", "onAppWillExit") for tests. Main thread only.
class TradeAndQuotaMutual
{
public:
    // A null centre means the shared one.
    explicit TradeAndQuotaMutual(NotificationCenter* center = nullptr);

    static TradeAndQuotaMutual& shareInstance();

    void setDelegate(QObject* delegate);
    TradeAndQuotaMutualDelegate* delegate() const;

    bool isTradeVisible() const { return m_isTradeVisible; }
    void setIsTradeVisible(bool visible) { m_isTradeVisible = visible; }

    void onClickTrade();
    void onAppWillExit();

    StandInCalls calls;

private:
    NotificationCenter& m_center;
    QPointer<QObject> m_delegate;
    bool m_isTradeVisible = false;
};
