#include "trade_client/HcryptProviders.h"

#include <openssl/provider.h>

namespace hcrypt {

namespace {

// Loading "legacy" explicitly ends the automatic fallback to "default", so both are loaded.
// They stay loaded for the life of the process; the handles are kept so that they stay
// reachable after the library's own clean-up at exit.
OSSL_PROVIDER* defaultProvider = nullptr;
OSSL_PROVIDER* legacyProvider = nullptr;

bool loadBoth() {
  defaultProvider = OSSL_PROVIDER_load(nullptr, "default");
  legacyProvider = OSSL_PROVIDER_load(nullptr, "legacy");
  return defaultProvider != nullptr && legacyProvider != nullptr;
}

}  // namespace

bool loadProviders() {
  static const bool loaded = loadBoth();
  return loaded;
}

}  // namespace hcrypt
