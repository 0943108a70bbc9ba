#include "mem/BlockFormat.h"
#include "mem/PoolThreadCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "mem/CTLMemoryPool.h"
#include "mem/SmallObjAllocator.h"
#include "mem/TLAllocator.h"
#include "support/PoolHookRecorder.h"
#include "support/ProcessPoolTrim.h"

using namespace pendrel;
using testsupport::PoolHookRecorder;

namespace {

struct PoolCountDelta {
  unsigned long allocations, releases, requested, released;
};

PoolCountDelta ReadPoolCounts() {
  PoolCountDelta counts{};
  TL_GetOperationInfo(counts.allocations, counts.releases, counts.requested, counts.released);
  return counts;
}

bool PoolIsConsistent() {
  SmallObjAllocator& allocator = SmallObjAllocator::Instance(8192, 1016, 4);
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  return !allocator.IsCorrupt();
}

// Blocks made by one thread and released by another join the releasing thread's stock (fewer of
// a size than any stock holds): its next blocks of those sizes are the same memory, whole and
// distinct, and the pool stays consistent.
TEST(PoolThreadCache, BlocksReleasedByAnotherThreadAreReusedThere) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  const unsigned int sizes[] = {0, 20, 100, 500, 1004};
  std::vector<std::pair<unsigned char*, unsigned int>> made;
  std::thread maker([&] {
    for (int round = 0; round < 10; ++round)
      for (unsigned int size : sizes) {
        auto* p = static_cast<unsigned char*>(TL_Allocate(size));
        std::memset(p, 0x5A, size);
        made.emplace_back(p, size);
      }
  });
  maker.join();

  std::set<void*> reused;
  std::thread releaser([&] {
    std::set<void*> released;
    for (auto [p, size] : made) {
      EXPECT_EQ(TL_GetMemorySize(p), size);
      TL_Deallocate(p, size);
      EXPECT_EQ(TL_GetMemorySize(p), 0u) << "released at once";
      released.insert(p);
    }
    std::vector<std::pair<unsigned char*, unsigned int>> again;
    for (auto [p, size] : made) {
      auto* q = static_cast<unsigned char*>(TL_Allocate(size));
      std::memset(q, 0x33, size);
      if (released.count(q) != 0) reused.insert(q);
      again.emplace_back(q, size);
    }
    std::set<void*> distinct;
    for (auto [q, size] : again) {
      EXPECT_TRUE(distinct.insert(q).second);
      for (unsigned int k = 0; k < size; ++k) ASSERT_EQ(q[k], 0x33);
      TL_Deallocate(q, 0);
    }
  });
  releaser.join();
  EXPECT_EQ(reused.size(), made.size()) << "every block came back from the releasing thread";
  EXPECT_TRUE(PoolIsConsistent());
}

// An exiting thread's operations stay counted and its stock goes back to the size classes.
TEST(PoolThreadCache, ExitedThreadsStayCountedAndGiveTheirBlocksBack) {
  unsigned long heldBefore = 0, freeBefore = 0;
  TL_GetAllocatorInfo(heldBefore, freeBefore);
  const PoolCountDelta before = ReadPoolCounts();
  std::thread worker([] {
    std::vector<void*> blocks;
    for (int i = 0; i < 300; ++i) blocks.push_back(TL_Allocate(700));
    for (void* p : blocks) TL_Deallocate(p, 0);
  });
  worker.join();
  const PoolCountDelta after = ReadPoolCounts();
  EXPECT_EQ(after.allocations - before.allocations, 300u);
  EXPECT_EQ(after.releases - before.releases, 300u);
  EXPECT_EQ(after.requested - before.requested, 300u * 700u);
  EXPECT_EQ(after.released - before.released, 300u * 700u);
  unsigned long heldAfter = 0, freeAfter = 0;
  TL_GetAllocatorInfo(heldAfter, freeAfter);
  // Every chunk the worker made is wholly free again, so at most one of them is retained.
  EXPECT_EQ(heldAfter - heldBefore, freeAfter - freeBefore);
  EXPECT_LE(heldAfter - heldBefore, 11u * 720u) << "one chunk of the 720-byte class at most";
  EXPECT_TRUE(PoolIsConsistent());
}

TEST(PoolThreadCache, HookSeesTheOperationsOfEveryThread) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "reads a released block, which this build has handed back to the heap";
  void* stocked = TL_Allocate(64);
  PoolHookRecorder hook;
  void* made = nullptr;
  std::thread worker([&] {
    made = TL_Allocate(48);
    TL_Deallocate(made, 0);
    TL_Deallocate(stocked, 0);
    TL_Deallocate(stocked, 0);
  });
  worker.join();
  EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED, made), 1);
  EXPECT_EQ(hook.Count(TL_HOOK_RELEASED, made), 1);
  EXPECT_EQ(hook.Count(TL_HOOK_RELEASED, stocked), 1);
  EXPECT_EQ(hook.Count(TL_HOOK_REFUSED, stocked), 1);
}

std::size_t ClassStride(unsigned int size) {
  SmallObjAllocator& allocator = SmallObjAllocator::Instance(8192, 1016, 4);
  return allocator.ClassBlockSize(allocator.PooledClass(size));
}

// Makes count blocks of size, fills each, then releases them in a shuffled order, checking that
// none was changed meanwhile and that no two overlap.
void RunBatch(unsigned int size, std::size_t count, unsigned int seed) {
  std::vector<unsigned char*> blocks;
  for (std::size_t i = 0; i < count; ++i) {
    auto* p = static_cast<unsigned char*>(TL_Allocate(size));
    ASSERT_NE(p, nullptr);
    std::memset(p, static_cast<int>(i & 0xFF), size);
    blocks.push_back(p);
  }
  std::shuffle(blocks.begin(), blocks.end(), std::mt19937(seed));
  for (unsigned char* p : blocks) {
    const unsigned char mark = p[0];
    ASSERT_TRUE(std::all_of(p, p + size, [mark](unsigned char byte) { return byte == mark; })) << size;
    ASSERT_EQ(TL_GetMemorySize(p), size);
    TL_Deallocate(p, size);
  }
}

// Sizes from the smallest class to the largest, and per size a batch beyond the stocks' budget.
struct BatchCase {
  unsigned int size;
  std::size_t beyondBudget;
};
const BatchCase kBatchCases[] = {{16, 100000}, {32, 100000}, {256, 100000}, {512, 60000}, {1004, 40000}};

}  // namespace

// A thread that frees a batch of ten thousand blocks of any class keeps it in its stock, so the
// next batch takes no chunk memory; a batch beyond the stocks' budget mostly goes back to the
// size class. The pool stays consistent throughout.
TEST(PoolThreadCache, StocksGrowToKeepABatchWithinTheirBudget) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  for (const BatchCase& c : kBatchCases) {
    std::thread worker([&] {
      RunBatch(c.size, 10000, c.size);
      PoolThreadCache* cache = PoolThreadCache::Current();
      ASSERT_NE(cache, nullptr);
      EXPECT_GE(cache->StockedBytes(), 10000 * ClassStride(c.size)) << c.size;
      unsigned long heldBefore = 0, freeBefore = 0, heldAfter = 0, freeAfter = 0;
      TL_GetAllocatorInfo(heldBefore, freeBefore);
      RunBatch(c.size, 10000, c.size + 1);
      TL_GetAllocatorInfo(heldAfter, freeAfter);
      EXPECT_EQ(heldAfter, heldBefore) << c.size << ": the second batch came from the stock";

      RunBatch(c.size, c.beyondBudget, c.size + 2);
      EXPECT_LT(cache->StockedBytes(), c.beyondBudget * ClassStride(c.size) / 2) << c.size;
      EXPECT_TRUE(PoolIsConsistent()) << c.size;
    });
    worker.join();
  }
  EXPECT_TRUE(PoolIsConsistent());
  testsupport::TrimProcessPools();
}

// Eight threads at once make and free shuffled batches of every size, past their first limits and
// past the budget: every block is whole and distinct, every operation is counted, and what the
// threads stocked goes back when they exit.
TEST(PoolThreadCache, ConcurrentBatchesOfEverySizeKeepThePoolConsistent) {
  unsigned long heldBefore = 0, freeBefore = 0;
  TL_GetAllocatorInfo(heldBefore, freeBefore);
  const PoolCountDelta before = ReadPoolCounts();
  std::vector<std::thread> workers;
  for (unsigned int t = 0; t < 8; ++t)
    workers.emplace_back([t] {
      for (const BatchCase& c : kBatchCases) {
        RunBatch(c.size, 3000, t);
        RunBatch(c.size, 12000, t + 100);
      }
    });
  for (std::thread& worker : workers) worker.join();
  const PoolCountDelta after = ReadPoolCounts();
  std::size_t blocks = 0, bytes = 0;
  for (const BatchCase& c : kBatchCases) {
    blocks += 8 * 15000;
    bytes += 8 * 15000 * std::size_t{c.size};
  }
  EXPECT_EQ(after.allocations - before.allocations, blocks);
  EXPECT_EQ(after.releases - before.releases, blocks);
  EXPECT_EQ(after.requested - before.requested, bytes);
  EXPECT_EQ(after.released - before.released, bytes);
  unsigned long heldAfter = 0, freeAfter = 0;
  TL_GetAllocatorInfo(heldAfter, freeAfter);
  EXPECT_EQ(heldAfter - heldBefore, freeAfter - freeBefore) << "every block the threads made is free";
  EXPECT_TRUE(PoolIsConsistent());
  testsupport::TrimProcessPools();
}

// A batch of system-heap blocks that a thread frees stays in its stock within the budget, so its
// next batch of the same class is the same memory.
TEST(PoolThreadCache, ABatchOfReleasedLargeBlocksServesTheNextBatch) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  for (unsigned int size : {1100u, 2048u, 8192u, 16000u}) {
    std::thread worker([size] {
      auto batch = [size] {
        std::vector<void*> blocks;
        for (int i = 0; i < 1000; ++i) blocks.push_back(TL_Allocate(size));
        return blocks;
      };
      std::vector<void*> first = batch();
      std::vector<void*> freed = first;
      std::shuffle(freed.begin(), freed.end(), std::mt19937(size));
      for (void* p : freed) TL_Deallocate(p, size);
      std::vector<void*> second = batch();
      for (void* p : second) {
        std::memset(p, 0x4D, size);
        EXPECT_EQ(TL_GetMemorySize(p), size);
      }
      std::sort(first.begin(), first.end());
      std::sort(second.begin(), second.end());
      EXPECT_TRUE(first == second) << size;
      for (void* p : second) TL_Deallocate(p, size);
    });
    worker.join();
  }
  EXPECT_TRUE(PoolIsConsistent());
}

// A released system-heap block serves the thread's next block of its class, also one made under
// the lock while a hook was set, and a second release of it is still refused.
TEST(PoolThreadCache, ReleasedLargeBlocksServeTheirClassAgain) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  std::thread worker([] {
    void* made = nullptr;
    {
      PoolHookRecorder hook;
      made = TL_Allocate(1900);
      EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED, made), 1);
    }
    TL_Deallocate(made, 1900);
    // 1900 and 2030 bytes, each with the frame, share the class of 2048 bytes.
    auto* again = static_cast<unsigned char*>(TL_Allocate(2030));
    EXPECT_EQ(again, made);
    std::memset(again, 0x6B, 2030);
    EXPECT_EQ(TL_GetMemorySize(again), 2030u);
    TL_Deallocate(again, 0);
    PoolHookRecorder hook;
    TL_Deallocate(again, 0);
    EXPECT_EQ(hook.Count(TL_HOOK_REFUSED, again), 1) << "a stocked block is no live block";
  });
  worker.join();
  // Around the largest classed block, and beyond it: released and made again, whole.
  worker = std::thread([] {
    for (unsigned int size : {16371u, 16372u, 16373u, 16384u, 20000u})
      for (int round = 0; round < 2; ++round) {
        auto* p = static_cast<unsigned char*>(TL_Allocate(size));
        ASSERT_NE(p, nullptr);
        std::memset(p, 0x2C, size);
        EXPECT_EQ(TL_GetMemorySize(p), size);
        TL_Deallocate(p, size);
      }
  });
  worker.join();
  EXPECT_TRUE(PoolIsConsistent());
}
