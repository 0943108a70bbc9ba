/*
 * Keeps secrets in a map behind one mutex, so reads, writes, removals and values() snapshots from
 * any thread see whole updates.
 */
#include "MemorySecretStore.h"

std::optional<QString> MemorySecretStore::read(const QString& key)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_values.constFind(key);
    if (found == m_values.cend())
        return std::nullopt;
    return *found;
}

bool MemorySecretStore::write(const QString& key, const QString& value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert(key, value);
    return true;
}

bool MemorySecretStore::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_values.remove(key);
    // Reports success even when the key was absent.
    return true;
}

QMap<QString, QString> MemorySecretStore::values() const
{
    std::lock_guard lock(m_mutex);
    return m_values;
}
