/*
 * Implements the RSA key object on top of the library's RSA type. pkcCreate makes a zeroed
 * PkcContext holding an empty RSA key, and pkcCtrl routes each control through rsaControl to the
 * hcrypt import, export, generation and size helpers. pkcEncrypt, pkcDecrypt, pkcSign and
 * pkcVerify run the library's RSA operations on whatever key the context holds at that moment.
 * Every control result other than HCRYPT_OK passes through hcrypt::failure before it returns.
 */
#include "trade_client/hcryptpkc.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/rsa.h>

#include <cstdlib>
#include <cstring>

#include "trade_client/CryptoFailure.h"
#include "trade_client/HcryptProviders.h"
#include "trade_client/PkcKey.h"
#include "trade_client/hcrypt.h"

namespace {

// The public exponent given to every generated key; it reaches the library as a BIGNUM.
constexpr unsigned long kPublicExponent = 65537;

// Sizes above the import limit are refused before any library work. On any library failure the
// half-built RSA object is freed and the context keeps its previous key.
int generateKey(PkcContext* context, int bits) {
  if (bits > HCRYPT_PKC_MAX_MODULUS_BITS) return HCRYPT_ERR_KEY_GENERATION;
  RSA* rsa = RSA_new();
  BIGNUM* exponent = BN_new();
  const bool made = rsa != nullptr && exponent != nullptr && BN_set_word(exponent, kPublicExponent) == 1 &&
                    RSA_generate_key_ex(rsa, bits, exponent, nullptr) == 1;
  // The exponent is freed on both paths, since only the RSA object is kept.
  BN_free(exponent);
  if (!made) {
    RSA_free(rsa);
    return HCRYPT_ERR_KEY_GENERATION;
  }
  // The old key is freed and the context takes ownership of the new one.
  hcrypt::replaceKey(context, rsa);
  return HCRYPT_OK;
}

// Copies a native int with memcpy, so the destination need not be aligned; a null destination
// answers HCRYPT_ERR_UNSUPPORTED.
int writeInt(void* data, int value) {
  if (data == nullptr) return HCRYPT_ERR_UNSUPPORTED;
  std::memcpy(data, &value, sizeof(value));
  return HCRYPT_OK;
}

// The modulus size in bytes, for example 256 for a 2048-bit key. A context whose key has no
// modulus yet answers HCRYPT_ERR_KEY_IMPORT.
int modulusBytes(const RSA* rsa, void* data) {
  return hcrypt::hasPublicKey(rsa) ? writeInt(data, RSA_size(rsa)) : HCRYPT_ERR_KEY_IMPORT;
}

const unsigned char* bytesOf(const void* data) { return static_cast<const unsigned char*>(data); }

// Exports read the held key, while imports get the whole context so they can install a key. value
// carries the input length for imports and the modulus bits for generation. Unknown controls,
// HCRYPT_PKC_CTRL_ID among them, answer HCRYPT_ERR_UNSUPPORTED, and pkcCtrl checks for that.
int rsaControl(PkcContext* context, int control, int value, void* data, int* length, const void* password) {
  RSA* rsa = context->rsa;
  // Imports ask for the key check by passing no length.
  const bool checkKey = length == nullptr;
  switch (control) {
    case HCRYPT_PKC_EXPORT_PUBLIC_DER: return hcrypt::exportPublicDer(rsa, data, length);
    case HCRYPT_PKC_EXPORT_PRIVATE_DER: return hcrypt::exportPrivateDer(rsa, data, length);
    case HCRYPT_PKC_EXPORT_PRIVATE_INFO: return hcrypt::exportPrivateInfo(rsa, data, length);
    case HCRYPT_PKC_EXPORT_ENCRYPTED_INFO: return hcrypt::exportEncryptedInfo(rsa, password, data, length);
    case HCRYPT_PKC_IMPORT_PUBLIC_DER: return hcrypt::importPublicDer(context, bytesOf(data), value);
    case HCRYPT_PKC_IMPORT_PRIVATE_DER: return hcrypt::importPrivateDer(context, bytesOf(data), value, checkKey);
    case HCRYPT_PKC_IMPORT_PRIVATE_INFO: return hcrypt::importPrivateInfo(context, bytesOf(data), value, checkKey);
    case HCRYPT_PKC_IMPORT_ENCRYPTED_INFO:
      return hcrypt::importEncryptedInfo(context, bytesOf(data), value, password, checkKey);
    case HCRYPT_PKC_MODULUS_BYTES: return modulusBytes(rsa, data);
    case HCRYPT_PKC_GENERATE: return generateKey(context, value);
    case HCRYPT_PKC_EXPORT_PUBLIC_BLOB: return hcrypt::exportPublicBlob(rsa, data, length);
    case HCRYPT_PKC_IMPORT_PUBLIC_BLOB: return hcrypt::importPublicBlob(context, bytesOf(data), value);
    case HCRYPT_PKC_IMPORT_SUBJECT_PUBLIC_KEY: return hcrypt::importSubjectPublicKey(context, bytesOf(data), value);
    case HCRYPT_PKC_IMPORT_PRIVATE_BLOB: return hcrypt::importPrivateBlob(context, bytesOf(data), value);
    case HCRYPT_PKC_EXPORT_PRIVATE_BLOB: return hcrypt::exportPrivateBlob(rsa, data, length);
    default: return HCRYPT_ERR_UNSUPPORTED;
  }
}

// The public key is used when the caller forces it, or when the key has no private exponent, as a
// key imported as public only does.
bool usePublicKey(const RSA* rsa, int flags) {
  return (flags & HCRYPT_PKC_USE_PUBLIC) != 0 || !hcrypt::hasPrivateKey(rsa);
}

// The library calls return the output length or -1. A negative count becomes HCRYPT_ERR_RSA and
// leaves *outLength untouched.
int rsaResult(int written, int* outLength) {
  if (written < 0) return hcrypt::failure(HCRYPT_ERR_RSA);
  *outLength = written;
  return HCRYPT_OK;
}

}  // namespace

namespace hcrypt {

// A key counts as present once its modulus and public exponent are set and the modulus is
// non-zero. The empty RSA object made by pkcCreate fails this test.
bool hasPublicKey(const RSA* rsa) {
  const BIGNUM* modulus = nullptr;
  const BIGNUM* exponent = nullptr;
  RSA_get0_key(rsa, &modulus, &exponent, nullptr);
  return modulus != nullptr && exponent != nullptr && !BN_is_zero(modulus);
}

// A private exponent alone is not enough; the public half must be present too.
bool hasPrivateKey(const RSA* rsa) {
  const BIGNUM* privateExponent = nullptr;
  RSA_get0_key(rsa, nullptr, nullptr, &privateExponent);
  return hasPublicKey(rsa) && privateExponent != nullptr;
}

void replaceKey(PkcContext* context, RSA* rsa) {
  RSA_free(context->rsa);
  context->rsa = rsa;
}

// Two-call size protocol: *capacity always receives the needed length, and a null output makes the
// call a pure size query. For example, a capacity of 100 for 294 bytes sets *capacity to 294,
// copies nothing and returns HCRYPT_ERR_BUFFER_SMALL.
int deliver(const unsigned char* bytes, int length, void* output, int* capacity) {
  if (capacity == nullptr) return HCRYPT_ERR_UNSUPPORTED;
  const int given = *capacity;
  *capacity = length;
  if (output == nullptr) return HCRYPT_OK;
  if (given < length) return HCRYPT_ERR_BUFFER_SMALL;
  std::memcpy(output, bytes, std::size_t(length));
  return HCRYPT_OK;
}

}  // namespace hcrypt

extern "C" {

int pkcCreate(int id, PkcContext** context) {
  hcrypt::loadProviders();
  *context = nullptr;
  if (id != HCRYPT_PKC_RSA) return HCRYPT_ERR_ALGORITHM;
  // calloc zeroes every field before id and rsa are set.
  auto* created = static_cast<PkcContext*>(std::calloc(1, sizeof(PkcContext)));
  if (created == nullptr) return HCRYPT_ERR_NO_MEMORY;
  created->id = id;
  created->rsa = RSA_new();
  if (created->rsa == nullptr) {
    std::free(created);
    return 1;
  }
  *context = created;
  return HCRYPT_OK;
}

void pkcDestroy(PkcContext* context) {
  if (context == nullptr) return;
  RSA_free(context->rsa);
  // The id and the key pointer are wiped before the memory is released.
  OPENSSL_cleanse(context, sizeof(*context));
  std::free(context);
}

int pkcCtrl(PkcContext* context, int control, int value, void* data, int* length, const void* password) {
  const int result = rsaControl(context, control, value, data, length, password);
  // The id control is answered here only after rsaControl declines it. Results other than
  // HCRYPT_OK are routed through hcrypt::failure.
  if (result == HCRYPT_ERR_UNSUPPORTED && control == HCRYPT_PKC_CTRL_ID) return writeInt(data, context->id);
  return result == HCRYPT_OK ? result : hcrypt::failure(result);
}

int pkcEncrypt(PkcContext* context, const unsigned char* input, int inputLength, unsigned char* output,
               int* outLength, int flags) {
  RSA* rsa = context->rsa;
  if (!hcrypt::hasPublicKey(rsa)) return HCRYPT_ERR_RSA;
  // The padding mode is the flags with the force-public bit cleared; for example, 0x11 gives
  // padding 1 (PKCS #1) on the public key.
  const int padding = flags & ~HCRYPT_PKC_USE_PUBLIC;
  const int written = usePublicKey(rsa, flags) ? RSA_public_encrypt(inputLength, input, output, rsa, padding)
                                               : RSA_private_encrypt(inputLength, input, output, rsa, padding);
  return rsaResult(written, outLength);
}

int pkcDecrypt(PkcContext* context, const unsigned char* input, int inputLength, unsigned char* output,
               int* outLength, int flags) {
  RSA* rsa = context->rsa;
  if (!hcrypt::hasPublicKey(rsa)) return HCRYPT_ERR_RSA;
  const int padding = flags & ~HCRYPT_PKC_USE_PUBLIC;
  const int written = usePublicKey(rsa, flags) ? RSA_public_decrypt(inputLength, input, output, rsa, padding)
                                               : RSA_private_decrypt(inputLength, input, output, rsa, padding);
  return rsaResult(written, outLength);
}

int pkcSign(PkcContext* context, int digestType, const unsigned char* digest, int digestLength,
            unsigned char* signature, int* signatureLength) {
  // Sign and verify keep the library's 1/0 convention, so an early refusal answers a bare 0
  // without going through hcrypt::failure.
  if (!hcrypt::hasPrivateKey(context->rsa) || digestLength < 0) return 0;
  unsigned int length = 0;
  // The library writes the signature length into length; it is copied out only on success.
  const int result = RSA_sign(digestType, digest, unsigned(digestLength), signature, &length, context->rsa);
  if (result != 1) return hcrypt::failure(result);
  *signatureLength = int(length);
  return result;
}

int pkcVerify(PkcContext* context, int digestType, const unsigned char* digest, int digestLength,
              const unsigned char* signature, int signatureLength) {
  // Both lengths are checked for being negative before they are converted to unsigned.
  if (!hcrypt::hasPublicKey(context->rsa) || digestLength < 0 || signatureLength < 0) return 0;
  const int result =
      RSA_verify(digestType, digest, unsigned(digestLength), signature, unsigned(signatureLength), context->rsa);
  return result == 1 ? result : hcrypt::failure(result);
}

}
