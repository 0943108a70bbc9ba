#pragma once
// The live thread caches of the byte pool and the counters of threads that have exited, so that
// the pool's counters and free bytes can be summed. Process-wide, never torn down; its list lives
// on the system heap. Thread safety: any thread.

#include <cstddef>
#include <mutex>
#include <vector>

#include "mem/PoolCounters.h"

namespace pendrel {

class PoolThreadCache;

class PoolCacheRegistry {
 public:
  static PoolCacheRegistry& Instance();

  // False when the list cannot grow (the thread then goes without a cache).
  bool Enrol(PoolThreadCache* cache);
  // Moves the cache's counters to those of exited threads and forgets the cache.
  void Retire(PoolThreadCache* cache);

  // Counted by threads without a cache.
  PoolCounters& Uncached() { return uncached_; }
  // Every count so far: exited and cacheless threads and every live cache.
  PoolCounters::Counts Totals();
  std::size_t StockedBytes();

 private:
  PoolCacheRegistry() = default;

  std::mutex mutex_;
  std::vector<PoolThreadCache*> caches_;
  PoolCounters uncached_;
};

}  // namespace pendrel
