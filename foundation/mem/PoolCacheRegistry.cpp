/*
 * Keeps the live thread caches in one mutex-guarded list and sums their counters with those of
 * exited and cacheless threads.
 */
#include "mem/PoolCacheRegistry.h"

#include <algorithm>
#include <new>

#include "mem/PoolThreadCache.h"

namespace pendrel {

PoolCacheRegistry& PoolCacheRegistry::Instance() {
  alignas(PoolCacheRegistry) static unsigned char storage[sizeof(PoolCacheRegistry)];
  // Built in static storage and never destroyed, so the registry stays usable for caches retired
  // at any time, process exit included.
  static PoolCacheRegistry* const instance = ::new (storage) PoolCacheRegistry;
  return *instance;
}

bool PoolCacheRegistry::Enrol(PoolThreadCache* cache) {
  std::lock_guard<std::mutex> lock(mutex_);
  try {
    caches_.push_back(cache);
  } catch (...) {
    return false;
  }
  return true;
}

void PoolCacheRegistry::Retire(PoolThreadCache* cache) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Adding the cache's counts before erasing it, both under the lock, lets Totals count a retiring
  // cache's operations exactly once.
  uncached_.AddShared(cache->Counters().Read());
  caches_.erase(std::remove(caches_.begin(), caches_.end(), cache), caches_.end());
}

PoolCounters::Counts PoolCacheRegistry::Totals() {
  std::lock_guard<std::mutex> lock(mutex_);
  PoolCounters::Counts totals = uncached_.Read();
  for (PoolThreadCache* cache : caches_) totals.Add(cache->Counters().Read());
  return totals;
}

std::size_t PoolCacheRegistry::StockedBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t total = 0;
  for (PoolThreadCache* cache : caches_) total += cache->StockedBytes();
  return total;
}

}  // namespace pendrel
