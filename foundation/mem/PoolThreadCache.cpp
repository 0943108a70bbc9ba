#include "mem/PoolThreadCache.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "mem/BlockFormat.h"
#include "mem/PoolCacheRegistry.h"
#include "mem/SmallObjAllocator.h"

namespace pendrel {
namespace {

// A class first stocks up to this many bytes of blocks (within the count bounds). Refills and
// give-backs move blocks in runs of at most kRun.
constexpr std::size_t kStockBytes = 32768;
constexpr std::size_t kFewestStocked = 16;
constexpr std::size_t kRun = 256;
// What the raised limits of a thread's stocks may add together: a batch of ten thousand blocks
// of the largest class stays in the stock (its limit doubles to 16,384 blocks of 1 KiB), so a
// thread that frees and makes such batches takes no lock for them.
constexpr std::size_t kRaisedBudget = 24u << 20;
constexpr std::uint32_t kMostStocked = 1u << 16;
// A class of system-heap blocks stocks up to this many bytes, and at least two blocks.
constexpr std::size_t kLargeStockBytes = 32768;

// Whether the thread has had its go at making a cache.
thread_local __attribute__((tls_model("initial-exec"))) bool t_tried = false;

}  // namespace

constinit thread_local PoolThreadCache* PoolThreadCache::t_current = nullptr;

struct PoolThreadCache::Owner {
  PoolThreadCache* cache = nullptr;
  ~Owner();
};

PoolThreadCache::Owner::~Owner() {
  t_current = nullptr;
  if (cache == nullptr) return;
  cache->GiveBackAll();
  PoolCacheRegistry::Instance().Retire(cache);
  delete cache;
}

PoolThreadCache* PoolThreadCache::MakeCurrent() {
  if (t_tried) return nullptr;
  // Until the cache is in place (and for good when it cannot be had) the thread takes the lock.
  t_tried = true;
  thread_local Owner owner;
  PoolThreadCache* cache = nullptr;
  try {
    cache = new PoolThreadCache(SmallObjAllocator::Instance(8192, 1016, 4));
  } catch (...) {
    return nullptr;
  }
  if (!PoolCacheRegistry::Instance().Enrol(cache)) {
    delete cache;
    return nullptr;
  }
  owner.cache = cache;
  t_current = cache;
  return cache;
}

PoolThreadCache::PoolThreadCache(SmallObjAllocator& allocator)
    : allocator_(allocator), stocks_(new Stock[allocator.ClassCount()]) {
  for (std::size_t i = 0; i < allocator.ClassCount(); ++i) {
    stocks_[i].firstLimit = static_cast<std::uint32_t>(
        std::clamp(kStockBytes / allocator.ClassBlockSize(i), kFewestStocked, kRun));
    stocks_[i].limit = stocks_[i].firstLimit;
  }
  for (std::size_t i = 0; i < kLargeClassCount; ++i)
    largeStocks_[i].limit = largeStocks_[i].firstLimit = static_cast<std::uint32_t>(
        std::max<std::size_t>(kLargeStockBytes / LargeClassBytes(i), 2));
}

PoolThreadCache::~PoolThreadCache() { GiveBackAll(); }

void* PoolThreadCache::Reallocate(void* p, unsigned long n) {
  counters_.AddOwn(&PoolCounters::allocations, 1);
  counters_.AddOwn(&PoolCounters::bytesRequested, n);
  if (n == 0) return nullptr;
  void* block = Take(n);
  if (block != nullptr) allocator_.CopyBlock(block, p, n);
  return block;
}

void PoolThreadCache::FreeLarge(unsigned char* block, std::size_t size) {
  allocator_.ReleaseUnframed({block, size, SmallObjAllocator::kNotPooled});
}

void PoolThreadCache::OverflowLarge(Stock& stock, std::size_t index) {
  if (!Raise(stock, LargeClassBytes(index))) GiveBackLarge(stock, index);
}

// The blocks after the first are stocked in the order the class gave them, so the thread hands
// them out in that order too.
unsigned char* PoolThreadCache::Refill(Stock& stock, std::size_t index) {
  unsigned char* blocks[kRun];
  std::size_t taken = 0;
  {
    std::lock_guard<std::mutex> lock(allocator_.GetMutex());
    taken = allocator_.TakeClassBlocks(index, blocks, std::min<std::size_t>(stock.limit / 2, kRun));
  }
  if (taken == 0) return nullptr;
  for (std::size_t i = taken - 1; i >= 1; --i) {
    Link(blocks[i], stock.head);
    stock.head = blocks[i];
  }
  stock.count.store(static_cast<std::uint32_t>(taken - 1), std::memory_order_relaxed);
  return blocks[0];
}

bool PoolThreadCache::Raise(Stock& stock, std::size_t blockBytes) {
  const std::size_t raise = std::size_t{stock.limit} * blockBytes;
  if (stock.limit >= kMostStocked || raisedBytes_ + raise > kRaisedBudget) return false;
  raisedBytes_ += raise;
  stock.limit *= 2;
  return true;
}

void PoolThreadCache::Overflow(Stock& stock, std::size_t index) {
  if (!Raise(stock, allocator_.ClassBlockSize(index))) GiveBack(stock, index);
}

void PoolThreadCache::LowerLimit(Stock& stock, std::size_t blockBytes) {
  raisedBytes_ -= std::size_t{stock.limit - stock.firstLimit} * blockBytes;
  stock.limit = stock.firstLimit;
}

void PoolThreadCache::GiveBack(Stock& stock, std::size_t index) {
  LowerLimit(stock, allocator_.ClassBlockSize(index));
  unsigned char* blocks[kRun];
  std::lock_guard<std::mutex> lock(allocator_.GetMutex());
  while (stock.head != nullptr) {
    std::size_t count = 0;
    for (; count < kRun && stock.head != nullptr; stock.head = NextOf(stock.head))
      blocks[count++] = stock.head;
    allocator_.ReturnClassBlocks(index, blocks, count);
  }
  stock.count.store(0, std::memory_order_relaxed);
}

void PoolThreadCache::GiveBackLarge(Stock& stock, std::size_t index) {
  LowerLimit(stock, LargeClassBytes(index));
  while (unsigned char* block = Pop(stock)) allocator_.ReleaseUnframed({block, 0, SmallObjAllocator::kNotPooled});
}

void PoolThreadCache::GiveBackAll() {
  for (std::size_t i = 0; i < allocator_.ClassCount(); ++i)
    if (stocks_[i].head != nullptr) GiveBack(stocks_[i], i);
  for (std::size_t i = 0; i < kLargeClassCount; ++i) GiveBackLarge(largeStocks_[i], i);
}

std::size_t PoolThreadCache::StockedBytes() const {
  std::size_t total = 0;
  for (std::size_t i = 0; i < allocator_.ClassCount(); ++i)
    total += stocks_[i].count.load(std::memory_order_relaxed) * allocator_.ClassBlockSize(i);
  return total;
}

}  // namespace pendrel
