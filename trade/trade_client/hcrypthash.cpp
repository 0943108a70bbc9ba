/*
 * Implements the digest interface over a fixed table. Each entry carries the digest and block
 * lengths, the state size, and three type-erased steps that answer 1 on success. libraryDigest
 * adapts the library's Init, Update and Final functions; ownDigest adapts a class's init, update
 * and final members and its length constants. hashCreate puts the chosen state right after the
 * HashContext header in one allocation, and stepResult maps the steps' 1 to HCRYPT_OK and anything
 * else to HCRYPT_ERR_DIGEST. Calls go hashInit, hashUpdate any number of times, then hashFinal;
 * hashData and hashAlgData chain them.
 */
#include "trade_client/hcrypthash.h"

#include <openssl/crypto.h>
#include <openssl/md4.h>
#include <openssl/md5.h>
#include <openssl/ripemd.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <cstring>

#include "trade_client/HcryptProviders.h"
#include "trade_client/Mdc2.h"
#include "trade_client/Sha0.h"
#include "trade_client/hcrypt.h"

namespace {

// One digest of the table; each step answers 1 on success, as the library's do.
struct HashAlgorithm {
  int id;
  int digestLength;
  int blockLength;
  std::size_t stateSize;
  int (*init)(void* state);
  int (*update)(void* state, const void* data, std::size_t length);
  int (*final)(unsigned char* digest, void* state);
};

template <typename State, int (*Init)(State*), int (*Update)(State*, const void*, std::size_t),
          int (*Final)(unsigned char*, State*)>
constexpr HashAlgorithm libraryDigest(int id, int digestLength) {
  // Each library digest built here gets a 64-byte block length.
  return {id, digestLength, 64, sizeof(State),
          [](void* state) { return Init(static_cast<State*>(state)); },
          [](void* state, const void* data, std::size_t length) {
            return Update(static_cast<State*>(state), data, length);
          },
          [](unsigned char* digest, void* state) { return Final(digest, static_cast<State*>(state)); }};
}

template <typename Own>
constexpr HashAlgorithm ownDigest(int id) {
  // The class's methods return nothing, so each adapted step reports success.
  return {id, Own::kDigestLength, Own::kBlockLength, sizeof(Own),
          [](void* state) {
            static_cast<Own*>(state)->init();
            return 1;
          },
          [](void* state, const void* data, std::size_t length) {
            static_cast<Own*>(state)->update(static_cast<const unsigned char*>(data), length);
            return 1;
          },
          [](unsigned char* digest, void* state) {
            static_cast<Own*>(state)->final(digest);
            return 1;
          }};
}

int succeedWithNothing(void*) { return 1; }
int updateNothing(void*, const void*, std::size_t) { return 1; }
int finalNothing(unsigned char*, void*) { return 1; }
int failUnsupported(void*) { return 0; }
int updateUnsupported(void*, const void*, std::size_t) { return 0; }
int finalUnsupported(unsigned char*, void*) { return 0; }

// The null entry keeps no state and writes no digest bytes, and all its steps succeed. MD2 can
// still be created; its failure first shows on hashInit as HCRYPT_ERR_DIGEST.
const HashAlgorithm kHashAlgorithms[] = {
    {HCRYPT_HASH_NULL, 0, 0, 0, succeedWithNothing, updateNothing, finalNothing},
    // MD2 is gone from the cryptographic library; its steps fail.
    {HCRYPT_HASH_MD2, 16, 16, 0, failUnsupported, updateUnsupported, finalUnsupported},
    libraryDigest<MD4_CTX, MD4_Init, MD4_Update, MD4_Final>(HCRYPT_HASH_MD4, MD4_DIGEST_LENGTH),
    libraryDigest<MD5_CTX, MD5_Init, MD5_Update, MD5_Final>(HCRYPT_HASH_MD5, MD5_DIGEST_LENGTH),
    ownDigest<Sha0>(HCRYPT_HASH_SHA0),
    libraryDigest<SHA_CTX, SHA1_Init, SHA1_Update, SHA1_Final>(HCRYPT_HASH_SHA1, SHA_DIGEST_LENGTH),
    libraryDigest<RIPEMD160_CTX, RIPEMD160_Init, RIPEMD160_Update, RIPEMD160_Final>(
        HCRYPT_HASH_RIPEMD160, RIPEMD160_DIGEST_LENGTH),
    ownDigest<Mdc2>(HCRYPT_HASH_MDC2),
};

// A linear scan that returns the first match. An id not in the table gives null, which creation
// and the queries turn into HCRYPT_ERR_ALGORITHM.
const HashAlgorithm* findHash(int id) {
  for (const HashAlgorithm& algorithm : kHashAlgorithms)
    if (algorithm.id == id) return &algorithm;
  return nullptr;
}

int stepResult(int libraryResult) { return libraryResult == 1 ? HCRYPT_OK : HCRYPT_ERR_DIGEST; }

}  // namespace

// The state follows the header in the same allocation.
struct HashContext {
  const HashAlgorithm* algorithm;
  void* state;
};

extern "C" {

int hashCreate(int id, HashContext** context) {
  hcrypt::loadProviders();
  *context = nullptr;
  const HashAlgorithm* algorithm = findHash(id);
  if (algorithm == nullptr) return HCRYPT_ERR_ALGORITHM;
  const std::size_t size = sizeof(HashContext) + algorithm->stateSize;
  auto* created = static_cast<HashContext*>(std::calloc(1, size));
  if (created == nullptr) return HCRYPT_ERR_NO_MEMORY;
  created->algorithm = algorithm;
  // state points into the same allocation, so it needs no separate free, and hashDestroy wipes it
  // together with the header.
  created->state = created + 1;
  *context = created;
  return HCRYPT_OK;
}

void hashDestroy(HashContext* context) {
  if (context == nullptr) return;
  OPENSSL_cleanse(context, sizeof(HashContext) + context->algorithm->stateSize);
  std::free(context);
}

int hashCopy(HashContext* destination, const HashContext* source) {
  if (destination->algorithm != source->algorithm) return HCRYPT_ERR_ALGORITHM;
  // Both contexts must use the same table entry, so the state sizes match and the raw copy carries
  // a digest in progress across.
  std::memcpy(destination->state, source->state, source->algorithm->stateSize);
  return HCRYPT_OK;
}

int hashInit(HashContext* context) { return stepResult(context->algorithm->init(context->state)); }

int hashUpdate(HashContext* context, const void* data, int length) {
  // A negative length is refused before it could become a huge size_t.
  if (length < 0) return HCRYPT_ERR_DIGEST;
  return stepResult(context->algorithm->update(context->state, data, std::size_t(length)));
}

int hashFinal(HashContext* context, unsigned char* digest, int* length) {
  const int result = stepResult(context->algorithm->final(digest, context->state));
  // The length pointer may be null. On success it receives the table's digest length, for example
  // 20 for SHA-1.
  if (result == HCRYPT_OK && length != nullptr) *length = context->algorithm->digestLength;
  return result;
}

int hashData(HashContext* context, const void* data, int length, unsigned char* digest,
             int* digestLength) {
  // Restarts the context, so any unfinished digest on it is discarded.
  int result = hashInit(context);
  if (result == HCRYPT_OK) result = hashUpdate(context, data, length);
  if (result == HCRYPT_OK) result = hashFinal(context, digest, digestLength);
  return result;
}

int hashAlgData(int id, const void* data, int length, unsigned char* digest, int* digestLength) {
  HashContext* context = nullptr;
  int result = hashCreate(id, &context);
  if (result != HCRYPT_OK) return result;
  result = hashData(context, data, length, digest, digestLength);
  hashDestroy(context);
  return result;
}

int hashCtrl(const HashContext* context, int query, int unused, int* value) {
  // Answers from the table by the context's id, exactly as hashAlgCtrl does.
  return hashAlgCtrl(context->algorithm->id, query, unused, value);
}

int hashAlgCtrl(int id, int query, int, int* value) {
  const HashAlgorithm* algorithm = findHash(id);
  if (algorithm == nullptr) return HCRYPT_ERR_ALGORITHM;
  switch (query) {
    case HCRYPT_HASH_QUERY_ID: *value = algorithm->id; return HCRYPT_OK;
    case HCRYPT_HASH_QUERY_LENGTH: *value = algorithm->digestLength; return HCRYPT_OK;
    case HCRYPT_HASH_QUERY_BLOCK: *value = algorithm->blockLength; return HCRYPT_OK;
    default: return HCRYPT_ERR_UNSUPPORTED;
  }
}

}
