#pragma once

#include <functional>
#include <mutex>

class QString;
class QUrl;

// Opens web pages in the user's browser.
//
// Contract: only http and https URLs with a host are handed to the launcher; any
// other scheme (file:, javascript:, custom ones) is refused and logged without its
// query, fragment or user info. Call from the GUI thread. The launcher defaults to
// the desktop's browser (QDesktopServices); tests swap it on the shared instance
// through UrlOpenerCapture.
class UrlOpener
{
public:
    using Launcher = std::function<bool(const QUrl& url)>;

    UrlOpener();
    explicit UrlOpener(Launcher launcher);

    // True when the URL was handed to the browser.
    bool open(const QUrl& url);
    bool open(const QString& address);

    // Returns the launcher it replaces.
    Launcher setLauncher(Launcher launcher);

    // The process-wide opener; never destroyed.
    static UrlOpener& sharedInstance();

private:
    std::mutex m_mutex;
    Launcher m_launcher;
};
