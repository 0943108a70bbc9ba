#pragma once
// The byte pool behind TL_Allocate: counts operations and bytes, and passes every allocation and
// release to the hook. One instance per process, inside libpendrel (reached through the TL_*
// functions of mem/TLAllocator.h); the object itself lives in the small-object allocator.
//
// Allocations and releases go through the calling thread's cache of free blocks
// (mem/PoolThreadCache.h) and take the (8192, 1016, 4) allocator's lock only to refill or empty
// it. While a hook is set they all run under that lock instead, and the hook is called while it
// is held: a hook must not allocate from the pool. The counters are kept per thread and summed
// without the lock.

#include "mem/PoolCounters.h"
#include "mem/PoolThreadCache.h"
#include "mem/SmallObjectBase.h"
#include "util/CTLSingleton.h"
#include "util/FastDelegate.h"

namespace pendrel {

// Hook events.
constexpr int TL_HOOK_ALLOCATED = 1;  // block, size asked for
constexpr int TL_HOOK_FAILED = 2;     // null, size asked for
constexpr int TL_HOOK_RELEASED = 4;   // block, recorded size released
constexpr int TL_HOOK_REFUSED = 8;    // the pointer given, 0

// The hook (event, block, size) and the mask of the events it receives; empty and 0 by default.
// Set them while no other thread uses the pool.
extern fastdelegate::FastDelegate3<int, void*, int, void> g_funcAllocateFunc;
extern unsigned int g_dwHookFlag;

template <class T>
class CTLMemoryPool : public SmallObjectBase<8192, 1016, 4> {
 public:
  CTLMemoryPool();
  virtual ~CTLMemoryPool();

  // A block of n bytes or null; hook event 1 or 2.
  T* allocate(unsigned long n, const void* hint = nullptr);
  // A new block with min(n, size of p) bytes of p (null for n = 0); p is not released.
  // Hook event 1 or 2.
  T* reallocate(void* p, unsigned long n);
  // Releases p when it is a live block (event 4), else refuses it (event 8). n is 0 or its size.
  void deallocate(void* p, unsigned long n);

  unsigned long GetMemorySize(void* p);
  unsigned long SumAllocateMemory();
  unsigned long EmptyAllocateMemory();
  void GetOperationInfo(unsigned long& allocations, unsigned long& releases,
                        unsigned long& bytesRequested, unsigned long& bytesReleased) const;

 private:
  static bool HookSet() { return g_dwHookFlag != 0 && !g_funcAllocateFunc.empty(); }
  // Allocate, or Reallocate when copy is set, under the lock with counting and hook.
  T* Obtain(bool copy, void* p, unsigned long n);
  // Deallocate under the lock with counting and hook.
  void Dispose(PoolThreadCache* cache, void* p, unsigned long n);

  // The process's counts when this pool was made: its counters start from zero.
  PoolCounters::Counts m_baseline;
};

// The common paths inline: the calling thread's cache serves unless a hook is set.
template <class T>
inline T* CTLMemoryPool<T>::allocate(unsigned long n, const void*) {
  if (!HookSet())
    if (PoolThreadCache* cache = PoolThreadCache::Current()) return static_cast<T*>(cache->Allocate(n));
  return Obtain(false, nullptr, n);
}

template <class T>
inline void CTLMemoryPool<T>::deallocate(void* p, unsigned long n) {
  PoolThreadCache* cache = PoolThreadCache::Current();
  if (cache != nullptr && !HookSet())
    cache->Release(p, n);
  else
    Dispose(cache, p, n);
}

extern template class CTLMemoryPool<char>;
extern template class CTLSingleton<CTLMemoryPool<char>, 0>;

}  // namespace pendrel
