/*
 * Keeps string secrets in one property-list file. Each call reads the whole file, and each change
 * rewrites it whole. All three operations hold one mutex, so concurrent calls do not interleave
 * their read-modify-write.
 */
#include "Platform/FileSecretStore.h"

#include "Platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sys/stat.h>

FileSecretStore::FileSecretStore(QString path)
    : m_path(std::move(path))
{
}

std::optional<QString> FileSecretStore::read(const QString& key)
{
    std::lock_guard lock(m_mutex);
    const QVariant value = values().value(key);
    // A missing key, a non-string value or an unreadable file all give nullopt.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool FileSecretStore::write(const QString& key, const QString& value)
{
    std::lock_guard lock(m_mutex);
    // An unreadable file is read as empty, so the rewrite then holds only this key.
    QVariantMap stored = values();
    stored.insert(key, value);
    return store(stored);
}

bool FileSecretStore::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    QVariantMap stored = values();
    // Removing a key that is not there succeeds without touching the file.
    if (!stored.remove(key))
        return true;
    return store(stored);
}

QVariantMap FileSecretStore::values() const
{
    return PropertyList::readDictionary(m_path).value_or(QVariantMap());
}

bool FileSecretStore::store(const QVariantMap& values)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        // Parent folders are made with default permissions; only the store's own folder is created
        // with mode 0700.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    if (!QFileInfo(folder).isDir()) {
        qWarning("secret store: cannot create the folder of %s", qPrintable(m_path));
        return false;
    }
    if (!PropertyList::write(values, m_path, PropertyList::Access::OwnerOnly)) {
        qWarning("secret store: cannot write %s", qPrintable(m_path));
        return false;
    }
    return true;
}
