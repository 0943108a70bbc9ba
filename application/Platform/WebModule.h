#pragma once

#include <QString>

class EmbeddedWebView;
class Endpoints;
class NotificationCenter;
class QObject;
class QVBaseViewController;
class QWidget;
class TradeWebPage;
class UrlOpener;
class WebLinkPolicy;
class WebWindow;

// What the web pages work with; null members take the shared ones.
struct WebPageServices
{
    NotificationCenter* center = nullptr;
    const Endpoints* endpoints = nullptr;
    // Where links that leave the pages go.
    UrlOpener* urls = nullptr;
    // The app centre's property list; empty: the bundled one.
    QString appCenter;
};

// The factories of the code on the web engine (web windows, web pages and their script bridge),
// which lives in a module of its own: loading the engine's libraries would cost the login window
// most of its start-up time, so the program loads them only when the first web view is asked
// for. Callers see the module only through these factories and the abstract classes they return.
//
// Contract: GUI thread. shared() loads the module on first use (WebModuleLoader); when it cannot
// be loaded it answers null, once logged, and callers then open nothing.
class WebModule
{
public:
    // The main window's web pages.
    enum class Page { StockPicking, News, Community, Apps };

    virtual ~WebModule() = default;

    // A web window owned by parent; new windows its pages ask for go through the policy.
    virtual WebWindow* createWebWindow(NotificationCenter* center, const WebLinkPolicy& policy, QObject* parent) = 0;
    // A page owned by parent.
    virtual QVBaseViewController* createPage(Page page, const WebPageServices& services, QObject* parent) = 0;
    // A web view inside the parent, which owns it.
    virtual EmbeddedWebView* createEmbeddedWebView(QWidget* parent) = 0;
    // A trade window's page inside the parent, which owns it.
    virtual TradeWebPage* createTradeWebPage(QWidget* parent) = 0;
    // Deletes the pages of every web view still there, so that the engine can let go of its
    // profile and end its helper processes while the application object stands; the views stay
    // and show nothing. For the end of the program, after its event loop.
    virtual void releasePages() = 0;

    static WebModule* shared();
    // The module when shared() loaded it, else null (asking loads nothing).
    static WebModule* loaded();
};
