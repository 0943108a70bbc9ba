#include "GUI_Layer/WindowController/WebEngineEmbeddedView.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>

WebEngineEmbeddedView::WebEngineEmbeddedView(QWidget* parent)
    : QWebEngineView(parent)
{
    connect(page(), &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        if (m_newWindowHandler)
            m_newWindowHandler(request.requestedUrl());
    });
}

void WebEngineEmbeddedView::loadAddress(const QUrl& address)
{
    load(address);
}
