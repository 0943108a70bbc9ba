#pragma once

#include <QString>

#include <memory>
#include <optional>

// Where remembered passwords live: never in settings, archives or logs.
//
// Contract: read gives nothing when no value is stored under the key or the store cannot be
// read; write and remove report whether the store took the change. No implementation logs a
// value. Implementations are safe to call from any thread.
class SecretStore
{
public:
    virtual ~SecretStore();

    virtual std::optional<QString> read(const QString& key) = 0;
    virtual bool write(const QString& key, const QString& value) = 0;
    virtual bool remove(const QString& key) = 0;

    // The desktop keyring when one answers, else the owner-only file in the data folder.
    static std::unique_ptr<SecretStore> makeDefault();
    // makeDefault(), made on first use; never destroyed.
    static SecretStore& sharedInstance();

    // The fallback file's name in AppPaths::dataPath().
    static constexpr const char* FallbackFileName = "secrets.plist";
};
