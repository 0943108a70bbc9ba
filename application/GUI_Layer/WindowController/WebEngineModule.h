#pragma once

#include "Platform/WebModule.h"

// The web module's factories on the web engine. The module's entry point answers the one
// instance; tests that link the module may make their own.
class WebEngineModule : public WebModule
{
public:
    WebWindow* createWebWindow(NotificationCenter* center, const WebLinkPolicy& policy, QObject* parent) override;
    QVBaseViewController* createPage(Page page, const WebPageServices& services, QObject* parent) override;
    EmbeddedWebView* createEmbeddedWebView(QWidget* parent) override;
    TradeWebPage* createTradeWebPage(QWidget* parent) override;
    void releasePages() override;
};
