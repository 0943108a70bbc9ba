#pragma once
// A thread's stock of free blocks of the byte pool's size classes, so that most allocations and
// releases take no lock. A class's stock is refilled with a run of blocks, and handed back when
// full, under the allocator lock; blocks released by another thread than the one that made them
// simply join the releasing thread's stock.
//
// Released system-heap blocks of each class up to 16 KiB (mem/LargeBlockClass.h) are kept the
// same way; they are no chunk memory and count in no statistics.
//
// A stock that fills up doubles its limit while the thread's stocks together stay within a byte
// budget, so a thread that frees and makes batches of one size keeps them at hand; a stock that
// fills up beyond the budget goes back whole (to its size class, or to the system heap) and starts
// again from its first limit.
//
// A block in a stock is still framed as a released block (head guard, cleared size word), so a
// second release of it is refused as before; its caller bytes hold the link to the next block.
// Stocked blocks count as free bytes. Each thread's counters live in its cache; the registry
// (mem/PoolCacheRegistry.h) sums them. The cache of an exiting thread gives its blocks back and
// its counters to the registry; afterwards that thread goes through the lock.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "mem/BlockFormat.h"
#include "mem/LargeBlockClass.h"
#include "mem/PoolCounters.h"
#include "mem/SmallObjAllocator.h"

namespace pendrel {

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
  // Frees a system-heap block of no class.
  void FreeLarge(unsigned char* block, std::size_t size);
  // Raises a full stock of system-heap blocks' limit when the budget allows; else frees it.
  void OverflowLarge(Stock& stock, std::size_t index);
  // A stocked block's caller bytes hold the next block of its stock.
  static unsigned char* NextOf(const unsigned char* block);
  static void Link(unsigned char* block, unsigned char* next);
  static void Push(Stock& stock, unsigned char* block);
  static unsigned char* Pop(Stock& stock);
  unsigned char* Refill(Stock& stock, std::size_t index);
  // Doubles a full stock's limit when the budget allows; false when it does not.
  bool Raise(Stock& stock, std::size_t blockBytes);
  // Back to the first limit, its raise returned to the budget.
  void LowerLimit(Stock& stock, std::size_t blockBytes);
  // Raises a full stock's limit when the budget allows; else gives the stock back.
  void Overflow(Stock& stock, std::size_t index);
  void GiveBack(Stock& stock, std::size_t index);
  // Frees a stock of system-heap blocks whole.
  void GiveBackLarge(Stock& stock, std::size_t index);

  SmallObjAllocator& allocator_;
  std::unique_ptr<Stock[]> stocks_;
  Stock largeStocks_[kLargeClassCount];
  // Bytes of the blocks the limits above the first limits allow (owner thread only).
  std::size_t raisedBytes_ = 0;
  PoolCounters counters_;

  // Initial-exec: the library is linked, not loaded later, and a general-dynamic access would
  // cost a call per operation.
  // Constant-initialised, so other files reach it without the thread-local wrapper call.
  static constinit thread_local PoolThreadCache* t_current __attribute__((tls_model("initial-exec")));
};

// The operations every allocation and release runs, inline so the pool's entry points need no
// further call.

inline unsigned char* PoolThreadCache::NextOf(const unsigned char* block) {
  unsigned char* next;
  std::memcpy(&next, block + kBlockHeadBytes, sizeof(next));
  return next;
}

inline void PoolThreadCache::Link(unsigned char* block, unsigned char* next) {
  std::memcpy(block + kBlockHeadBytes, &next, sizeof(next));
}

inline void PoolThreadCache::Push(Stock& stock, unsigned char* block) {
  Link(block, stock.head);
  stock.head = block;
  stock.count.store(stock.count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

inline unsigned char* PoolThreadCache::Pop(Stock& stock) {
  unsigned char* block = stock.head;
  if (block == nullptr) return nullptr;
  stock.head = NextOf(block);
  stock.count.store(stock.count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
  return block;
}

// The stocked system-heap blocks are served inline too: a call each way cost more than the rest
// of an allocate/release pair.
inline void* PoolThreadCache::TakeLarge(unsigned long n) {
  if (n <= kLargestClassedBlock - kBlockFrameBytes)
    if (unsigned char* block = Pop(largeStocks_[LargeBlockClass(n + kBlockFrameBytes)]))
      return FrameBlock(block, n, LargeSizeWord(n));
  return allocator_.Allocate(n, false);
}

inline void PoolThreadCache::KeepLarge(unsigned char* block, std::size_t size) {
  const std::size_t index = LargeBlockClass(size + kBlockFrameBytes);
  if (kPoolUsesMalloc || index == kNoLargeClass) {
    FreeLarge(block, size);
    return;
  }
  Stock& stock = largeStocks_[index];
  if (stock.count.load(std::memory_order_relaxed) >= stock.limit) [[unlikely]]
    OverflowLarge(stock, index);
  Push(stock, block);
}

inline void* PoolThreadCache::Take(unsigned long n) {
  const std::size_t index = allocator_.PooledClass(n);
  if (index == SmallObjAllocator::kNotPooled) return TakeLarge(n);
  Stock& stock = stocks_[index];
  unsigned char* block = Pop(stock);
  if (block == nullptr) [[unlikely]] {
    block = Refill(stock, index);
    if (block == nullptr) return nullptr;
  }
  return SmallObjAllocator::FrameClassBlock(block, index, n);
}

inline void* PoolThreadCache::Allocate(unsigned long n) {
  counters_.AddOwn(&PoolCounters::allocations, 1);
  counters_.AddOwn(&PoolCounters::bytesRequested, n);
  return Take(n);
}

inline bool PoolThreadCache::Release(void* p, unsigned long n) {
  counters_.AddOwn(&PoolCounters::releases, 1);
  const SmallObjAllocator::Unframed unframed = allocator_.Unframe(p, n);
  if (unframed.block == nullptr) return false;
  counters_.AddOwn(&PoolCounters::bytesReleased, unframed.size);
  if (unframed.index == SmallObjAllocator::kNotPooled) {
    KeepLarge(unframed.block, unframed.size);
    return true;
  }
  Stock& stock = stocks_[unframed.index];
  if (stock.count.load(std::memory_order_relaxed) >= stock.limit) [[unlikely]]
    Overflow(stock, unframed.index);
  Push(stock, unframed.block);
  return true;
}

}  // namespace pendrel
