#include "GUI_Layer/WindowController/WebLinkPolicy.h"

#include "Platform/UrlOpener.h"

#include <QString>
#include <QUrl>

WebLinkPolicy::WebLinkPolicy(UrlOpener* opener)
    : m_opener(opener ? opener : &UrlOpener::sharedInstance())
{
}

bool WebLinkPolicy::openNewWindow(const QUrl& url) const
{
    return m_opener->open(url);
}

bool WebLinkPolicy::jumpToLink(const QString& address) const
{
    // Strict parsing: a malformed address is refused rather than guessed at.
    return m_opener->open(QUrl(address.trimmed(), QUrl::StrictMode));
}
