/*
 * Picks where secrets are stored: the desktop keyring when it answers, otherwise an owner-only
 * file in the data folder.
 */
#include "Platform/SecretStore.h"

#include "Platform/AppPaths.h"
#include "Platform/FileSecretStore.h"
#include "Platform/KeyringSecretStore.h"

#include <QLoggingCategory>

SecretStore::~SecretStore() = default;

std::unique_ptr<SecretStore> SecretStore::makeDefault()
{
    if (KeyringSecretStore::answers())
        return std::make_unique<KeyringSecretStore>();
    qInfo("secret store: no desktop keyring answers; using the owner-only file");
    return std::make_unique<FileSecretStore>(AppPaths::dataPath() + QLatin1Char('/') + QLatin1String(FallbackFileName));
}

SecretStore& SecretStore::sharedInstance()
{
    // Releasing the unique_ptr keeps the shared store alive until the process ends.
    static SecretStore* store = makeDefault().release();
    return *store;
}
