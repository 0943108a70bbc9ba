#include "Platform/AppPaths.h"

#include "Platform/UserDefaults.h"

#include <QDir>
#include <QStandardPaths>

#include <mutex>

namespace {

enum Folder { Home, Documents, Caches, Data, FolderCount };

struct Overrides
{
    std::mutex mutex;
    QString paths[FolderCount];
};

Overrides& overrides()
{
    static auto* held = new Overrides;
    return *held;
}

QString overrideOf(Folder folder)
{
    auto& held = overrides();
    std::lock_guard lock(held.mutex);
    return held.paths[folder];
}

void setOverride(Folder folder, const QString& path)
{
    auto& held = overrides();
    std::lock_guard lock(held.mutex);
    held.paths[folder] = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

QString environmentHome()
{
    const QString root = qEnvironmentVariable(AppPaths::HomeVariable);
    return root.isEmpty() ? QString() : QDir::cleanPath(QDir(root).absolutePath());
}

QString standardPath(QStandardPaths::StandardLocation location)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(location));
}

// The override, else the folder under the environment's root, else the standard place.
QString resolve(Folder folder, const QString& underRoot, const QString& standard)
{
    const QString overridden = overrideOf(folder);
    if (!overridden.isEmpty())
        return overridden;
    const QString root = environmentHome();
    if (root.isEmpty())
        return standard;
    return underRoot.isEmpty() ? root : root + QLatin1Char('/') + underRoot;
}

} // namespace

QString AppPaths::homePath()
{
    return resolve(Home, QString(), standardPath(QStandardPaths::HomeLocation));
}

QString AppPaths::documentsPath()
{
    return resolve(Documents, QStringLiteral("Documents"), standardPath(QStandardPaths::DocumentsLocation));
}

QString AppPaths::cachesPath()
{
    return resolve(Caches, QStringLiteral(".cache"), standardPath(QStandardPaths::GenericCacheLocation));
}

QString AppPaths::dataPath()
{
    const QString applicationFolder = QLatin1Char('/') + QString::fromLatin1(UserDefaults::ApplicationName);
    return resolve(Data, QStringLiteral(".local/share") + applicationFolder,
                   standardPath(QStandardPaths::GenericDataLocation) + applicationFolder);
}

QString AppPaths::logsPath()
{
    return dataPath() + QStringLiteral("/Logs");
}

QString AppPaths::documentsPathFollowedBy(const QString& name)
{
    return documentsPath() + name;
}

QString AppPaths::cachesPathFollowedBy(const QString& name)
{
    return cachesPath() + name;
}

void AppPaths::setHomePath(const QString& path) { setOverride(Home, path); }
void AppPaths::setDocumentsPath(const QString& path) { setOverride(Documents, path); }
void AppPaths::setCachesPath(const QString& path) { setOverride(Caches, path); }
void AppPaths::setDataPath(const QString& path) { setOverride(Data, path); }

void AppPaths::resetOverrides()
{
    for (Folder folder : {Home, Documents, Caches, Data})
        setOverride(folder, QString());
}

void AppPaths::moveDesktopFoldersUnderHome()
{
    const QString root = environmentHome();
    if (root.isEmpty())
        return;
    qputenv("XDG_CONFIG_HOME", QString(root + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", QString(root + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", QString(root + QStringLiteral("/.cache")).toLocal8Bit());
}
