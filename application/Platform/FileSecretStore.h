#pragma once

#include "Platform/SecretStore.h"

#include <mutex>

// Secrets in one property-list file readable by the user alone (mode 0600, in a folder it
// creates with mode 0700), for machines without a desktop keyring. Every change rewrites
// the file through a temporary file and a rename. A file that cannot be read holds nothing.
class FileSecretStore : public SecretStore
{
public:
    explicit FileSecretStore(QString path);

    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;

    const QString& path() const { return m_path; }

private:
    QVariantMap values() const;
    bool store(const QVariantMap& values);

    const QString m_path;
    std::mutex m_mutex;
};
