#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"
#include "GUI_Layer/WindowController/WebLinkPolicy.h"
#include "Platform/WebModule.h"

#include <QPointer>

class QMenu;
class QVBaseView;
class QWebEngineView;
class QVBoxLayout;
class WebPage;

// The base of the pages that show web content: one web view under an optional bar. Pages load
// web addresses only; new windows their content asks for go to the system browser through the
// link policy, and the view keeps its page. A page with an address of its own loads it afresh on
// every appearance. The web view is made when first shown or asked for. A hidden page gives its
// renderer up: one with an address of its own is discarded (it loads afresh when shown anyway),
// any other is frozen, and both come back when shown. A page may drop Back and Forward from the
// view's context menu. Colours are fixed: the theme hooks do nothing. GUI thread only.
class WebContentViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    explicit WebContentViewController(const WebPageServices& services, QObject* parent = nullptr);

    // Loads the address in the main frame; anything but an http or https address is logged
    // and ignored. False when ignored.
    bool loadWebViewWithURL(const QString& address);

    QWebEngineView* webView();
    WebPage* webPage();

    // The address loaded on every appearance; none by default.
    virtual QString address() const;
    void viewDidAppear() override;
    void viewDidDisappear() override;

protected:
    QWidget* loadView() override;
    // A bar above the web view, added to the layout by the subclass; none by default.
    virtual void addTopBar(QWidget* root, QVBoxLayout* layout);
    void setKeepsBackForwardInMenu(bool keeps) { m_keepsBackForward = keeps; }
    // A bar of the given height in the bar fill with a bottom edge, for addTopBar().
    static QVBaseView* makeTopBar(QWidget* root, int height);

    const Endpoints& endpoints() const;
    const WebPageServices& services() const { return m_services; }

private:
    QWebEngineView* makeWebView();
    // Frozen or discarded, once the engine sees the view hidden.
    void restWhileHidden();
    // Only while the view asks for its menu: the engine's menu for the point asked about.
    QMenu* contextMenu();
    void showContextMenu(const QPoint& position);

    WebPageServices m_services;
    bool m_keepsBackForward = true;
    QPointer<QVBoxLayout> m_layout;
    QPointer<QWebEngineView> m_webView;
};
