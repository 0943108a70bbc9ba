#pragma once

class QWidget;

// What the trade bridge asks of the main window: loginSuccessCallback shows the trade page,
// jiaoyiExitCallback the self-stock page; either may be called from any thread.
// visibleMainWindow answers the application's main window while it is on screen, else null, for
// the trade side's sheets (none shows without it); GUI thread.
class TradeAndQuotaMutualDelegate
{
public:
    virtual ~TradeAndQuotaMutualDelegate() = default;

    virtual void loginSuccessCallback() = 0;
    virtual void jiaoyiExitCallback() = 0;
    virtual QWidget* visibleMainWindow() const = 0;
};
