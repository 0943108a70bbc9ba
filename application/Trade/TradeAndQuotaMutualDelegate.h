#pragma once

class QWidget;

// How the trade bridge switches the main window's page: loginSuccessCallback shows the trade
// page, jiaoyiExitCallback the self-stock page. Either may be called from any thread.
class TradeAndQuotaMutualDelegate
{
public:
    virtual ~TradeAndQuotaMutualDelegate() = default;

    virtual void loginSuccessCallback() = 0;
    virtual void jiaoyiExitCallback() = 0;
    // The application's main window while it is on screen, else null; GUI thread.
    virtual QWidget* visibleMainWindow() = 0;
};
