#pragma once

#include "Platform/SecretStore.h"

// Secrets in the desktop keyring (the secret service of the user's session), one entry per
// key under the service "QovanStock". Each call waits for the keyring, at most a few seconds,
// running a local event loop on the calling thread.
class KeyringSecretStore : public SecretStore
{
public:
    static constexpr const char* Service = "QovanStock";

    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;

    // A session bus exists and the keyring answers a lookup (found or not found).
    static bool answers();
};
