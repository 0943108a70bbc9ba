#include "GUI_Layer/WindowController/WebViewWindowController.h"

#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/WindowController/WebPage.h"
#include "Platform/FloatingWindow.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WebEngineStartup.h"
#include "Public/AppNotifications.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
constexpr int TitleBarHeight = 22;
constexpr QSize DefaultSize(960, 640);
} // namespace

QColor WebViewWindowController::whiteTitleBarColor()
{
    return Qt::white;
}

QColor WebViewWindowController::blackTitleBarColor()
{
    return QColor::fromRgbF(0.12f, 0.13f, 0.15f, 0.8f);
}

WebViewWindowController::WebViewWindowController(NotificationCenter* center, WebLinkPolicy policy, QObject* parent)
    : WebWindow(parent)
    , m_center(center ? center : &NotificationCenter::sharedInstance())
    , m_policy(policy)
{
}

WebViewWindowController::~WebViewWindowController()
{
    m_center->removeObserver(this);
}

QWidget* WebViewWindowController::loadWindow()
{
    auto [window, layout] = FloatingWindow::create(DefaultSize);

    m_titleBar = new QWidget(window);
    m_titleBar->setFixedHeight(TitleBarHeight);
    m_titleBar->setAutoFillBackground(true);
    layout->addWidget(m_titleBar);

    WebEngineStartup::ensureSharedContext();
    auto* view = new QWebEngineView(window);
    auto* page = new WebPage(m_policy, view);
    view->setPage(page);
    layout->addWidget(view, 1);
    m_webView = view;
    m_page = page;
    return window;
}

void WebViewWindowController::windowDidLoad()
{
    m_center->addObserver(this, AppNotification::QVThemeTypeWhiteNotification,
                          [this](const Notification&) { setToolBarStateWhite(); });
    m_center->addObserver(this, AppNotification::QVThemeTypeBlackNotification,
                          [this](const Notification&) { setToolBarStateBlack(); });
    m_center->addObserver(this, AppNotification::ShouldCloseWindowWhenESCKeyDownNotification,
                          [this](const Notification&) { aBtnForESC(); });
    switch (QVThemeManager::currentThemeType()) {
    case QVThemeManager::White:
        setToolBarStateWhite();
        break;
    case QVThemeManager::Black:
        setToolBarStateBlack();
        break;
    default:
        break;
    }
}

void WebViewWindowController::requestURLWithString(const QString& address)
{
    if (window() && m_webView)
        webView()->load(QUrl(address));
}

void WebViewWindowController::aBtnForESC()
{
    close();
}

void WebViewWindowController::setToolBarStateWhite()
{
    setTitleBarColor(whiteTitleBarColor());
}

void WebViewWindowController::setToolBarStateBlack()
{
    setTitleBarColor(blackTitleBarColor());
}

QWidget* WebViewWindowController::titleBar() const
{
    return m_titleBar;
}

QWebEngineView* WebViewWindowController::webView() const
{
    return static_cast<QWebEngineView*>(m_webView.data());
}

WebPage* WebViewWindowController::webPage() const
{
    return static_cast<WebPage*>(m_page.data());
}

QColor WebViewWindowController::titleBarColor() const
{
    return m_titleBar ? m_titleBar->palette().color(QPalette::Window) : QColor();
}

void WebViewWindowController::setTitleBarColor(const QColor& color)
{
    if (!m_titleBar)
        return;
    QPalette palette = m_titleBar->palette();
    palette.setColor(QPalette::Window, color);
    m_titleBar->setPalette(palette);
    m_titleBar->update();
}
