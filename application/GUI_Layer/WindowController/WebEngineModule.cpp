/*
 * Implements the web module's factories on the web engine. Each create call returns a new
 * engine-backed object for its role, parented as given, and the exported function hands out one
 * static module instance. createPage maps each Page value to its view controller. releasePages
 * deletes the pages found directly under every live web view.
 */
#include "GUI_Layer/WindowController/WebEngineModule.h"

#include "GUI_Layer/ViewController/QuanZiViewController.h"
#include "GUI_Layer/ViewController/XuanGuViewController.h"
#include "GUI_Layer/ViewController/YingYongViewController.h"
#include "GUI_Layer/ViewController/ZiXunViewController.h"
#include "GUI_Layer/WindowController/WebEngineEmbeddedView.h"
#include "GUI_Layer/WindowController/WebEngineTradePage.h"
#include "GUI_Layer/WindowController/WebViewWindowController.h"

#include <QApplication>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

WebWindow* WebEngineModule::createWebWindow(NotificationCenter* center, const WebLinkPolicy& policy, QObject* parent)
{
    return new WebViewWindowController(center, policy, parent);
}

QVBaseViewController* WebEngineModule::createPage(Page page, const WebPageServices& services, QObject* parent)
{
    switch (page) {
    case Page::StockPicking:
        return new XuanGuViewController(services, parent);
    case Page::News:
        return new ZiXunViewController(services, parent);
    case Page::Community:
        return new QuanZiViewController(services, parent);
    case Page::Apps:
        return new YingYongViewController(services, parent);
    }
    // Reached only for a value outside the enumerators; the caller gets null.
    return nullptr;
}

EmbeddedWebView* WebEngineModule::createEmbeddedWebView(QWidget* parent)
{
    return new WebEngineEmbeddedView(parent);
}

TradeWebPage* WebEngineModule::createTradeWebPage(QWidget* parent)
{
    return new WebEngineTradePage(parent);
}

// Every page the module makes is a child of its view. Asking a view for its page would make one.
void WebEngineModule::releasePages()
{
    // The pages are collected first and deleted afterwards, so deleting does not disturb the
    // widget and child lists being walked; a page already destroyed yields a null QPointer, and
    // deleting null does nothing.
    QList<QPointer<QWebEnginePage>> pages;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* view = qobject_cast<QWebEngineView*>(widget)) {
            // Only direct children are taken, one level under each view.
            for (QWebEnginePage* page : view->findChildren<QWebEnginePage*>(Qt::FindDirectChildrenOnly))
                pages.append(page);
        }
    }
    for (const QPointer<QWebEnginePage>& page : pages)
        delete page.data();
}

// The module's entry point, which WebModuleLoader looks up by name.
extern "C" Q_DECL_EXPORT WebModule* qovanWebModule()
{
    // Function-local static: built on the first call, with the same address returned on every
    // call.
    static WebEngineModule module;
    return &module;
}
