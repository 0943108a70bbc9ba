/*
 * Gives ASN.1 code a memory pool plus a list of outside objects that must be freed alongside it.
 * Pieces from asn1Alloc are never freed one at a time. asn1DestroyContext first runs each kept
 * release function (newest first), then wipes every pool block, then frees the pool.
 */
#include "trade_client/asn1context.h"

#include <openssl/crypto.h>

#include <cstdlib>
#include <cstring>

#include "config/osmempool.h"
#include "trade_client/hcrypt.h"

struct Asn1Kept {
  void* object;
  void (*release)(void*);
  Asn1Kept* next;
};

struct Asn1Context {
  osMemPool* pool;
  Asn1Kept* kept;  // newest first
};

namespace {

void wipeBlocks(osMemBlock* block) {
  for (; block != nullptr; block = block->next)
    OPENSSL_cleanse(block->start, std::size_t(block->end - block->start));
}

}  // namespace

extern "C" {

int asn1CreateContext(Asn1Context** context) {
  *context = static_cast<Asn1Context*>(std::calloc(1, sizeof(Asn1Context)));
  if (*context == nullptr) return HCRYPT_ERR_NO_MEMORY;
  if (osCreateMemPool(&(*context)->pool) != 0) {
    std::free(*context);
    *context = nullptr;
    return HCRYPT_ERR_NO_MEMORY;
  }
  return HCRYPT_OK;
}

void asn1DestroyContext(Asn1Context* context) {
  if (context == nullptr) return;
  // This loop must run before the pool is destroyed, because the list nodes themselves live in the
  // pool.
  for (Asn1Kept* kept = context->kept; kept != nullptr; kept = kept->next) kept->release(kept->object);
  wipeBlocks(context->pool->current);
  wipeBlocks(context->pool->freeBlocks);
  osDestroyMemPool(context->pool);
  std::free(context);
}

void* asn1Alloc(Asn1Context* context, int length) {
  if (length < 0) return nullptr;
  // A piece of 0 bytes would share its address with the next one.
  return osMemAlloc(context->pool, length == 0 ? 1 : length);
}

unsigned char* asn1CopyBytes(Asn1Context* context, const void* data, int length) {
  auto* copy = static_cast<unsigned char*>(asn1Alloc(context, length));
  if (copy != nullptr && length > 0) std::memcpy(copy, data, std::size_t(length));
  return copy;
}

int asn1Keep(Asn1Context* context, void* object, void (*release)(void*)) {
  if (object == nullptr) return HCRYPT_OK;
  auto* kept = static_cast<Asn1Kept*>(asn1Alloc(context, int(sizeof(Asn1Kept))));
  if (kept == nullptr) {
    // On failure the object is already released, so the caller must not use or release it again.
    release(object);
    return HCRYPT_ERR_NO_MEMORY;
  }
  *kept = Asn1Kept{object, release, context->kept};
  context->kept = kept;
  return HCRYPT_OK;
}

}
