#include "mem/CTLMemoryPool.h"

#include "mem/PoolCacheRegistry.h"
#include "mem/PoolThreadCache.h"
#include "mem/SmallObjAllocator.h"

namespace pendrel {

fastdelegate::FastDelegate3<int, void*, int, void> g_funcAllocateFunc;
unsigned int g_dwHookFlag = 0;

namespace {

SmallObjAllocator& PoolAllocator() { return SmallObjAllocator::Instance(8192, 1016, 4); }

void Hook(int event, void* block, unsigned long size) {
  if ((g_dwHookFlag & static_cast<unsigned int>(event)) != 0 && !g_funcAllocateFunc.empty())
    g_funcAllocateFunc(event, block, static_cast<int>(size));
}

void Count(PoolThreadCache* cache, PoolCounters::Field field, unsigned long amount) {
  if (cache != nullptr)
    cache->Counters().AddOwn(field, amount);
  else
    PoolCacheRegistry::Instance().Uncached().AddShared(field, amount);
}

}  // namespace

template <class T>
CTLMemoryPool<T>::CTLMemoryPool() : m_baseline(PoolCacheRegistry::Instance().Totals()) {}

template <class T>
CTLMemoryPool<T>::~CTLMemoryPool() = default;

// The path of a thread without a cache, and of every thread while a hook is set.
template <class T>
T* CTLMemoryPool<T>::Obtain(bool copy, void* p, unsigned long n) {
  PoolThreadCache* cache = PoolThreadCache::Current();
  Count(cache, &PoolCounters::allocations, 1);
  Count(cache, &PoolCounters::bytesRequested, n);
  SmallObjAllocator& allocator = PoolAllocator();
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  void* block = copy ? allocator.Reallocate(p, n) : allocator.Allocate(n, false);
  Hook(block != nullptr ? TL_HOOK_ALLOCATED : TL_HOOK_FAILED, block, n);
  return static_cast<T*>(block);
}

template <class T>
T* CTLMemoryPool<T>::reallocate(void* p, unsigned long n) {
  if (!HookSet())
    if (PoolThreadCache* cache = PoolThreadCache::Current())
      return static_cast<T*>(cache->Reallocate(p, n));
  return Obtain(true, p, n);
}

template <class T>
void CTLMemoryPool<T>::Dispose(PoolThreadCache* cache, void* p, unsigned long n) {
  Count(cache, &PoolCounters::releases, 1);
  SmallObjAllocator& allocator = PoolAllocator();
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  if (!allocator.IsBlock(p)) {
    Hook(TL_HOOK_REFUSED, p, 0);
    return;
  }
  const unsigned long released = allocator.Deallocate(p, n);
  Count(cache, &PoolCounters::bytesReleased, released);
  Hook(TL_HOOK_RELEASED, p, released);
}

template <class T>
unsigned long CTLMemoryPool<T>::GetMemorySize(void* p) {
  SmallObjAllocator& allocator = PoolAllocator();
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  return allocator.GetMemorySize(p);
}

template <class T>
unsigned long CTLMemoryPool<T>::SumAllocateMemory() {
  SmallObjAllocator& allocator = PoolAllocator();
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  return allocator.SumAllocateMemory();
}

// Blocks in the threads' stocks are free too.
template <class T>
unsigned long CTLMemoryPool<T>::EmptyAllocateMemory() {
  const std::size_t stocked = PoolCacheRegistry::Instance().StockedBytes();
  SmallObjAllocator& allocator = PoolAllocator();
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  return allocator.EmptyAllocateMemory() + stocked;
}

template <class T>
void CTLMemoryPool<T>::GetOperationInfo(unsigned long& allocations, unsigned long& releases,
                                        unsigned long& bytesRequested,
                                        unsigned long& bytesReleased) const {
  const PoolCounters::Counts totals = PoolCacheRegistry::Instance().Totals();
  allocations = totals.allocations - m_baseline.allocations;
  releases = totals.releases - m_baseline.releases;
  bytesRequested = totals.bytesRequested - m_baseline.bytesRequested;
  bytesReleased = totals.bytesReleased - m_baseline.bytesReleased;
}

template class CTLMemoryPool<char>;
template class CTLSingleton<CTLMemoryPool<char>, 0>;

}  // namespace pendrel
