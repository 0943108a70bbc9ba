/*
 * Derives key bytes from data and an optional salt in rounds, EVP_BytesToKey style: each round
 * digests the previous round's digest, the data and the salt, then re-digests the result count - 1
 * times. Each round's digest is appended to output until outputLength bytes are filled.
 */
#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

#include "trade_client/hcrypt.h"
#include "trade_client/hcryptconv.h"
#include "trade_client/hcrypthash.h"

namespace {

// D = digest(previous D, data, salt), then count - 1 more digests of D.
int deriveRound(HashContext* context, unsigned char* digest, int* digestLength, const unsigned char* data,
                int dataLength, const unsigned char* salt, int saltLength, int count) {
  int result = hashInit(context);
  // In the first round digestLength is 0, so no earlier digest is hashed; later rounds chain on
  // it.
  if (result == HCRYPT_OK && *digestLength > 0) result = hashUpdate(context, digest, *digestLength);
  if (result == HCRYPT_OK) result = hashUpdate(context, data, dataLength);
  if (result == HCRYPT_OK && salt != nullptr && saltLength > 0) result = hashUpdate(context, salt, saltLength);
  if (result == HCRYPT_OK) result = hashFinal(context, digest, digestLength);
  // A count of 1 or less gives a single digest per round.
  for (int round = 1; result == HCRYPT_OK && round < count; ++round)
    result = hashData(context, digest, *digestLength, digest, digestLength);
  return result;
}

}  // namespace

extern "C" int convBytesToKey(int hashId, const unsigned char* data, int dataLength, const unsigned char* salt,
                              int saltLength, int count, unsigned char* output, int outputLength) {
  HashContext* context = nullptr;
  int result = hashCreate(hashId, &context);
  if (result != HCRYPT_OK) return result;
  unsigned char digest[HCRYPT_HASH_MAX_LENGTH];
  int digestLength = 0;
  int filled = 0;
  // Example: a 32-byte output with a 20-byte digest takes all 20 bytes of round one and the first
  // 12 of round two.
  while (result == HCRYPT_OK && filled < outputLength) {
    result = deriveRound(context, digest, &digestLength, data, dataLength, salt, saltLength, count);
    // A digest of no bytes (the null digest) could never fill the output.
    if (result == HCRYPT_OK && digestLength == 0) result = HCRYPT_ERR_ALGORITHM;
    const int take = std::min(digestLength, outputLength - filled);
    if (result == HCRYPT_OK) std::memcpy(output + filled, digest, std::size_t(take));
    filled += take;
  }
  // The digest is wiped and the context destroyed on both success and failure.
  OPENSSL_cleanse(digest, sizeof(digest));
  hashDestroy(context);
  return result;
}
