/*
 * Redirects the home and XDG variables into a temporary directory and restores their earlier
 * values on destruction. isProgramPlace classifies paths under the real home, which is captured
 * before the redirection.
 */
#include "TemporaryHome.h"

#include <QDir>
#include <QStringList>

namespace {

// Each variable here is saved before it is changed and restored afterwards.
const char* const Variables[] = {"HOME", "QOVAN_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"};

bool startsWithAny(const QString& name, const QStringList& prefixes)
{
    for (const QString& prefix : prefixes) {
        // The match is a case-insensitive prefix, so "Documents" also matches "DOCUMENTS" or
        // "Documents-old".
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

TemporaryHome::TemporaryHome()
    : m_realHome(QDir::homePath())
{
    for (const char* name : Variables)
        m_previous.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    const QDir root(path());
    // The folders are created before the variables point at them.
    root.mkpath(QStringLiteral(".config"));
    root.mkpath(QStringLiteral(".cache"));
    root.mkpath(QStringLiteral(".local/share"));
    qputenv("HOME", path().toLocal8Bit());
    qputenv("QOVAN_HOME", path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral(".config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", root.filePath(QStringLiteral(".cache")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral(".local/share")).toLocal8Bit());
}

TemporaryHome::~TemporaryHome()
{
    for (auto variable = m_previous.cbegin(); variable != m_previous.cend(); ++variable) {
        if (variable.value().isNull())
            qunsetenv(variable.key().constData());
        else
            qputenv(variable.key().constData(), variable.value());
    }
}

// Documents and the files named after it or after the caches folder beside them; the program's
// entries in the caches, settings and data folders.
bool TemporaryHome::isProgramPlace(const QString& path) const
{
    // The trailing '/' keeps a sibling such as "/home/userx" from matching "/home/user". The home
    // itself is never a program place.
    const QString prefix = m_realHome + u'/';
    if (!path.startsWith(prefix))
        return false;
    const QStringList parts = path.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    const QString first = parts.value(0);
    // Under .cache, only entries starting with qovan, staticText or availAbleIP count. For
    // example, "~/.cache/qovan/x" is true and "~/.cache/other" is false.
    if (first == QLatin1String(".cache"))
        return startsWithAny(parts.value(1), {QStringLiteral("qovan"), QStringLiteral("staticText"),
                                              QStringLiteral("availAbleIP")});
    if (first == QLatin1String(".config"))
        return startsWithAny(parts.value(1), {QStringLiteral("qovan")});
    if (first == QLatin1String(".local") && parts.value(1) == QLatin1String("share"))
        return startsWithAny(parts.value(2), {QStringLiteral("qovan")});
    // Otherwise the first part decides, so "~/Documents.bak" and "~/.cache-old" both count.
    return startsWithAny(first, {QStringLiteral("Documents"), QStringLiteral(".cache")});
}
