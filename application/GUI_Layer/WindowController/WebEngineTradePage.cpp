/*
 * Wraps a TradeWebEnginePage in a web view to serve the trade page interface. Loads, scripts,
 * settings and the navigation, alert and new-window handlers all forward to that page. The view
 * creates the page as its child and installs it in the constructor. Only the title handler is held
 * here, fed by the page's titleChanged signal.
 */
#include "GUI_Layer/WindowController/WebEngineTradePage.h"

#include "GUI_Layer/WindowController/TradeWebEnginePage.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

WebEngineTradePage::WebEngineTradePage(QWidget* parent)
    : QWebEngineView(parent)
    , m_page(new TradeWebEnginePage(this))
{
    setPage(m_page);
    // Local files cannot reach file URLs from construction until setLocalFileAccess(true) is
    // called.
    setLocalFileAccess(false);
    // The lambda reads m_titleHandler at each change, so a handler set later still gets titles;
    // with none set, the changes are dropped.
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        if (m_titleHandler)
            m_titleHandler(title);
    });
}

void WebEngineTradePage::loadHtml(const QString& html, const QUrl& base)
{
    m_page->setHtml(html, base);
}

void WebEngineTradePage::loadUrl(const QUrl& url)
{
    m_page->load(url);
}

void WebEngineTradePage::runScript(const QString& script, ScriptResult result)
{
    // An empty callback runs the script without asking for its result.
    if (result)
        m_page->runJavaScript(script, result);
    else
        m_page->runJavaScript(script);
}

QString WebEngineTradePage::title() const
{
    return m_page->title();
}

void WebEngineTradePage::setNavigationHandler(NavigationHandler handler)
{
    m_page->setNavigationHandler(std::move(handler));
}

void WebEngineTradePage::setPageAlertHandler(PageAlertHandler handler)
{
    m_page->setPageAlertHandler(std::move(handler));
}

void WebEngineTradePage::setNewWindowHandler(NewWindowHandler handler)
{
    m_page->setNewWindowHandler(std::move(handler));
}

void WebEngineTradePage::setJavaScriptEnabled(bool enabled)
{
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void WebEngineTradePage::setLocalFileAccess(bool enabled)
{
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, enabled);
}

void WebEngineTradePage::clearHttpCache()
{
    // Clears the cache of the page's profile, which any other page on that profile shares.
    m_page->profile()->clearHttpCache();
}
