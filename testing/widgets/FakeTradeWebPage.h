#pragma once

#include "Trade/GUI_Layer/WindowController/MultiAlert/TradeWebPage.h"

#include <QList>
#include <QUrl>
#include <QWidget>

// A trade web page that records what it is told (loads with the switches in force, scripts) and
// fires the page's events when the test asks: navigations, titles, alerts and new windows. A new
// window with no hook set goes through the default link policy, as the real page's does.
class FakeTradeWebPage : public QWidget, public TradeWebPage
{
public:
    struct Load
    {
        // Empty for an address.
        QString html;
        // The base of the HTML, or the address.
        QUrl url;
        bool javaScriptEnabled = true;
        bool localFileAccess = false;
    };

    explicit FakeTradeWebPage(QWidget* parent = nullptr);

    // A factory that makes one and reports it through made (may be null); answers null pages
    // when noEngine is set.
    static Factory factory(FakeTradeWebPage** made, bool noEngine = false);

    QWidget* webWidget() override { return this; }
    void loadHtml(const QString& html, const QUrl& base) override;
    void loadUrl(const QUrl& url) override;
    void runScript(const QString& script, ScriptResult result) override;
    QString title() const override { return m_title; }
    void setNavigationHandler(NavigationHandler handler) override { m_navigation = std::move(handler); }
    void setTitleHandler(TitleHandler handler) override { m_titleHandler = std::move(handler); }
    void setPageAlertHandler(PageAlertHandler handler) override { m_pageAlert = std::move(handler); }
    void setNewWindowHandler(NewWindowHandler handler) override { m_newWindow = std::move(handler); }
    void setJavaScriptEnabled(bool enabled) override { m_javaScriptEnabled = enabled; }
    void setLocalFileAccess(bool enabled) override { m_localFileAccess = enabled; }
    void clearHttpCache() override { ++httpCacheClears; }

    // The page's side. fireNavigation answers as the hook does (none: go on).
    bool fireNavigation(const QUrl& url, bool isMainFrame = true) const;
    void fireTitle(const QString& title);
    void firePageAlert(const QString& message) const;
    void fireNewWindow(const QUrl& url) const;

    QList<Load> loads;
    QStringList scripts;
    int httpCacheClears = 0;
    bool javaScriptEnabled() const { return m_javaScriptEnabled; }
    bool localFileAccess() const { return m_localFileAccess; }

private:
    NavigationHandler m_navigation;
    TitleHandler m_titleHandler;
    PageAlertHandler m_pageAlert;
    NewWindowHandler m_newWindow;
    QString m_title;
    bool m_javaScriptEnabled = true;
    bool m_localFileAccess = false;
};
