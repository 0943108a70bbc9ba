/*
 * Implements certPBECrypt in two steps. deriveKeyMaterial fills a stack buffer with iterated
 * digest output, and cipherWith splits that buffer into key and initial vector and runs one
 * convData pass over the input. Each helper destroys the context it created on every path, and the
 * derived bytes are wiped before the first failing step's result is returned.
 */
#include <openssl/crypto.h>

#include "trade_client/certpki.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcryptconv.h"
#include "trade_client/hcrypthash.h"

namespace {

int deriveKeyMaterial(int hashId, const unsigned char* password, int passwordLength, const unsigned char* salt,
                      int saltLength, int count, unsigned char* derived, int* derivedLength) {
  HashContext* hash = nullptr;
  int result = hashCreate(hashId, &hash);
  if (result == HCRYPT_OK) result = hashInit(hash);
  if (result == HCRYPT_OK) result = hashUpdate(hash, password, passwordLength);
  if (result == HCRYPT_OK) result = hashUpdate(hash, salt, saltLength);
  if (result == HCRYPT_OK) result = hashFinal(hash, derived, derivedLength);
  // The first digest counts as round one. A count of 0 or 1 therefore yields H(password, salt)
  // alone, and a count of 3 digests that result twice more, each round overwriting the derived
  // bytes in place.
  for (int round = 1; result == HCRYPT_OK && round < count; ++round)
    result = hashData(hash, derived, *derivedLength, derived, derivedLength);
  hashDestroy(hash);
  return result;
}

int cipherWith(int cipherId, int direction, const unsigned char* derived, int derivedLength,
               const unsigned char* input, int inputLength, unsigned char* output, int* outLength) {
  ConvContext* cipher = nullptr;
  int result = convCreate(cipherId, &cipher);
  int keyLength = 0;
  int ivLength = 0;
  // The key length is read from the fresh context, so it is the algorithm's default length as set
  // by convCreate.
  if (result == HCRYPT_OK) result = convCtrl(cipher, HCRYPT_CONV_CTRL_KEY_LENGTH, 0, &keyLength, 0, 0);
  if (result == HCRYPT_OK) result = convCtrl(cipher, HCRYPT_CONV_CTRL_IV_LENGTH, 0, &ivLength, 0, 0);
  // The digest must cover the key and the initial vector behind it.
  if (result == HCRYPT_OK && keyLength + ivLength > derivedLength) result = HCRYPT_ERR_ALGORITHM;
  if (result == HCRYPT_OK)
    result = convData(cipher, derived, derived + keyLength, direction, input, inputLength, output, outLength);
  convDestroy(cipher);
  return result;
}

}  // namespace

extern "C" int certPBECrypt(int hashId, int cipherId, int direction, const unsigned char* password,
                            int passwordLength, const unsigned char* salt, int saltLength, int count,
                            const unsigned char* input, int inputLength, unsigned char* output, int* outLength) {
  unsigned char derived[HCRYPT_HASH_MAX_LENGTH];
  int derivedLength = 0;
  int result = deriveKeyMaterial(hashId, password, passwordLength, salt, saltLength, count, derived, &derivedLength);
  if (result == HCRYPT_OK)
    result = cipherWith(cipherId, direction, derived, derivedLength, input, inputLength, output, outLength);
  // Wiped on success and on failure alike, since the buffer held the key and the initial vector.
  OPENSSL_cleanse(derived, sizeof(derived));
  return result;
}
