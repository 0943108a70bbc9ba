/*
 * Checks that a URL is an absolute http or https address with a host, and strips its private parts
 * for logs.
 */
#include "Platform/WebUrl.h"

#include <QString>
#include <QUrl>

bool WebUrl::isWeb(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString WebUrl::forLog(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}
