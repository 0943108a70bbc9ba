#include "trade_client/HcryptProviders.h"

#include <openssl/provider.h>

namespace hcrypt {

namespace {

// Loading "legacy" explicitly ends the automatic fallback to "default", so both are loaded.
// They stay loaded for the life of the process.
bool loadBoth() {
  OSSL_PROVIDER* defaults = OSSL_PROVIDER_load(nullptr, "default");
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  return defaults != nullptr && legacy != nullptr;
}

}  // namespace

bool loadProviders() {
  static const bool loaded = loadBoth();
  return loaded;
}

}  // namespace hcrypt
