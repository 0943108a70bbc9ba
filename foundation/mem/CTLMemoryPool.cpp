#include "mem/CTLMemoryPool.h"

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

}  // namespace

template <class T>
CTLMemoryPool<T>::~CTLMemoryPool() = default;

// Written only under the allocator lock, read without it.
template <class T>
void CTLMemoryPool<T>::Count(std::atomic<unsigned long>& counter, unsigned long amount) {
  counter.store(counter.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
}

template <class T>
T* CTLMemoryPool<T>::Obtain(bool copy, void* p, unsigned long n) {
  SmallObjAllocator& allocator = PoolAllocator();
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  Count(m_allocations, 1);
  Count(m_bytesRequested, n);
  void* block = copy ? allocator.Reallocate(p, n) : allocator.Allocate(n, false);
  Hook(block != nullptr ? TL_HOOK_ALLOCATED : TL_HOOK_FAILED, block, n);
  return static_cast<T*>(block);
}

template <class T>
T* CTLMemoryPool<T>::allocate(unsigned long n, const void*) {
  return Obtain(false, nullptr, n);
}

template <class T>
T* CTLMemoryPool<T>::reallocate(void* p, unsigned long n) {
  return Obtain(true, p, n);
}

template <class T>
void CTLMemoryPool<T>::deallocate(void* p, unsigned long n) {
  SmallObjAllocator& allocator = PoolAllocator();
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  Count(m_releases, 1);
  if (!allocator.IsBlock(p)) {
    Hook(TL_HOOK_REFUSED, p, 0);
    return;
  }
  const unsigned long released = allocator.Deallocate(p, n);
  Count(m_bytesReleased, released);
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

template <class T>
unsigned long CTLMemoryPool<T>::EmptyAllocateMemory() {
  SmallObjAllocator& allocator = PoolAllocator();
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  return allocator.EmptyAllocateMemory();
}

template <class T>
void CTLMemoryPool<T>::GetOperationInfo(unsigned long& allocations, unsigned long& releases,
                                        unsigned long& bytesRequested,
                                        unsigned long& bytesReleased) const {
  allocations = m_allocations.load(std::memory_order_relaxed);
  releases = m_releases.load(std::memory_order_relaxed);
  bytesRequested = m_bytesRequested.load(std::memory_order_relaxed);
  bytesReleased = m_bytesReleased.load(std::memory_order_relaxed);
}

template class CTLMemoryPool<char>;
template class CTLSingleton<CTLMemoryPool<char>, 0>;

}  // namespace pendrel
