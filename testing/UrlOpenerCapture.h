#pragma once

#include "Platform/UrlOpener.h"

#include <QList>
#include <QUrl>

#include <memory>

// While it lives, the opener hands URLs to this capture instead of the browser.
class UrlOpenerCapture
{
public:
    explicit UrlOpenerCapture(UrlOpener& opener = UrlOpener::sharedInstance());
    ~UrlOpenerCapture();
    UrlOpenerCapture(const UrlOpenerCapture&) = delete;
    UrlOpenerCapture& operator=(const UrlOpenerCapture&) = delete;

    // The URLs that would have been opened, in order.
    QList<QUrl> urls() const;

private:
    UrlOpener& m_opener;
    UrlOpener::Launcher m_previous;
    std::shared_ptr<QList<QUrl>> m_urls;
};
