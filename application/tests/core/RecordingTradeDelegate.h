#pragma once

#include "Trade/TradeAndQuotaMutualDelegate.h"

#include <QObject>

// A trade bridge delegate of tests: counts the bridge's callbacks and passes them on to the
// delegate it wraps, if any; its main window is the wrapped one's.
class RecordingTradeDelegate : public QObject, public TradeAndQuotaMutualDelegate
{
public:
    explicit RecordingTradeDelegate(TradeAndQuotaMutualDelegate* next = nullptr)
        : m_next(next)
    {
    }

    void loginSuccessCallback() override
    {
        ++logins;
        if (m_next)
            m_next->loginSuccessCallback();
    }
    void jiaoyiExitCallback() override
    {
        ++exits;
        if (m_next)
            m_next->jiaoyiExitCallback();
    }
    QWidget* visibleMainWindow() const override { return m_next ? m_next->visibleMainWindow() : nullptr; }

    int logins = 0;
    int exits = 0;

private:
    TradeAndQuotaMutualDelegate* m_next;
};
