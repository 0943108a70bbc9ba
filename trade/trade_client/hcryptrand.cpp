/*
 * Forwards calls to the library's random generator. Each call that touches the generator loads the
 * providers first; init and cleanup do nothing.
 */
#include "trade_client/hcryptrand.h"

#include <openssl/rand.h>

#include "trade_client/HcryptProviders.h"
#include "trade_client/hcrypt.h"

extern "C" {

int randInit(void) { return HCRYPT_OK; }

void randCleanup(void) {}

void randAdd(const void* buffer, int length, double entropy) {
  hcrypt::loadProviders();
  RAND_add(buffer, length, entropy);
}

// Each byte is credited as one byte of entropy.
void randSeed(const void* buffer, int length) { randAdd(buffer, length, double(length)); }

int randBytes(unsigned char* buffer, int length) {
  hcrypt::loadProviders();
  return RAND_bytes(buffer, length) == 1 ? HCRYPT_OK : HCRYPT_ERR_RANDOM;
}

// The library's weaker generator is gone; the strong one serves both.
int randPseudoBytes(unsigned char* buffer, int length) { return randBytes(buffer, length); }

}
