/*
 * C entry points for RSA on key records: encrypting, decrypting, signing and verifying packets,
 * and generating key pairs. Each operation builds a RecordKey, which converts the record to a raw
 * blob and imports it into a fresh context. runWithKey then applies pkcEncrypt or pkcDecrypt with
 * PKCS #1 v1.5 padding through a stack work block. A signature is the packet's MD5 digest
 * encrypted with the private key, and verification decrypts it with the public key and demands
 * exactly that digest. Generation exports both blobs from a fresh context and converts them to
 * records; the DES variant also enciphers the private record under a pass-phrase key.
 */
#include <openssl/crypto.h>

#include <climits>
#include <cstring>
#include <vector>

#include "trade_client/hcrypt.h"
#include "trade_client/hcrypthash.h"
#include "trade_client/hcryptpkc.h"
#include "trade_client/tlkeyrecord.h"
#include "trade_client/tlpacketcrypt.h"

namespace {

constexpr int kDigestLength = 16;
constexpr int kMaxModulusBytes = TL_RECORD_MAX_BITS / 8;

// A key context holding a record's key; destroyed with the object.
class RecordKey {
 public:
  // Any failure leaves ready_ false, so context() returns null and modulusBytes returns 0. The
  // blob is sized for a private key and wiped after import.
  RecordKey(const unsigned char* record, bool isPrivate) {
    if (record == nullptr || pkcCreate(HCRYPT_PKC_RSA, &context_) != HCRYPT_OK) return;
    unsigned char blob[TL_PRIVATE_BLOB_LENGTH];
    unsigned int length = 0;
    if (isPrivate)
      PKCS_PrivateKey(record, blob, &length);
    else
      PKCS_PublicKey(record, blob, &length);
    const int control = isPrivate ? HCRYPT_PKC_IMPORT_PRIVATE_BLOB : HCRYPT_PKC_IMPORT_PUBLIC_BLOB;
    ready_ = pkcCtrl(context_, control, int(length), blob, nullptr, nullptr) == HCRYPT_OK;
    OPENSSL_cleanse(blob, sizeof(blob));
  }
  ~RecordKey() { pkcDestroy(context_); }
  RecordKey(const RecordKey&) = delete;
  RecordKey& operator=(const RecordKey&) = delete;

  PkcContext* context() const { return ready_ ? context_ : nullptr; }
  // The size is asked of the context itself; 0 means the key is not ready or the query failed.
  int modulusBytes() const {
    int bytes = 0;
    return ready_ && pkcCtrl(context_, HCRYPT_PKC_MODULUS_BYTES, 0, &bytes, nullptr, nullptr) == HCRYPT_OK ? bytes : 0;
  }

 private:
  PkcContext* context_ = nullptr;
  bool ready_ = false;
};

using RsaOperation = int (*)(PkcContext*, const unsigned char*, int, unsigned char*, int*, int);

// One RSA operation with PKCS #1 v1.5 padding; the result goes through a work block of the
// largest modulus a record holds, so the caller's output receives only what the operation made.
int runWithKey(RsaOperation operation, const RecordKey& key, const unsigned char* data, unsigned int length,
               unsigned char* output, unsigned int* outLength) {
  // A key larger than the work block is refused, so the operation always fits in work.
  if (key.context() == nullptr || length > unsigned(INT_MAX) || key.modulusBytes() > kMaxModulusBytes) return 0;
  unsigned char work[kMaxModulusBytes];
  int written = 0;
  const int result = operation(key.context(), data, int(length), work, &written, HCRYPT_PKC_PKCS1_PADDING);
  if (result == HCRYPT_OK) {
    // Only the bytes the operation wrote reach the caller, so output must hold up to one modulus
    // of bytes.
    std::memcpy(output, work, std::size_t(written));
    *outLength = unsigned(written);
  }
  OPENSSL_cleanse(work, sizeof(work));
  return result == HCRYPT_OK ? 1 : 0;
}

int runWithRecord(RsaOperation operation, const unsigned char* record, bool isPrivate, const unsigned char* data,
                  unsigned int length, unsigned char* output, unsigned int* outLength) {
  // The temporary RecordKey lives until runWithKey returns, and its context is then destroyed.
  return runWithKey(operation, RecordKey(record, isPrivate), data, length, output, outLength);
}

// Converts into local buffers and copies out only when both lengths match the record sizes
// exactly, so the caller's records are untouched on failure.
void generatedToRecords(const unsigned char* publicBlob, const unsigned char* privateBlob, int bits,
                        unsigned char* publicRecord, unsigned char* privateRecord, bool* fits) {
  unsigned char publicOut[TL_PUBLIC_RECORD_LENGTH] = {};
  unsigned char privateOut[TL_PRIVATE_RECORD_LENGTH] = {};
  unsigned int publicLength = 0;
  unsigned int privateLength = 0;
  R_PKCS_PublicKey(publicBlob, publicOut, &publicLength, bits);
  R_PKCS_PrivateKey(privateBlob, privateOut, &privateLength, bits);
  *fits = publicLength == TL_PUBLIC_RECORD_LENGTH && privateLength == TL_PRIVATE_RECORD_LENGTH;
  if (*fits) {
    std::memcpy(publicRecord, publicOut, sizeof(publicOut));
    std::memcpy(privateRecord, privateOut, sizeof(privateOut));
  }
  OPENSSL_cleanse(privateOut, sizeof(privateOut));
}

// Generates the pair and exports both raw blobs; false when a step fails.
bool generateBlobs(int bits, unsigned char* publicBlob, int* publicLength, unsigned char* privateBlob,
                   int* privateLength) {
  // The blob lengths are in-out: capacity in, exported size out. The context is destroyed on every
  // path.
  PkcContext* context = nullptr;
  int result = pkcCreate(HCRYPT_PKC_RSA, &context);
  if (result == HCRYPT_OK) result = pkcCtrl(context, HCRYPT_PKC_GENERATE, bits, nullptr, nullptr, nullptr);
  if (result == HCRYPT_OK) result = pkcCtrl(context, HCRYPT_PKC_EXPORT_PRIVATE_BLOB, 0, privateBlob, privateLength, nullptr);
  if (result == HCRYPT_OK) result = pkcCtrl(context, HCRYPT_PKC_EXPORT_PUBLIC_BLOB, 0, publicBlob, publicLength, nullptr);
  pkcDestroy(context);
  return result == HCRYPT_OK;
}

}  // namespace

extern "C" {

int Rx_EncryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                     unsigned int* outLength, const unsigned char* publicRecord) {
  return runWithRecord(pkcEncrypt, publicRecord, false, data, length, output, outLength);
}

int TL_EncryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                     unsigned int* outLength, const unsigned char* publicRecord) {
  return Rx_EncryptPacket(data, length, output, outLength, publicRecord);
}

int Rx_DecryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                     unsigned int* outLength, const unsigned char* privateRecord) {
  return runWithRecord(pkcDecrypt, privateRecord, true, data, length, output, outLength);
}

int TL_DecryptPacket(const unsigned char* data, unsigned int length, unsigned char* output,
                     unsigned int* outLength, const unsigned char* privateRecord) {
  return Rx_DecryptPacket(data, length, output, outLength, privateRecord);
}

int Rx_SignPacket(const unsigned char* data, unsigned int length, unsigned char* signature,
                  unsigned int* signatureLength, const unsigned char* privateRecord) {
  unsigned char digest[kDigestLength];
  if (TL_DigestPacket(data, length, digest) != 1) return 0;
  // Only the 16-byte MD5 digest is encrypted, never the packet itself.
  return runWithRecord(pkcEncrypt, privateRecord, true, digest, kDigestLength, signature, signatureLength);
}

int TL_SignPacket(const unsigned char* data, unsigned int length, unsigned char* signature,
                  unsigned int* signatureLength, const unsigned char* privateRecord) {
  return Rx_SignPacket(data, length, signature, signatureLength, privateRecord);
}

int Rx_VerifyPacketSignature(const unsigned char* data, unsigned int length, const unsigned char* signature,
                             const unsigned char* publicRecord) {
  unsigned char digest[kDigestLength];
  if (publicRecord == nullptr || TL_DigestPacket(data, length, digest) != 1) return 0;
  // The bits field gives the signature size; for example, 1024 bits gives 128 bytes.
  const int signatureLength = tlkey::recordBits(publicRecord) / 8;
  const RecordKey key(publicRecord, false);
  // The bits field sizes the signature; one that disagrees with the key is refused.
  if (key.modulusBytes() != signatureLength) return 0;
  unsigned char recovered[kMaxModulusBytes];
  unsigned int recoveredLength = 0;
  // The signature is decrypted with the same key already checked against that size.
  const int decrypted = runWithKey(pkcDecrypt, key, signature, unsigned(signatureLength), recovered, &recoveredLength);
  // Exactly the digest: a longer block that merely begins with it is no signature of these data.
  return decrypted == 1 && recoveredLength == kDigestLength && std::memcmp(recovered, digest, kDigestLength) == 0;
}

int TL_VerifyPacketSignature(const unsigned char* data, unsigned int length, const unsigned char* signature,
                             const unsigned char* publicRecord) {
  return Rx_VerifyPacketSignature(data, length, signature, publicRecord);
}

int GenerateRsaKeyPair(unsigned char* publicRecord, unsigned char* privateRecord, int bits) {
  // Sizes above the record maximum are refused before any key is generated.
  if (bits > TL_RECORD_MAX_BITS) return 0;
  unsigned char publicBlob[TL_PUBLIC_RECORD_LENGTH];
  unsigned char privateBlob[TL_PRIVATE_BLOB_LENGTH];
  int publicLength = int(sizeof(publicBlob));
  int privateLength = int(sizeof(privateBlob));
  bool fits = generateBlobs(bits, publicBlob, &publicLength, privateBlob, &privateLength);
  // fits is reused, so either a failed generation or a conversion that does not fit gives 0.
  if (fits) generatedToRecords(publicBlob, privateBlob, bits, publicRecord, privateRecord, &fits);
  OPENSSL_cleanse(privateBlob, sizeof(privateBlob));
  return fits ? 1 : 0;
}

int TL_GenerateRsaKeyPair(unsigned char* publicRecord, unsigned char* privateRecord, int bits) {
  return GenerateRsaKeyPair(publicRecord, privateRecord, bits);
}

// Builds the block as a 16-byte MD5 digest, then the private record, then zero filler up to
// TL_ENCRYPTED_KEY_BLOCK_LENGTH, and enciphers the whole block in place. With a non-zero hashFlag
// the key is the MD5 of the pass phrase up to its terminating zero; otherwise the first 16 bytes
// of the pass phrase are the key.
int GenerateRsaKeyPairAndDES(const unsigned char* passPhrase, long hashFlag, unsigned char* publicRecord,
                             unsigned char* block, int bits) {
  constexpr int kRecordAt = kDigestLength;
  constexpr int kFillerAt = kRecordAt + TL_PRIVATE_RECORD_LENGTH;
  if (GenerateRsaKeyPair(publicRecord, block + kRecordAt, bits) != 1) return 0;
  std::memset(block + kFillerAt, 0, TL_ENCRYPTED_KEY_BLOCK_LENGTH - kFillerAt);
  // The digest at the front covers the record and the filler behind it.
  TL_DigestPacket(block + kRecordAt, TL_ENCRYPTED_KEY_BLOCK_LENGTH - kRecordAt, block);
  unsigned char key[16];
  if (hashFlag != 0)
    TL_DigestPacket(passPhrase, unsigned(std::strlen(reinterpret_cast<const char*>(passPhrase))), key);
  else
    std::memcpy(key, passPhrase, sizeof(key));
  unsigned int length = TL_ENCRYPTED_KEY_BLOCK_LENGTH;
  // Two-key triple DES in ECB mode, in place. On success length stays at the block size, so 1 is
  // returned only when the whole block was enciphered.
  TL_SPacket3Des(block, block, &length, key, 0);
  OPENSSL_cleanse(key, sizeof(key));
  return length == TL_ENCRYPTED_KEY_BLOCK_LENGTH ? 1 : 0;
}

int TL_GenerateRsaKeyPairAndDES(const unsigned char* passPhrase, long hashFlag, unsigned char* publicRecord,
                                unsigned char* block, int bits) {
  return GenerateRsaKeyPairAndDES(passPhrase, hashFlag, publicRecord, block, bits);
}

// These only pass through to the library's start and end calls.
int TL_CryptInit(void) { return hcryptInit(); }

void TL_CryptEnd(void) { hcryptEnd(); }

}
