#pragma once

#include "Trade/GUI_Layer/WindowController/MultiAlert/TradeWebPage.h"

#include <QWebEngineView>

class TradeWebEnginePage;

// A trade window's web page on the web engine: a view on a TradeWebEnginePage. New windows go to
// the new-window hook, or through the link policy to the browser (http and https only) while
// none is set. GUI thread only.
class WebEngineTradePage : public QWebEngineView, public TradeWebPage
{
    Q_OBJECT

public:
    explicit WebEngineTradePage(QWidget* parent = nullptr);

    QWidget* webWidget() override { return this; }
    void loadHtml(const QString& html, const QUrl& base) override;
    void loadUrl(const QUrl& url) override;
    void runScript(const QString& script, ScriptResult result) override;
    QString title() const override;

    void setNavigationHandler(NavigationHandler handler) override;
    void setTitleHandler(TitleHandler handler) override { m_titleHandler = std::move(handler); }
    void setPageAlertHandler(PageAlertHandler handler) override;
    void setNewWindowHandler(NewWindowHandler handler) override;

    void setJavaScriptEnabled(bool enabled) override;
    void setLocalFileAccess(bool enabled) override;
    void clearHttpCache() override;

private:
    TradeWebEnginePage* m_page;
    TitleHandler m_titleHandler;
};
