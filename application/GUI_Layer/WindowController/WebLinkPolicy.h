#pragma once

class QString;
class QUrl;
class UrlOpener;

// Where links that leave a web page go. A page's own navigation stays in its view;
// a new-window request and a script's jumpToLink leave for the system browser, and
// only http and https addresses get there (the opener refuses and logs the others),
// so a page can never launch files, scripts or custom handlers. Nothing ever opens
// a window inside the application. Plain class: no web engine needed.
class WebLinkPolicy
{
public:
    explicit WebLinkPolicy(UrlOpener* opener = nullptr);

    // True when the address went to the browser.
    bool openNewWindow(const QUrl& url) const;
    bool jumpToLink(const QString& address) const;

private:
    UrlOpener* m_opener;
};
