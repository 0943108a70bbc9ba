#pragma once

#include "GUI_Layer/WindowController/WebLinkPolicy.h"

#include <QWebEnginePage>

#include <functional>

class QWebEngineNewWindowRequest;
class QWidget;

// The application's web page: requests for new windows go out through the link
// policy (no window opens in the application and the page stays), navigations to
// anything but web addresses are refused (no file, script or custom-scheme handler is
// ever launched from a page), and the page's console messages, script errors included,
// are dropped so that they never reach the user or the log. A file input asks the file
// chooser, a window-modal dialog over the page's view unless one is set. GUI thread only.
class WebPage : public QWebEnginePage
{
public:
    // The chosen paths in order; empty when cancelled.
    using FileChooser = std::function<QStringList(QWidget* over, bool multiple)>;
    // Takes a new window's address in place of the link policy.
    using NewWindowHandler = std::function<void(const QUrl& address)>;

    explicit WebPage(WebLinkPolicy policy = WebLinkPolicy(), QObject* parent = nullptr);

    const WebLinkPolicy& linkPolicy() const { return m_policy; }
    void setFileChooser(FileChooser chooser);
    // An owner that decides where new windows go; none: the link policy.
    void setNewWindowHandler(NewWindowHandler handler) { m_newWindowHandler = std::move(handler); }

    // What the page may navigate to: web addresses and the engine's own inline content.
    static bool isNavigable(const QUrl& url);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    void handleNewWindow(QWebEngineNewWindowRequest& request);

    WebLinkPolicy m_policy;
    FileChooser m_chooser;
    NewWindowHandler m_newWindowHandler;
};
