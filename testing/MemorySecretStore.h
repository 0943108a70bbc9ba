#pragma once

#include "Platform/SecretStore.h"

#include <QMap>

#include <mutex>

// The secret store of tests: values in memory, nothing on disk. values() shows what is held.
class MemorySecretStore : public SecretStore
{
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;

    QMap<QString, QString> values() const;

private:
    mutable std::mutex m_mutex;
    QMap<QString, QString> m_values;
};
