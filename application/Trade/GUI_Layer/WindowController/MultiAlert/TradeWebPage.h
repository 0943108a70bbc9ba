#pragma once

#include <QString>

#include <functional>

class QUrl;
class QVariant;
class QWidget;

// A web page of the trade windows, as they see it (the web module makes the real one on the web
// engine; tests hand the windows a fake): it loads HTML or an address, runs scripts, and reports
// back through hooks, each of which a window may leave unset.
//
// Contract of every implementation: navigations to anything but web addresses and inline content
// are refused before the navigation hook is asked; a request for a new window never opens one in
// the application: it goes to the new-window hook, or while none is set to the browser through the
// link policy (http and https only); JavaScript is on and local-file access off until switched.
// GUI thread only.
class TradeWebPage
{
public:
    // True lets the navigation go on, false ignores it.
    using NavigationHandler = std::function<bool(const QUrl& url, bool isMainFrame)>;
    using TitleHandler = std::function<void(const QString& title)>;
    // A script's alert(); the page waits until the handler returns.
    using PageAlertHandler = std::function<void(const QString& message)>;
    using NewWindowHandler = std::function<void(const QUrl& url)>;
    using ScriptResult = std::function<void(const QVariant& result)>;
    // A page inside the parent, which owns it; null when there is no web engine.
    using Factory = std::function<TradeWebPage*(QWidget* parent)>;

    // The web module's pages; the module loads on the first page asked for.
    static Factory moduleFactory();

    virtual ~TradeWebPage() = default;

    // The view itself.
    virtual QWidget* webWidget() = 0;
    // Relative addresses in the HTML resolve against base; an empty base resolves none.
    virtual void loadHtml(const QString& html, const QUrl& base) = 0;
    virtual void loadUrl(const QUrl& url) = 0;
    // The result, when asked for, arrives later on the GUI thread.
    virtual void runScript(const QString& script, ScriptResult result) = 0;
    // The document's title as last reported.
    virtual QString title() const = 0;

    virtual void setNavigationHandler(NavigationHandler handler) = 0;
    virtual void setTitleHandler(TitleHandler handler) = 0;
    virtual void setPageAlertHandler(PageAlertHandler handler) = 0;
    virtual void setNewWindowHandler(NewWindowHandler handler) = 0;

    // Each applies to the loads that follow.
    virtual void setJavaScriptEnabled(bool enabled) = 0;
    virtual void setLocalFileAccess(bool enabled) = 0;
    // Empties the HTTP cache the page's profile keeps.
    virtual void clearHttpCache() = 0;
};
