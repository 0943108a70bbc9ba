#pragma once
// A thread's stock of free blocks of the byte pool's size classes, so that most allocations and
// releases take no lock. A class's stock is refilled with a run of blocks, and handed back when
// full, under the allocator lock; blocks released by another thread than the one that made them
// simply join the releasing thread's stock.
//
// A few released system-heap blocks of each class up to 16 KiB (mem/LargeBlockClass.h) are kept
// the same way; they are no chunk memory and count in no statistics.
//
// A stock that fills up doubles its limit while the thread's stocks together stay within a byte
// budget, so a thread that frees and makes batches of one size keeps them at hand; a stock that
// fills up beyond the budget goes back whole and starts again from its first limit.
//
// A block in a stock is still framed as a released block (head guard, cleared size word), so a
// second release of it is refused as before; its caller bytes hold the link to the next block.
// Stocked blocks count as free bytes. Each thread's counters live in its cache; the registry
// (mem/PoolCacheRegistry.h) sums them. The cache of an exiting thread gives its blocks back and
// its counters to the registry; afterwards that thread goes through the lock.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "mem/LargeBlockClass.h"
#include "mem/PoolCounters.h"

namespace pendrel {

class SmallObjAllocator;

class PoolThreadCache {
 public:
  explicit PoolThreadCache(SmallObjAllocator& allocator);
  // Gives every stocked block back.
  ~PoolThreadCache();
  PoolThreadCache(const PoolThreadCache&) = delete;
  PoolThreadCache& operator=(const PoolThreadCache&) = delete;

  // The calling thread's cache of the byte pool's allocator, made on first use; null while the
  // thread's cache is being torn down or once it is gone.
  static PoolThreadCache* Current() {
    if (PoolThreadCache* cache = t_current) [[likely]]
      return cache;
    return MakeCurrent();
  }

  // The operations of the byte pool, counted as it counts them (no hook).
  // A framed block of n bytes, or null (exhausted, or outside the block format).
  void* Allocate(unsigned long n);
  // A new block with min(n, size of p) bytes of p; null for n = 0. p is not released.
  void* Reallocate(void* p, unsigned long n);
  // Takes a live block out of service (size check as SmallObjAllocator::Deallocate) and stocks or
  // frees it; false when p was not live.
  bool Release(void* p, unsigned long n);
  // Gives every stocked block back to the allocator.
  void GiveBackAll();

  PoolCounters& Counters() { return counters_; }
  // Bytes of the blocks in stock (any thread; a snapshot).
  std::size_t StockedBytes() const;

 private:
  struct Stock {
    unsigned char* head = nullptr;
    std::atomic<std::uint32_t> count{0};
    std::uint32_t limit = 0;
    std::uint32_t firstLimit = 0;
  };

  // Tears the thread's cache down when the thread exits.
  struct Owner;

  static PoolThreadCache* MakeCurrent();
  void* Take(unsigned long n);
  void* TakeLarge(unsigned long n);
  // Stocks a released system-heap block of its class, or frees it.
  void KeepLarge(unsigned char* block, std::size_t size);
  static void Push(Stock& stock, unsigned char* block);
  static unsigned char* Pop(Stock& stock);
  unsigned char* Refill(Stock& stock, std::size_t index);
  // Raises a full stock's limit when the budget allows; else gives the stock back.
  void Overflow(Stock& stock, std::size_t index);
  void GiveBack(Stock& stock, std::size_t index);

  SmallObjAllocator& allocator_;
  std::unique_ptr<Stock[]> stocks_;
  Stock largeStocks_[kLargeClassCount];
  // Bytes of the blocks the limits above the first limits allow (owner thread only).
  std::size_t raisedBytes_ = 0;
  PoolCounters counters_;

  // Initial-exec: the library is linked, not loaded later, and a general-dynamic access would
  // cost a call per operation.
  static thread_local PoolThreadCache* t_current __attribute__((tls_model("initial-exec")));
};

}  // namespace pendrel
