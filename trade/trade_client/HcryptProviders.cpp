#include "trade_client/HcryptProviders.h"

#include <openssl/provider.h>

#include <cstdlib>

namespace hcrypt {

namespace {

// Loading "legacy" explicitly ends the automatic fallback to "default", so both are loaded.
// They stay loaded for the life of the process and are unloaded at exit, before the library's
// own clean-up (registered when it started, so run after ours), which leaves nothing behind.
OSSL_PROVIDER* defaultProvider = nullptr;
OSSL_PROVIDER* legacyProvider = nullptr;

void unloadBoth() {
  if (legacyProvider != nullptr) OSSL_PROVIDER_unload(legacyProvider);
  if (defaultProvider != nullptr) OSSL_PROVIDER_unload(defaultProvider);
  legacyProvider = nullptr;
  defaultProvider = nullptr;
}

bool loadBoth() {
  defaultProvider = OSSL_PROVIDER_load(nullptr, "default");
  legacyProvider = OSSL_PROVIDER_load(nullptr, "legacy");
  std::atexit(unloadBoth);
  return defaultProvider != nullptr && legacyProvider != nullptr;
}

}  // namespace

bool loadProviders() {
  static const bool loaded = loadBoth();
  return loaded;
}

}  // namespace hcrypt
