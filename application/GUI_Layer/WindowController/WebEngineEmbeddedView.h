#pragma once

#include "Platform/EmbeddedWebView.h"

#include <QWebEngineView>

// A web view on the web engine, placed inside another view, on the application's page (WebPage):
// the pages' requests for new windows go to the owner's handler (none: dropped), and nothing but
// web addresses is navigated to.
class WebEngineEmbeddedView : public QWebEngineView, public EmbeddedWebView
{
    Q_OBJECT

public:
    explicit WebEngineEmbeddedView(QWidget* parent = nullptr);

    QWidget* webWidget() override { return this; }
    void loadAddress(const QUrl& address) override;
    void setNewWindowHandler(NewWindowHandler handler) override { m_newWindowHandler = std::move(handler); }

private:
    NewWindowHandler m_newWindowHandler;
};
