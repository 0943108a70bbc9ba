#pragma once

#include "GUI_Layer/WindowController/WebLinkPolicy.h"
#include "GUI_Layer/WindowController/WebWindow.h"

#include <QColor>
#include <QPointer>

class NotificationCenter;
class QWebEngineView;
class WebPage;

// A floating window (a tool window that stays on top) with one web view, in which
// the single-stock pages show web pages. One controller per page, reused for every
// address it opens; closing the window (its close button, the Escape notification
// or aBtnForESC) keeps the controller and the window. Its title strip is light or
// dark with the theme. New windows that a page asks for go to the system browser
// (WebLinkPolicy); the page stays. GUI thread only.
class WebViewWindowController : public WebWindow
{
    Q_OBJECT

public:
    static QColor whiteTitleBarColor();
    static QColor blackTitleBarColor();

    explicit WebViewWindowController(NotificationCenter* center = nullptr, WebLinkPolicy policy = WebLinkPolicy(),
                                     QObject* parent = nullptr);
    ~WebViewWindowController() override;

    void windowDidLoad() override;

    void requestURLWithString(const QString& address) override;
    void aBtnForESC();
    void setToolBarStateWhite();
    void setToolBarStateBlack();

    QWebEngineView* webView() const;
    WebPage* webPage() const;
    QWidget* titleBar() const;
    QColor titleBarColor() const;

protected:
    QWidget* loadWindow() override;

private:
    void setTitleBarColor(const QColor& color);

    NotificationCenter* m_center;
    WebLinkPolicy m_policy;
    // Held as plain objects: the web engine's headers stay out of this one.
    QPointer<QObject> m_webView;
    QPointer<QObject> m_page;
    QPointer<QWidget> m_titleBar;
};
