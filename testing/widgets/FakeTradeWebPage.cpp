#include "FakeTradeWebPage.h"

#include "GUI_Layer/WindowController/WebLinkPolicy.h"

#include <QVariant>

FakeTradeWebPage::FakeTradeWebPage(QWidget* parent)
    : QWidget(parent)
{
}

TradeWebPage::Factory FakeTradeWebPage::factory(FakeTradeWebPage** made, bool noEngine)
{
    return [made, noEngine](QWidget* parent) -> TradeWebPage* {
        if (noEngine)
            return nullptr;
        auto* page = new FakeTradeWebPage(parent);
        if (made)
            *made = page;
        return page;
    };
}

void FakeTradeWebPage::loadHtml(const QString& html, const QUrl& base)
{
    loads.append({html, base, m_javaScriptEnabled, m_localFileAccess});
}

void FakeTradeWebPage::loadUrl(const QUrl& url)
{
    loads.append({QString(), url, m_javaScriptEnabled, m_localFileAccess});
}

void FakeTradeWebPage::runScript(const QString& script, ScriptResult result)
{
    scripts.append(script);
    // Later, as the engine answers.
    if (result)
        QMetaObject::invokeMethod(this, [result] { result(QVariant()); }, Qt::QueuedConnection);
}

bool FakeTradeWebPage::fireNavigation(const QUrl& url, bool isMainFrame) const
{
    return !m_navigation || m_navigation(url, isMainFrame);
}

void FakeTradeWebPage::fireTitle(const QString& title)
{
    m_title = title;
    if (m_titleHandler)
        m_titleHandler(title);
}

void FakeTradeWebPage::firePageAlert(const QString& message) const
{
    if (m_pageAlert)
        m_pageAlert(message);
}

void FakeTradeWebPage::fireNewWindow(const QUrl& url) const
{
    if (m_newWindow)
        m_newWindow(url);
    else
        WebLinkPolicy().openNewWindow(url);
}
