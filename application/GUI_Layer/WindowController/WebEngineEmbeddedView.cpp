#include "GUI_Layer/WindowController/WebEngineEmbeddedView.h"

#include "GUI_Layer/WindowController/WebPage.h"

// The application's page: no navigation but to web addresses, no handler of another scheme.
WebEngineEmbeddedView::WebEngineEmbeddedView(QWidget* parent)
    : QWebEngineView(parent)
{
    auto* page = new WebPage(WebLinkPolicy(), this);
    page->setNewWindowHandler([this](const QUrl& address) {
        if (m_newWindowHandler)
            m_newWindowHandler(address);
    });
    setPage(page);
}

void WebEngineEmbeddedView::loadAddress(const QUrl& address)
{
    load(address);
}
