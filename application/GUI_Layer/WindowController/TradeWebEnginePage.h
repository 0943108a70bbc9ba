#pragma once

#include "GUI_Layer/WindowController/WebPage.h"
#include "Trade/GUI_Layer/WindowController/MultiAlert/TradeWebPage.h"

// The application's page with the trade windows' hooks on top: a navigation the page allows is
// then put to the navigation hook, and a script's alert goes to the alert hook (none: the
// engine's dialog). GUI thread only.
class TradeWebEnginePage : public WebPage
{
public:
    explicit TradeWebEnginePage(QObject* parent = nullptr);

    void setNavigationHandler(TradeWebPage::NavigationHandler handler) { m_navigationHandler = std::move(handler); }
    void setPageAlertHandler(TradeWebPage::PageAlertHandler handler) { m_pageAlertHandler = std::move(handler); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;

private:
    TradeWebPage::NavigationHandler m_navigationHandler;
    TradeWebPage::PageAlertHandler m_pageAlertHandler;
};
