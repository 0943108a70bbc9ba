#pragma once

#include "Trade/TradeAndQuotaMutualDelegate.h"

#include <QObject>

class QWidget;

// A trade bridge delegate of tests: counts the bridge's callbacks and passes them on to the
// delegate it wraps, if any; its main window is the wrapped one's, or the one it is given.
class RecordingTradeDelegate : public QObject, public TradeAndQuotaMutualDelegate
{
public:
    explicit RecordingTradeDelegate(TradeAndQuotaMutualDelegate* next = nullptr)
        : m_next(next)
    {
    }
    explicit RecordingTradeDelegate(QWidget* mainWindow)
        : m_mainWindow(mainWindow)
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
    QWidget* visibleMainWindow() const override { return m_next ? m_next->visibleMainWindow() : m_mainWindow; }

    int logins = 0;
    int exits = 0;

private:
    TradeAndQuotaMutualDelegate* m_next = nullptr;
    QWidget* m_mainWindow = nullptr;
};
