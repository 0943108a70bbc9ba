/*
 * Converts between PKISubjectPublicKeyInfo and DER by way of the library's X509_PUBKEY. Decoding
 * parses the DER, then copies the OID content, the whole parameters element and the key bytes into
 * the Asn1Context, so the results outlive the library object that the smart pointer frees.
 * Encoding rebuilds an X509_PUBKEY with buildPubkey, where splitParameters turns the stored
 * parameter bytes back into a typed value. It then measures the encoding, allocates that many
 * bytes in the context and writes it there. The pki helpers test for and set rsaEncryption with
 * NULL parameters.
 */
#include "trade_client/pkisubjectpublickeyinfo.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <cstring>
#include <memory>

#include "trade_client/CryptoFailure.h"
#include "trade_client/asn1context.h"
#include "trade_client/certasn1.h"
#include "trade_client/hcrypt.h"

namespace {

// These byte arrays are in the forms PKIAlgorithmIdentifier stores: OID content bytes, and a whole
// DER element. setRsaEncryption points at them directly.
const unsigned char kRsaEncryptionOid[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01};
const unsigned char kDerNull[] = {0x05, 0x00};

struct PubkeyFree {
  void operator()(X509_PUBKEY* key) const { X509_PUBKEY_free(key); }
};
using PubkeyPtr = std::unique_ptr<X509_PUBKEY, PubkeyFree>;

// Only the OID content bytes are kept, not the tag or the length. The parameters are re-encoded
// with i2d_ASN1_TYPE, so the stored bytes form a whole element, for example 05 00 for NULL.
int decodeAlgorithm(Asn1Context* context, const X509_ALGOR* algorithm, PKIAlgorithmIdentifier* out) {
  const ASN1_OBJECT* object = nullptr;
  int parameterType = 0;
  const void* parameterValue = nullptr;
  X509_ALGOR_get0(&object, &parameterType, &parameterValue, algorithm);
  out->algorithmLength = int(OBJ_length(object));
  out->algorithm = asn1CopyBytes(context, OBJ_get0_data(object), out->algorithmLength);
  // Absent parameters (V_ASN1_UNDEF) are recorded as not present, which is distinct from an
  // explicit NULL.
  out->parametersPresent = parameterType != V_ASN1_UNDEF;
  out->parameters = nullptr;
  out->parametersLength = 0;
  if (out->algorithm == nullptr) return HCRYPT_ERR_ASN1_ALLOC;
  if (!out->parametersPresent) return HCRYPT_OK;
  unsigned char* encoded = nullptr;
  const int length = i2d_ASN1_TYPE(algorithm->parameter, &encoded);
  if (length <= 0) return HCRYPT_ERR_MALFORMED;
  out->parameters = asn1CopyBytes(context, encoded, length);
  out->parametersLength = length;
  // The library's buffer is released once it is copied, whether or not the copy succeeded.
  OPENSSL_free(encoded);
  return out->parameters != nullptr ? HCRYPT_OK : HCRYPT_ERR_ASN1_ALLOC;
}

// The parameters as X509_ALGOR_set0 takes them; false when they are not exactly one value, or
// decode as an end-of-contents mark, which is no value (and which the setter would not take,
// leaking it).
bool splitParameters(const PKIAlgorithmIdentifier& algorithm, int* type, void** value) {
  *type = V_ASN1_UNDEF;
  *value = nullptr;
  // Absent parameters give UNDEF with a null value, which the setter encodes as no parameters at
  // all.
  if (!algorithm.parametersPresent) return true;
  const cert::Owned<ASN1_TYPE> parameters =
      cert::decodeWhole(d2i_ASN1_TYPE, algorithm.parameters, algorithm.parametersLength);
  if (parameters == nullptr) return false;
  *type = parameters->type;
  if (*type == V_ASN1_BOOLEAN) {
    // The setter takes a boolean as a pointer that is null for FALSE and never read.
    static int trueMark;
    *value = parameters->value.boolean ? &trueMark : nullptr;
  } else if (*type != V_ASN1_NULL && *type != V_ASN1_EOC) {
    *value = parameters->value.ptr;
    // Ownership of the inner value moves to the caller: clearing the pointer stops the Owned
    // wrapper from freeing it at scope exit.
    parameters->value.ptr = nullptr;
  }
  return *type != V_ASN1_EOC;
}

// The object, the key bytes and the parameter value are handed to X509_PUBKEY_set0_param. Before
// that call, the object and the key bytes are freed here if a step fails.
PubkeyPtr buildPubkey(const PKISubjectPublicKeyInfo& info) {
  ASN1_OBJECT* object = cert::objectOfContent(info.algorithm.algorithm, info.algorithm.algorithmLength).release();
  int type = 0;
  void* value = nullptr;
  // The bit count is cut down to whole bytes; for example, 2160 bits gives 270 bytes.
  const int keyLength = info.subjectPublicKeyBits / 8;
  PubkeyPtr key(X509_PUBKEY_new());
  // At least one byte is allocated, so an empty key still has a buffer to hand over.
  auto* keyBytes = static_cast<unsigned char*>(OPENSSL_malloc(std::size_t(keyLength > 0 ? keyLength : 1)));
  const bool ready = key != nullptr && object != nullptr && keyBytes != nullptr && keyLength >= 0 &&
                     splitParameters(info.algorithm, &type, &value);
  if (!ready) {
    ASN1_OBJECT_free(object);
    OPENSSL_free(keyBytes);
    return nullptr;
  }
  if (keyLength > 0) std::memcpy(keyBytes, info.subjectPublicKey, std::size_t(keyLength));
  if (X509_PUBKEY_set0_param(key.get(), object, type, value, keyBytes, keyLength) != 1) return nullptr;
  return key;
}

}  // namespace

extern "C" {

int asn1DecodeSubjectPublicKeyInfo(Asn1Context* context, const unsigned char* der, int length,
                                   PKISubjectPublicKeyInfo* info) {
  const unsigned char* cursor = der;
  // d2i advances a copy of the pointer, so der itself is not moved.
  PubkeyPtr key(d2i_X509_PUBKEY(nullptr, &cursor, length));
  if (key == nullptr) return hcrypt::failure(HCRYPT_ERR_MALFORMED);
  const unsigned char* keyBytes = nullptr;
  int keyLength = 0;
  X509_ALGOR* algorithm = nullptr;
  // These are borrowed pointers into key, copied before key is freed on return.
  X509_PUBKEY_get0_param(nullptr, &keyBytes, &keyLength, &algorithm, key.get());
  const int result = decodeAlgorithm(context, algorithm, &info->algorithm);
  if (result != HCRYPT_OK) return result;
  info->subjectPublicKey = asn1CopyBytes(context, keyBytes, keyLength);
  // The bit count is the byte count times 8, so it is always a multiple of 8.
  info->subjectPublicKeyBits = keyLength * 8;
  return info->subjectPublicKey != nullptr ? HCRYPT_OK : HCRYPT_ERR_ASN1_ALLOC;
}

int asn1EncodeSubjectPublicKeyInfo(Asn1Context* context, const PKISubjectPublicKeyInfo* info,
                                   const unsigned char** der, int* length) {
  PubkeyPtr key = buildPubkey(*info);
  if (key == nullptr) return HCRYPT_ERR_MALFORMED;
  // Two passes: the first call only measures the encoding, and the second writes into the
  // context's buffer.
  const int needed = i2d_X509_PUBKEY(key.get(), nullptr);
  if (needed <= 0) return HCRYPT_ERR_MALFORMED;
  auto* encoded = static_cast<unsigned char*>(asn1Alloc(context, needed));
  if (encoded == nullptr) return HCRYPT_ERR_ASN1_ALLOC;
  unsigned char* cursor = encoded;
  // Writing advances cursor; encoded still marks the start of the output.
  i2d_X509_PUBKEY(key.get(), &cursor);
  *der = encoded;
  *length = needed;
  return HCRYPT_OK;
}

}

namespace pki {

// The identifier must match in both length and content bytes.
bool isRsaEncryption(const PKIAlgorithmIdentifier& algorithm) {
  return algorithm.algorithmLength == int(sizeof(kRsaEncryptionOid)) &&
         std::memcmp(algorithm.algorithm, kRsaEncryptionOid, sizeof(kRsaEncryptionOid)) == 0;
}

// The parameters must be present and exactly the two-byte DER NULL.
bool hasNullParameters(const PKIAlgorithmIdentifier& algorithm) {
  return algorithm.parametersPresent && algorithm.parametersLength == int(sizeof(kDerNull)) &&
         std::memcmp(algorithm.parameters, kDerNull, sizeof(kDerNull)) == 0;
}

// The pointers are to static bytes, so no context ever owns or frees them.
void setRsaEncryption(PKIAlgorithmIdentifier* algorithm) {
  algorithm->algorithm = kRsaEncryptionOid;
  algorithm->algorithmLength = int(sizeof(kRsaEncryptionOid));
  algorithm->parametersPresent = 1;
  algorithm->parameters = kDerNull;
  algorithm->parametersLength = int(sizeof(kDerNull));
}

}  // namespace pki
