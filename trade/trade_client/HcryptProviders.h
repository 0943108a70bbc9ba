#pragma once
// Loads the cryptographic library's "default" and "legacy" providers into its default context,
// once per process and safe from any thread; later calls answer the first call's outcome.

namespace hcrypt {

// True when both providers are loaded.
bool loadProviders();

}  // namespace hcrypt
