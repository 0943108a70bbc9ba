#pragma once

#include "GUI_Layer/WindowController/WebLinkPolicy.h"

#include <QWebEnginePage>

class QWebEngineNewWindowRequest;

// The application's web page: requests for new windows go out through the link
// policy (no window opens in the application and the page stays), and the page's
// console messages, script errors included, are dropped so that they never reach
// the user or the log. GUI thread only.
class WebPage : public QWebEnginePage
{
public:
    explicit WebPage(WebLinkPolicy policy = WebLinkPolicy(), QObject* parent = nullptr);

    const WebLinkPolicy& linkPolicy() const { return m_policy; }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    void handleNewWindow(QWebEngineNewWindowRequest& request);

    WebLinkPolicy m_policy;
};
