#include "GUI_Layer/WindowController/WebPage.h"

#include <QWebEngineNewWindowRequest>

WebPage::WebPage(WebLinkPolicy policy, QObject* parent)
    : QWebEnginePage(parent)
    , m_policy(policy)
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &WebPage::handleNewWindow);
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
}

void WebPage::handleNewWindow(QWebEngineNewWindowRequest& request)
{
    // Not calling request.openIn() leaves the request unanswered: no new view, the page stays.
    m_policy.openNewWindow(request.requestedUrl());
}
