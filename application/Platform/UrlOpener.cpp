#include "Platform/UrlOpener.h"

#include "Platform/WebUrl.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(urlOpenerLog, "qovan.platform.url")

UrlOpener::UrlOpener()
    : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
}

UrlOpener::UrlOpener(Launcher launcher)
    : m_launcher(std::move(launcher))
{
}

bool UrlOpener::open(const QUrl& url)
{
    if (!WebUrl::isWeb(url)) {
        qCWarning(urlOpenerLog).noquote() << "refused to open" << WebUrl::forLog(url);
        return false;
    }
    Launcher launcher;
    {
        std::lock_guard lock(m_mutex);
        launcher = m_launcher;
    }
    return launcher && launcher(url);
}

bool UrlOpener::open(const QString& address)
{
    return open(QUrl(address));
}

UrlOpener::Launcher UrlOpener::setLauncher(Launcher launcher)
{
    std::lock_guard lock(m_mutex);
    std::swap(m_launcher, launcher);
    return launcher;
}

UrlOpener& UrlOpener::sharedInstance()
{
    static auto* opener = new UrlOpener;
    return *opener;
}
