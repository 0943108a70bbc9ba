/*
 * While it lives, this swaps the opener's launcher for one that records each URL and reports
 * success. Destruction puts the previous launcher back.
 */
#include "UrlOpenerCapture.h"

UrlOpenerCapture::UrlOpenerCapture(UrlOpener& opener)
    : m_opener(opener)
    , m_urls(std::make_shared<QList<QUrl>>())
{
    m_previous = m_opener.setLauncher([urls = m_urls](const QUrl& url) {
        urls->append(url);
        return true;
    });
}

UrlOpenerCapture::~UrlOpenerCapture()
{
    m_opener.setLauncher(std::move(m_previous));
}

QList<QUrl> UrlOpenerCapture::urls() const
{
    return *m_urls;
}
