#include "mem/BlockFormat.h"
#include "mem/PoolThreadCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "mem/CTLMemoryPool.h"
#include "mem/SmallObjAllocator.h"
#include "mem/TLAllocator.h"
#include "support/PoolHookRecorder.h"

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

}  // namespace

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

// A thread that frees a batch of small blocks keeps it in its stock, so the next batch takes no
// chunk memory; a batch beyond the stocks' byte budget mostly goes back to the size class.
TEST(PoolThreadCache, StocksGrowToKeepABatchWithinTheirBudget) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  auto batch = [](std::size_t count) {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(TL_Allocate(32));
    for (void* p : blocks) TL_Deallocate(p, 32);
  };
  std::thread worker([&] {
    constexpr std::size_t kStride = 48;  // 32 bytes and the frame, aligned
    batch(10000);
    PoolThreadCache* cache = PoolThreadCache::Current();
    ASSERT_NE(cache, nullptr);
    EXPECT_GE(cache->StockedBytes(), 10000 * kStride);
    unsigned long heldBefore = 0, freeBefore = 0, heldAfter = 0, freeAfter = 0;
    TL_GetAllocatorInfo(heldBefore, freeBefore);
    batch(10000);
    TL_GetAllocatorInfo(heldAfter, freeAfter);
    EXPECT_EQ(heldAfter, heldBefore) << "the second batch came from the stock";

    batch(60000);
    EXPECT_LT(cache->StockedBytes(), 60000 * kStride / 2);
    EXPECT_TRUE(PoolIsConsistent());
  });
  worker.join();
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
