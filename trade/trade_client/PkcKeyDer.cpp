/*
 * Encodes RSA keys to DER and decodes them in three forms: bare PKCS #1 keys, unencrypted PKCS #8
 * PrivateKeyInfo, and password-encrypted PKCS #8 using PBES1 with DES-CBC. Export uses SHA-1;
 * import accepts MD5 or SHA-1. Exports build each form from the inside out (private key, then
 * info, then encrypted info) in an Encoded holder that wipes the library's allocation, and then
 * hand the bytes to deliver. Imports peel the layers in reverse: the encrypted form is deciphered
 * into info, info checks its version and algorithm and passes the inner key on, and every path
 * ends in takeKey. takeKey applies the modulus limit and the optional consistency check before the
 * context's key is replaced.
 */
#include <openssl/asn1.h>
#include <openssl/crypto.h>
#include <openssl/objects.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstring>
#include <memory>
#include <vector>

#include "trade_client/PkcKey.h"
#include "trade_client/asn1context.h"
#include "trade_client/certpki.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcryptconv.h"
#include "trade_client/hcrypthash.h"
#include "trade_client/hcryptpkc.h"
#include "trade_client/hcryptrand.h"
#include "trade_client/pkisubjectpublickeyinfo.h"

namespace {

// The salt and iteration count for export. Both are also written into the algorithm header, so an
// importer derives the same key.
constexpr int kPbeSaltLength = 8;
constexpr int kPbeIterations = 100;
// A peer's key may not make us digest without end.
constexpr long kMaxPbeIterations = 10000;

// Wraps a library free function as a unique_ptr deleter, so every early return below frees what
// was built.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* value) const { Free(value); }
};
using RsaPtr = std::unique_ptr<RSA, Deleter<RSA, RSA_free>>;
using Pkcs8Ptr = std::unique_ptr<PKCS8_PRIV_KEY_INFO, Deleter<PKCS8_PRIV_KEY_INFO, PKCS8_PRIV_KEY_INFO_free>>;
using SigPtr = std::unique_ptr<X509_SIG, Deleter<X509_SIG, X509_SIG_free>>;
using PbeParamPtr = std::unique_ptr<PBEPARAM, Deleter<PBEPARAM, PBEPARAM_free>>;
using AlgorPtr = std::unique_ptr<X509_ALGOR, Deleter<X509_ALGOR, X509_ALGOR_free>>;

// A library encoding, wiped when it goes.
struct Encoded {
  // When handed a null pointer, the library's i2d calls allocate this buffer; the destructor then
  // clears and frees it.
  unsigned char* bytes = nullptr;
  int length = 0;
  ~Encoded() {
    if (bytes != nullptr) OPENSSL_clear_free(bytes, std::size_t(length));
  }
};

// A byte vector whose contents are cleansed before the vector frees them. It holds text on either
// side of the password cipher.
struct Wiped : std::vector<unsigned char> {
  using std::vector<unsigned char>::vector;
  ~Wiped() { OPENSSL_cleanse(data(), size()); }
};

// The password argument: a native 32-bit length, then the bytes.
bool splitPassword(const void* password, const unsigned char** bytes, int* length) {
  // A null password makes callers return HCRYPT_ERR_UNSUPPORTED. The length is copied out with
  // memcpy, so the argument needs no int alignment; for example, the int 5 followed by five bytes.
  // A negative length is refused.
  if (password == nullptr) return false;
  std::memcpy(length, password, sizeof(*length));
  *bytes = static_cast<const unsigned char*>(password) + sizeof(*length);
  return *length >= 0;
}

int encodePrivateKey(const RSA* rsa, Encoded* out) {
  if (!hcrypt::hasPrivateKey(rsa)) return HCRYPT_ERR_KEY_IMPORT;
  // out->bytes is null here, so the library allocates the encoding, and Encoded later wipes it.
  out->length = i2d_RSAPrivateKey(rsa, &out->bytes);
  return out->length > 0 ? HCRYPT_OK : HCRYPT_ERR_KEY_IMPORT;
}

int encodePrivateInfo(const RSA* rsa, Encoded* out) {
  Encoded key;
  int result = encodePrivateKey(rsa, &key);
  if (result != HCRYPT_OK) return result;
  Pkcs8Ptr info(PKCS8_PRIV_KEY_INFO_new());
  if (info == nullptr) return HCRYPT_ERR_NO_MEMORY;
  // The info gets version 0, the rsaEncryption OID with NULL parameters, and the encoded key,
  // which it takes over on success.
  if (PKCS8_pkey_set0(info.get(), OBJ_nid2obj(NID_rsaEncryption), 0, V_ASN1_NULL, nullptr, key.bytes,
                      key.length) != 1)
    return HCRYPT_ERR_NO_MEMORY;
  key.bytes = nullptr;  // the info owns it now
  out->length = i2d_PKCS8_PRIV_KEY_INFO(info.get(), &out->bytes);
  return out->length > 0 ? HCRYPT_OK : HCRYPT_ERR_NO_MEMORY;
}

int encodeEncryptedInfo(const RSA* rsa, const void* password, Encoded* out) {
  const unsigned char* passwordBytes = nullptr;
  int passwordLength = 0;
  if (!splitPassword(password, &passwordBytes, &passwordLength)) return HCRYPT_ERR_UNSUPPORTED;
  Encoded info;
  int result = encodePrivateInfo(rsa, &info);
  unsigned char salt[kPbeSaltLength];
  if (result == HCRYPT_OK) result = randBytes(salt, kPbeSaltLength);
  if (result != HCRYPT_OK) return result;
  // The buffer leaves one extra 8-byte block of room beyond the plain text for the DES-CBC output.
  Wiped cipherText(std::size_t(info.length + 8));
  int cipherLength = 0;
  // SHA-1, DES-CBC and 100 iterations match the pbeWithSHA1AndDES_CBC header built below, so an
  // importer reading the header deciphers with the same settings.
  result = certPBECrypt(HCRYPT_HASH_SHA1, HCRYPT_CONV_DES_CBC, HCRYPT_ENCIPHER, passwordBytes, passwordLength,
                        salt, kPbeSaltLength, kPbeIterations, info.bytes, info.length, cipherText.data(),
                        &cipherLength);
  if (result != HCRYPT_OK) return result;
  SigPtr sig(X509_SIG_new());
  AlgorPtr pbe(PKCS5_pbe_set(NID_pbeWithSHA1AndDES_CBC, kPbeIterations, salt, kPbeSaltLength));
  if (sig == nullptr || pbe == nullptr) return HCRYPT_ERR_NO_MEMORY;
  X509_ALGOR* algorithm = nullptr;
  ASN1_OCTET_STRING* data = nullptr;
  // getm gives pointers into sig itself, so the copy and set below fill sig in place.
  X509_SIG_getm(sig.get(), &algorithm, &data);
  if (X509_ALGOR_copy(algorithm, pbe.get()) != 1 || ASN1_OCTET_STRING_set(data, cipherText.data(), cipherLength) != 1)
    return HCRYPT_ERR_NO_MEMORY;
  out->length = i2d_X509_SIG(sig.get(), &out->bytes);
  return out->length > 0 ? HCRYPT_OK : HCRYPT_ERR_NO_MEMORY;
}

// An earlier failure passes through unchanged, so each export needs a single return.
int deliverEncoded(int result, const Encoded& encoded, void* output, int* capacity) {
  return result == HCRYPT_OK ? hcrypt::deliver(encoded.bytes, encoded.length, output, capacity) : result;
}

// Takes ownership of rsa on every path: a refused key is freed through the RsaPtr. A failed
// consistency check is reported as HCRYPT_ERR_KEY_CHECK, apart from import errors.
int takeKey(PkcContext* context, RSA* rsa, bool checkKey) {
  RsaPtr key(rsa);
  if (RSA_bits(rsa) > HCRYPT_PKC_MAX_MODULUS_BITS || !hcrypt::hasPublicKey(rsa)) return HCRYPT_ERR_KEY_IMPORT;
  if (checkKey && RSA_check_key(rsa) != 1) return HCRYPT_ERR_KEY_CHECK;
  hcrypt::replaceKey(context, key.release());
  return HCRYPT_OK;
}

// PrivateKeyInfo version 0: SEQUENCE { INTEGER 0, ... }; the library accepts later versions too.
bool hasVersionZero(const unsigned char* der, int length) {
  // Reads the outer header and then the first inner element. A set 0x80 bit in ASN1_get_object's
  // result marks an error. For example, 30 82 02 76 02 01 00 gives a SEQUENCE, then an INTEGER
  // with content length 1 whose byte is 0, so the result is true.
  const unsigned char* cursor = der;
  long contentLength = 0;
  int tag = 0;
  int tagClass = 0;
  if (ASN1_get_object(&cursor, &contentLength, &tag, &tagClass, length) & 0x80) return false;
  // This bounds the inner read to the bytes after the outer header.
  const long rest = length - (cursor - der);
  if (ASN1_get_object(&cursor, &contentLength, &tag, &tagClass, rest) & 0x80) return false;
  return tag == V_ASN1_INTEGER && contentLength == 1 && cursor[0] == 0;
}

// A zero result means the scheme is not accepted, which the caller reports as
// HCRYPT_ERR_ALGORITHM.
int pbeDigestOf(int nid) {
  if (nid == NID_pbeWithMD5AndDES_CBC) return HCRYPT_HASH_MD5;
  if (nid == NID_pbeWithSHA1AndDES_CBC) return HCRYPT_HASH_SHA1;
  return 0;
}

PBEPARAM* decodePbeParameters(int parameterType, const void* parameterValue) {
  // PBE parameters are a SEQUENCE, which the library keeps as a string holding its whole encoding.
  // Any other type yields null, which the caller reports as malformed.
  if (parameterType != V_ASN1_SEQUENCE) return nullptr;
  const auto* sequence = static_cast<const ASN1_STRING*>(parameterValue);
  const unsigned char* cursor = ASN1_STRING_get0_data(sequence);
  return d2i_PBEPARAM(nullptr, &cursor, ASN1_STRING_length(sequence));
}

}  // namespace

namespace hcrypt {

int exportPublicDer(const RSA* rsa, void* output, int* capacity) {
  // A key without a modulus or public exponent is refused before encoding.
  if (!hasPublicKey(rsa)) return HCRYPT_ERR_KEY_IMPORT;
  Encoded encoded;
  encoded.length = i2d_RSAPublicKey(rsa, &encoded.bytes);
  return deliverEncoded(encoded.length > 0 ? HCRYPT_OK : HCRYPT_ERR_NO_MEMORY, encoded, output, capacity);
}

int exportPrivateDer(const RSA* rsa, void* output, int* capacity) {
  Encoded encoded;
  return deliverEncoded(encodePrivateKey(rsa, &encoded), encoded, output, capacity);
}

int exportPrivateInfo(const RSA* rsa, void* output, int* capacity) {
  Encoded encoded;
  return deliverEncoded(encodePrivateInfo(rsa, &encoded), encoded, output, capacity);
}

int exportEncryptedInfo(const RSA* rsa, const void* password, void* output, int* capacity) {
  Encoded encoded;
  return deliverEncoded(encodeEncryptedInfo(rsa, password, &encoded), encoded, output, capacity);
}

int importPublicDer(PkcContext* context, const unsigned char* der, int length) {
  if (der == nullptr || length <= 0) return HCRYPT_ERR_MALFORMED;
  const unsigned char* cursor = der;
  // d2i moves the cursor it is given, so a copy is passed and der is left as it was.
  RSA* rsa = d2i_RSAPublicKey(nullptr, &cursor, length);
  // From here takeKey owns the key. Public keys are never put through the consistency check.
  return rsa != nullptr ? takeKey(context, rsa, false) : HCRYPT_ERR_MALFORMED;
}

// Requires the rsaEncryption algorithm with NULL parameters, then imports the bit string's
// contents as a PKCS #1 public key. Its length in bytes is bits / 8; for example, 2160 bits gives
// 270 bytes. The decoding context is destroyed only after that inner import has run, on every path
// after it was created.
int importSubjectPublicKey(PkcContext* context, const unsigned char* der, int length) {
  if (der == nullptr || length <= 0) return HCRYPT_ERR_MALFORMED;
  Asn1Context* asn1 = nullptr;
  int result = asn1CreateContext(&asn1);
  if (result != HCRYPT_OK) return result;
  PKISubjectPublicKeyInfo info{};
  result = asn1DecodeSubjectPublicKeyInfo(asn1, der, length, &info);
  if (result == HCRYPT_OK && !pki::isRsaEncryption(info.algorithm)) result = HCRYPT_ERR_ALGORITHM;
  if (result == HCRYPT_OK && !pki::hasNullParameters(info.algorithm)) result = HCRYPT_ERR_MALFORMED;
  if (result == HCRYPT_OK) result = importPublicDer(context, info.subjectPublicKey, info.subjectPublicKeyBits / 8);
  asn1DestroyContext(asn1);
  return result;
}

int importPrivateDer(PkcContext* context, const unsigned char* der, int length, bool checkKey) {
  if (der == nullptr || length <= 0) return HCRYPT_ERR_MALFORMED;
  const unsigned char* cursor = der;
  RSA* rsa = d2i_RSAPrivateKey(nullptr, &cursor, length);
  if (rsa == nullptr) return HCRYPT_ERR_MALFORMED;
  // The key is freed here because takeKey, which would own it, is not reached.
  if (!hasPrivateKey(rsa)) {
    RSA_free(rsa);
    return HCRYPT_ERR_KEY_IMPORT;
  }
  return takeKey(context, rsa, checkKey);
}

int importPrivateInfo(PkcContext* context, const unsigned char* der, int length, bool checkKey) {
  if (der == nullptr || length <= 0) return HCRYPT_ERR_MALFORMED;
  const unsigned char* cursor = der;
  Pkcs8Ptr info(d2i_PKCS8_PRIV_KEY_INFO(nullptr, &cursor, length));
  // The version is checked on the caller's original bytes, after the library parse has succeeded.
  if (info == nullptr || !hasVersionZero(der, length)) return HCRYPT_ERR_MALFORMED;
  const ASN1_OBJECT* object = nullptr;
  const unsigned char* key = nullptr;
  int keyLength = 0;
  const X509_ALGOR* algorithm = nullptr;
  PKCS8_pkey_get0(nullptr, &key, &keyLength, &algorithm, info.get());
  int parameterType = 0;
  X509_ALGOR_get0(&object, &parameterType, nullptr, algorithm);
  // The parameters are checked before the OID, so non-NULL parameters give HCRYPT_ERR_MALFORMED
  // even for another algorithm.
  if (parameterType != V_ASN1_NULL) return HCRYPT_ERR_MALFORMED;
  if (OBJ_obj2nid(object) != NID_rsaEncryption) return HCRYPT_ERR_ALGORITHM;
  // key points into info, which lives until this call returns.
  return importPrivateDer(context, key, keyLength, checkKey);
}

int importEncryptedInfo(PkcContext* context, const unsigned char* der, int length, const void* password,
                        bool checkKey) {
  const unsigned char* passwordBytes = nullptr;
  int passwordLength = 0;
  // The password is checked first, so a missing password gives HCRYPT_ERR_UNSUPPORTED even when
  // der is bad.
  if (!splitPassword(password, &passwordBytes, &passwordLength)) return HCRYPT_ERR_UNSUPPORTED;
  if (der == nullptr || length <= 0) return HCRYPT_ERR_MALFORMED;
  const unsigned char* cursor = der;
  SigPtr sig(d2i_X509_SIG(nullptr, &cursor, length));
  if (sig == nullptr) return HCRYPT_ERR_MALFORMED;
  const X509_ALGOR* algorithm = nullptr;
  const ASN1_OCTET_STRING* data = nullptr;
  X509_SIG_get0(sig.get(), &algorithm, &data);
  const ASN1_OBJECT* object = nullptr;
  int parameterType = 0;
  const void* parameterValue = nullptr;
  X509_ALGOR_get0(&object, &parameterType, &parameterValue, algorithm);
  // The hash follows the header's scheme: MD5 or SHA-1, always with DES-CBC.
  const int hashId = pbeDigestOf(OBJ_obj2nid(object));
  if (hashId == 0) return HCRYPT_ERR_ALGORITHM;
  PbeParamPtr parameters(decodePbeParameters(parameterType, parameterValue));
  if (parameters == nullptr) return HCRYPT_ERR_MALFORMED;
  const long iterations = ASN1_INTEGER_get(parameters->iter);
  // An unreadable or negative iteration count comes back below 1 and is refused with the rest.
  if (iterations < 1 || iterations > kMaxPbeIterations) return HCRYPT_ERR_MALFORMED;
  const int cipherLength = ASN1_STRING_length(data);
  // The plain buffer leaves 8 bytes of room beyond the cipher text.
  Wiped plain(std::size_t(cipherLength) + 8);
  int plainLength = 0;
  const int result = certPBECrypt(hashId, HCRYPT_CONV_DES_CBC, HCRYPT_DECIPHER, passwordBytes, passwordLength,
                                  ASN1_STRING_get0_data(parameters->salt), ASN1_STRING_length(parameters->salt),
                                  int(iterations), ASN1_STRING_get0_data(data), cipherLength, plain.data(),
                                  &plainLength);
  if (result != HCRYPT_OK) return result;
  // The deciphered bytes go through every PrivateKeyInfo check, and plain is wiped when this
  // function returns.
  return importPrivateInfo(context, plain.data(), plainLength, checkKey);
}

}  // namespace hcrypt
