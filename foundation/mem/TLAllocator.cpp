/*
 * Thin wrappers over the process-wide CTLMemoryPool singleton. TL_Allocate and a non-zero
 * TL_Reallocate reach it through Instance, which creates it. Release and the queries use Peek, so
 * before the pool exists they do nothing or report 0.
 */
#include "mem/TLAllocator.h"

#include "debug/TLDebug.h"
#include "mem/CTLMemoryPool.h"

namespace pendrel {
namespace {

using Pool = CTLSingleton<CTLMemoryPool<char>, 0>;

// Requests above 10 MiB (10 × 1024 × 1024 bytes) are traced before they are served.
constexpr unsigned int kTracedSize = 10485760;

}  // namespace

void* TL_Allocate(unsigned int size) {
  if (size > kTracedSize) TLTrace("TRY TL_Allocate %d\n", static_cast<int>(size));
  return Pool::Instance()->allocate(size);
}

void* TL_Reallocate(void* p, unsigned int size) {
  if (size == 0) {
    TL_Deallocate(p, 0);
    return nullptr;
  }
  CTLMemoryPool<char>* pool = Pool::Instance();
  void* fresh = pool->reallocate(p, size);
  // The old block goes only after a new one exists, so a failed reallocation leaves p usable.
  if (fresh != nullptr && p != nullptr) pool->deallocate(p, 0);
  return fresh;
}

void TL_Deallocate(void* p, unsigned int size) {
  // Before the pool exists no block can be live, so there is nothing to release.
  if (CTLMemoryPool<char>* pool = Pool::Peek()) pool->deallocate(p, size);
}

unsigned int TL_GetMemorySize(void* p) {
  CTLMemoryPool<char>* pool = Pool::Peek();
  return pool != nullptr ? static_cast<unsigned int>(pool->GetMemorySize(p)) : 0;
}

void TL_GetOperationInfo(unsigned long& allocations, unsigned long& releases,
                         unsigned long& bytesRequested, unsigned long& bytesReleased) {
  if (CTLMemoryPool<char>* pool = Pool::Peek())
    pool->GetOperationInfo(allocations, releases, bytesRequested, bytesReleased);
}

void TL_GetAllocatorInfo(unsigned long& chunkBytes, unsigned long& freeBytes) {
  if (CTLMemoryPool<char>* pool = Pool::Peek()) {
    chunkBytes = pool->SumAllocateMemory();
    freeBytes = pool->EmptyAllocateMemory();
  }
}

}  // namespace pendrel
