/*
 * Layers the trade hooks over WebPage: a navigation must pass the base policy and then the
 * navigation hook, and script alerts go to the alert hook when one is set.
 */
#include "GUI_Layer/WindowController/TradeWebEnginePage.h"

TradeWebEnginePage::TradeWebEnginePage(QObject* parent)
    : WebPage(WebLinkPolicy(), parent)
{
}

bool TradeWebEnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!WebPage::acceptNavigationRequest(url, type, isMainFrame))
        return false;
    // With no hook set, any navigation the base allows is accepted.
    return !m_navigationHandler || m_navigationHandler(url, isMainFrame);
}

void TradeWebEnginePage::javaScriptAlert(const QUrl& securityOrigin, const QString& message)
{
    if (m_pageAlertHandler)
        m_pageAlertHandler(message);
    else
        WebPage::javaScriptAlert(securityOrigin, message);
}
