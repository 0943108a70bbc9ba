#pragma once

#include <functional>

class QUrl;
class QWidget;

// A web view placed inside another view, as its owner sees it (the web module makes the real
// one): it loads addresses, and hands every request of a page for a new window to its owner,
// which decides where it goes; no window is made.
class EmbeddedWebView
{
public:
    using NewWindowHandler = std::function<void(const QUrl& address)>;

    virtual ~EmbeddedWebView() = default;

    // The view itself.
    virtual QWidget* webWidget() = 0;
    virtual void loadAddress(const QUrl& address) = 0;
    virtual void setNewWindowHandler(NewWindowHandler handler) = 0;
};
