/*
 * Shows web content in a page whose root is a margin-free vertical layout. loadView builds that
 * layout and lets a subclass add its bar, and webView() makes the web view below the bar the first
 * time anything asks for it. Appearing makes the page active and reloads the subclass's address if
 * it has one. Disappearing queues a check that freezes or discards the page once its view is
 * really hidden. Every load is checked by WebUrl::isWeb first, and the context menu is the
 * engine's standard one, with Back and Forward removed unless the page keeps them.
 */
#include "GUI_Layer/ViewController/WebContentViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"
#include "GUI_Layer/WindowController/WebPage.h"
#include "Platform/Endpoints.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/WebEngineStartup.h"
#include "Platform/WebUrl.h"

#include <QLoggingCategory>
#include <QMenu>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(webContentLog, "qovan.web.content")

WebContentViewController::WebContentViewController(const WebPageServices& services, QObject* parent)
    : QVBaseViewController(parent, services.center)
    , m_services(services)
{
}

const Endpoints& WebContentViewController::endpoints() const
{
    return injectedOrShared(m_services.endpoints, &Endpoints::sharedInstance);
}

QWidget* WebContentViewController::loadView()
{
    auto* root = new QVBaseView;
    m_layout = new QVBoxLayout(root);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    addTopBar(root, m_layout);
    return root;
}

QWebEngineView* WebContentViewController::makeWebView()
{
    WebEngineStartup::ensureSharedContext();
    m_webView = new QWebEngineView(view());
    // The page is parented to the view, so it is deleted with it. The policy built from the URL
    // services decides where the new windows the content asks for go.
    m_webView->setPage(new WebPage(WebLinkPolicy(m_services.urls), m_webView));
    // Custom policy, so showContextMenu can trim the engine's menu before it pops up.
    m_webView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_webView, &QWidget::customContextMenuRequested, this, &WebContentViewController::showContextMenu);
    // Stretch 1 gives the web view all the height the top bar leaves.
    m_layout->addWidget(m_webView, 1);
    return m_webView;
}

void WebContentViewController::addTopBar(QWidget*, QVBoxLayout*)
{
}

QVBaseView* WebContentViewController::makeTopBar(QWidget* root, int height)
{
    auto* bar = new QVBaseView(root);
    bar->setFixedHeight(height);
    bar->setBackgroundColor(PanKouColors::BarFill);
    bar->setBottomBorder(true);
    bar->setBorderWidth(1);
    bar->setBorderColor(PanKouColors::Border);
    return bar;
}

QString WebContentViewController::address() const
{
    return QString();
}

void WebContentViewController::viewDidAppear()
{
    // A discarded page loads its address again as it becomes active.
    webPage()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    // Only subclasses that override address() reload here; the base page keeps whatever was loaded
    // into it.
    if (const QString own = address(); !own.isEmpty())
        loadWebViewWithURL(own);
}

void WebContentViewController::viewDidDisappear()
{
    // The view hears of its hiding after this page does: the engine refuses to rest a page it
    // still takes for visible.
    if (m_webView)
        QMetaObject::invokeMethod(m_webView, [this] { restWhileHidden(); }, Qt::QueuedConnection);
}

void WebContentViewController::restWhileHidden()
{
    // If the view was shown again before this queued call ran, the page stays active.
    if (!m_webView || m_webView->isVisible())
        return;
    // Discarding is only harmless when viewDidAppear reloads an address of the page's own; any
    // other page is frozen so its content survives until it is shown again.
    webPage()->setLifecycleState(address().isEmpty() ? QWebEnginePage::LifecycleState::Frozen
                                                     : QWebEnginePage::LifecycleState::Discarded);
}

QWebEngineView* WebContentViewController::webView()
{
    // view() is called only so that loadView has run and m_layout exists before makeWebView adds
    // the web view to it.
    view();
    return m_webView ? m_webView.data() : makeWebView();
}

WebPage* WebContentViewController::webPage()
{
    return static_cast<WebPage*>(webView()->page());
}

bool WebContentViewController::loadWebViewWithURL(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!WebUrl::isWeb(url)) {
        qCWarning(webContentLog).noquote() << "not loaded, not a web address:" << WebUrl::forLog(url);
        return false;
    }
    webView()->load(url);
    return true;
}

QMenu* WebContentViewController::contextMenu()
{
    QMenu* menu = webView()->createStandardContextMenu();
    // removeAction only takes the page's actions off this menu; the page keeps them.
    if (!m_keepsBackForward) {
        menu->removeAction(webPage()->action(QWebEnginePage::Back));
        menu->removeAction(webPage()->action(QWebEnginePage::Forward));
    }
    return menu;
}

void WebContentViewController::showContextMenu(const QPoint& position)
{
    // The menu deletes itself when it closes.
    contextMenu()->popup(m_webView->mapToGlobal(position));
}
