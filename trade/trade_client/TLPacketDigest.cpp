/*
 * C entry points that digest a memory packet or a file and return 1 on success and 0 on failure.
 * All the packet functions run through TL_HashDigestPacket; the MD5 ones pass a null digest
 * length. TL_DigestFile opens the file read-only, creates an MD5 context, streams the file through
 * digestContent in pieces, and then finalises the digest.
 */
#include <climits>
#include <vector>

#include "file/CTLFileObj.h"
#include "trade_client/hcrypt.h"
#include "trade_client/hcrypthash.h"
#include "trade_client/tlpacketcrypt.h"

namespace {

constexpr int kFilePiece = 8096;
constexpr unsigned int kOpenForReading = pendrel::TL_FILE_DISK | pendrel::TL_FILE_READONLY;

// Library result codes are folded into the 1/0 convention of these entry points.
int digestResult(int result) { return result == HCRYPT_OK ? 1 : 0; }

// Reads the open file to its end into the digest.
int digestContent(pendrel::CTLFileObj* file, HashContext* context) {
  std::vector<unsigned char> piece(kFilePiece);
  int result = hashInit(context);
  while (result == HCRYPT_OK) {
    // Read returns 0 at the end of the file and a negative value on error. An error becomes
    // HCRYPT_ERR_DIGEST, and a failed update also ends the loop.
    const int read = file->Read(piece.data(), kFilePiece);
    if (read == 0) return HCRYPT_OK;
    result = read < 0 ? HCRYPT_ERR_DIGEST : hashUpdate(context, piece.data(), read);
  }
  return result;
}

}  // namespace

extern "C" {

int TL_HashDigestPacket(int id, const unsigned char* data, unsigned int length, unsigned char* digest,
                        int* digestLength) {
  // Lengths above INT_MAX cannot pass through the int length the library takes.
  if (length > unsigned(INT_MAX)) return 0;
  return digestResult(hashAlgData(id, data, int(length), digest, digestLength));
}

int HashDigestPacket(int id, const unsigned char* data, unsigned int length, unsigned char* digest,
                     int* digestLength) {
  return TL_HashDigestPacket(id, data, length, digest, digestLength);
}

int TL_DigestPacket(const unsigned char* data, unsigned int length, unsigned char digest[16]) {
  return TL_HashDigestPacket(HCRYPT_HASH_MD5, data, length, digest, nullptr);
}

int DigestPacket(const unsigned char* data, unsigned int length, unsigned char digest[16]) {
  return TL_DigestPacket(data, length, digest);
}

int DigestPacket_MD5(const unsigned char* data, unsigned int length, unsigned char digest[16]) {
  return TL_DigestPacket(data, length, digest);
}

int Rx_DigestPacket(const unsigned char* data, unsigned int length, unsigned char digest[16]) {
  return TL_DigestPacket(data, length, digest);
}

int TL_DigestFile(const char* path, unsigned char digest[16]) {
  pendrel::CTLFileObj file;
  if (path == nullptr || file.Open(path, kOpenForReading) < 0) return 0;
  HashContext* context = nullptr;
  int result = hashCreate(HCRYPT_HASH_MD5, &context);
  if (result == HCRYPT_OK) result = digestContent(&file, context);
  if (result == HCRYPT_OK) result = hashFinal(context, digest, nullptr);
  // The context is destroyed and the file closed before returning, whether or not the digest
  // succeeded.
  hashDestroy(context);
  file.Close();
  return digestResult(result);
}

}
