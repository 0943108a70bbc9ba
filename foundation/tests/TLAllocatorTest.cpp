/*
 * Tests the process-wide TL_ functions, which allocate, reallocate and release blocks. Pooled
 * blocks come from the shared SmallObjAllocator instance with parameters 8192, 1016 and 4, and
 * larger ones from the system heap. Each block is framed: a head guard 0xFBFBFBFB eight bytes
 * before it, a size word four bytes before it, and a tail guard right after the requested bytes. A
 * release is refused unless that frame marks a live block. PoolHookRecorder captures the
 * allocated, released, refused and failed events for each operation. TL_GetOperationInfo supplies
 * cumulative counters, so tests compare the change from before to after.
 */
#include "mem/BlockFormat.h"
#include "mem/TLAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "mem/CTLMemoryPool.h"
#include "mem/SmallObjAllocator.h"
#include "support/PoolHookRecorder.h"
#include "support/SanitizerBuild.h"
#include "support/ThreadStartBarrier.h"

using namespace pendrel;
using testsupport::PoolHookRecorder;

namespace {
// The pool's guard check reads in front of a pointer it is handed; AddressSanitizer reports that
// read for a pointer that is not a live block of the pool.
bool PoolGuardReadsAreReported() { return testsupport::UnderAddressSanitizer(); }

// Copies the word out byte by byte, so an unaligned offset such as p + size can be read.
std::uint32_t WordAt(const void* p, int offset) {
  std::uint32_t word;
  std::memcpy(&word, static_cast<const unsigned char*>(p) + offset, sizeof(word));
  return word;
}

struct Counters {
  unsigned long allocations = 0, releases = 0, requested = 0, released = 0;
};

// Counts and byte totals are cumulative for the process, so callers take differences.
Counters ReadCounters() {
  Counters c;
  TL_GetOperationInfo(c.allocations, c.releases, c.requested, c.released);
  return c;
}

struct SizeCase {
  unsigned int size;
  std::uint32_t sizeWord;
};

}  // namespace

TEST(TLAllocator, FramesEveryBlockWithGuardsAndSizeWordAtAnAlignedAddress) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "this build leaves the tail guard out";
  // Pooled size words carry the top bit, the class index from bit 20 upward and the request in the
  // low bits. For example 0x80700014 is class 7 holding 20 bytes. Blocks from the system heap hold
  // just the size.
  const SizeCase cases[] = {
      {0, 0x80200000u},     // 12-byte block of class 2
      {1, 0x80300001u},     // 16 bytes, class 3
      {20, 0x80700014u},    // 32 bytes, class 7
      {21, 0x80800015u},    // 36 bytes, class 8
      {1004, 0x8FD003ECu},  // 1016 bytes, class 253, the largest pooled block
      {1005, 1005u},        // system heap: the bare size
      {70000, 70000u},
  };
  for (const SizeCase& c : cases) {
    void* p = TL_Allocate(c.size);
    ASSERT_NE(p, nullptr) << c.size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << c.size;
    EXPECT_EQ(WordAt(p, -8), 0xFBFBFBFBu) << c.size;
    EXPECT_EQ(WordAt(p, -4), c.sizeWord) << c.size;
    // The tail guard follows the requested bytes directly, not the end of the class's block.
    EXPECT_EQ(WordAt(p, static_cast<int>(c.size)), 0xFBFBFBFBu) << c.size;
    EXPECT_EQ(TL_GetMemorySize(p), c.size) << c.size;
    TL_Deallocate(p, 0);
  }
}

// A zero-byte request still gets a real block, and its release must not be taken for a null
// release.
TEST(TLAllocator, ReleasesAZeroByteBlockNormally) {
  void* p = TL_Allocate(0);
  ASSERT_NE(p, nullptr);
  PoolHookRecorder hook;
  TL_Deallocate(p, 0);
  EXPECT_EQ(hook.Count(TL_HOOK_RELEASED, p), 1);
  EXPECT_EQ(hook.Count(TL_HOOK_REFUSED), 0);
  // The block is free again: the next 0-byte request of the class may take it.
  if (!kPoolUsesMalloc) {
    // A released block's size reads as 0.
    EXPECT_EQ(TL_GetMemorySize(p), 0u);
  }
}

TEST(TLAllocator, RefusesWhatIsNotALiveBlock) {
  // The guard check reads in front of each pointer, so skip where AddressSanitizer would report
  // that read.
  if (PoolGuardReadsAreReported()) GTEST_SKIP() << "hands the pool what is not a live block";
  void* fromMalloc = std::malloc(64);
  std::memset(fromMalloc, 0, 64);
  unsigned char* live = static_cast<unsigned char*>(TL_Allocate(100));
  std::memset(live, 0, 100);
  void* freedTwice = TL_Allocate(40);
  TL_Deallocate(freedTwice, 0);
  const struct {
    const char* what;
    void* pointer;
  } cases[] = {
      {"null", nullptr},
      {"malloc", fromMalloc},
      {"middle of a block", live + 16},
      {"second release", freedTwice},
  };
  for (const auto& c : cases) {
    const Counters before = ReadCounters();
    PoolHookRecorder hook;
    // Each bad pointer still counts as one release call, adds no released bytes and raises exactly
    // one refused event.
    TL_Deallocate(c.pointer, 0);
    const Counters after = ReadCounters();
    EXPECT_EQ(after.releases - before.releases, 1u) << c.what;
    EXPECT_EQ(after.released - before.released, 0u) << c.what;
    EXPECT_EQ(hook.Count(TL_HOOK_REFUSED, c.pointer), 1) << c.what;
    EXPECT_EQ(hook.Count(TL_HOOK_RELEASED), 0) << c.what;
    EXPECT_EQ(TL_GetMemorySize(c.pointer), 0u) << c.what;
  }
  // The pointer 16 bytes into live was refused without disturbing the block itself.
  EXPECT_EQ(TL_GetMemorySize(live), 100u);
  TL_Deallocate(live, 0);
  std::free(fromMalloc);
}

// A released block's first byte takes the free-list index; index 251 (0xFB) restores the head
// guard, so only the cleared size word tells that the block is no longer live.
TEST(TLAllocator, RefusesASecondReleaseWhoseHeadGuardLooksIntact) {
  // Needs the free-list layout inside a chunk, which this build does not have.
  if (kPoolUsesMalloc) GTEST_SKIP() << "reads a released block, which this build has handed back to the heap";
  // Blocks until the last 255 came one after the other, 32 bytes apart: a whole chunk of the
  // test's own, whatever blocks earlier tests left free in the class.
  std::vector<unsigned char*> blocks;
  // Stops after 255 blocks in a row, each 32 bytes past the previous one. The 100000 cap ends the
  // loop if no such run appears.
  std::size_t run = 0;
  while (run < 255 && blocks.size() < 100000) {
    auto* block = static_cast<unsigned char*>(TL_Allocate(20));
    run = !blocks.empty() && block == blocks.back() + 32 ? run + 1 : 1;
    blocks.push_back(block);
  }
  ASSERT_EQ(run, 255u);
  const std::size_t first = blocks.size() - 255;
  // Releasing blocks 0..252 in order writes index 251 into block 252; 253 and 254 stay live.
  for (std::size_t k = 0; k <= 252; ++k) TL_Deallocate(blocks[first + k], 0);
  // Its head guard now reads as intact, so only its cleared size word shows it is free.
  unsigned char* lookalike = blocks[first + 252];
  ASSERT_EQ(WordAt(lookalike, -8), 0xFBFBFBFBu);

  PoolHookRecorder hook;
  TL_Deallocate(lookalike, 0);
  EXPECT_EQ(hook.Count(TL_HOOK_REFUSED, lookalike), 1);
  EXPECT_EQ(hook.Count(TL_HOOK_RELEASED), 0);

  // Releases everything except the 253 blocks already released, including the lookalike.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (i < first || i > first + 252) TL_Deallocate(blocks[i], 0);
  // Had the block entered the free list twice, two live blocks would now share an address.
  std::set<void*> live;
  // Every address handed back must be distinct.
  for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_TRUE(live.insert(TL_Allocate(20)).second);
  for (void* p : live) TL_Deallocate(p, 0);
  SmallObjAllocator& pool = SmallObjAllocator::Instance(8192, 1016, 4);
  // The instance is shared, so IsCorrupt runs with its mutex held.
  std::lock_guard<std::mutex> lock(pool.GetMutex());
  EXPECT_FALSE(pool.IsCorrupt());
}

TEST(TLAllocator, RefusesSizesOutsideTheBlockFormat) {
  PoolHookRecorder hook;
  // Sizes from 2^31 up fall outside the size word. They return null and raise a failed event.
  EXPECT_EQ(TL_Allocate(0x80000000u), nullptr);
  EXPECT_EQ(TL_Allocate(0xFFFFFFFFu), nullptr);
  EXPECT_EQ(hook.Count(TL_HOOK_FAILED), 2);
}

TEST(TLAllocator, ReallocateCopiesTheSmallerSize) {
  if (PoolGuardReadsAreReported()) GTEST_SKIP() << "hands the pool what is not a live block";
  const struct {
    unsigned int from, to;
  } cases[] = {{16, 8}, {8, 16}, {100, 2000}, {2000, 100}, {3000, 5000}};
  for (const auto& c : cases) {
    unsigned char* p = static_cast<unsigned char*>(TL_Allocate(c.from));
    for (unsigned int i = 0; i < c.from; ++i) p[i] = static_cast<unsigned char>(i * 7 + 1);
    unsigned char* q = static_cast<unsigned char*>(TL_Reallocate(p, c.to));
    ASSERT_NE(q, nullptr);
    // Reallocate always moves the block, even when shrinking, and releases the old one.
    EXPECT_NE(q, p);
    EXPECT_EQ(TL_GetMemorySize(q), c.to);
    EXPECT_EQ(TL_GetMemorySize(p), 0u) << "p was released";
    // Only the smaller of the two sizes is copied.
    const unsigned int copied = c.from < c.to ? c.from : c.to;
    for (unsigned int i = 0; i < copied; ++i)
      ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7 + 1)) << c.from << "->" << c.to;
    TL_Deallocate(q, 0);
  }
}

TEST(TLAllocator, ReallocateOfNullAllocatesAndOfZeroReleases) {
  PoolHookRecorder hook;
  void* p = TL_Reallocate(nullptr, 24);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(TL_GetMemorySize(p), 24u);
  // Reallocating null acts as a plain allocation and does not try to release null.
  EXPECT_EQ(hook.Count(TL_HOOK_REFUSED), 0) << "no release of null is attempted";
  EXPECT_EQ(TL_Reallocate(p, 0), nullptr);
  EXPECT_EQ(hook.Count(TL_HOOK_RELEASED, p), 1);
  if (!kPoolUsesMalloc) {
    EXPECT_EQ(TL_GetMemorySize(p), 0u);
  }
}

TEST(TLAllocator, FailedReallocateLeavesTheBlockUntouched) {
  char* p = static_cast<char*>(TL_Allocate(32));
  std::strcpy(p, "kept as it was");
  // The size cannot be framed, so nothing is allocated and the old block is neither copied nor
  // released.
  EXPECT_EQ(TL_Reallocate(p, 0x80000000u), nullptr);
  EXPECT_EQ(TL_GetMemorySize(p), 32u);
  EXPECT_STREQ(p, "kept as it was");
  TL_Deallocate(p, 0);
}

TEST(TLAllocator, HookSeesEveryOperation) {
  PoolHookRecorder hook;
  void* p = TL_Allocate(50);
  void* q = TL_Reallocate(p, 60);
  TL_Deallocate(q, 60);
  const std::vector<PoolHookRecorder::Record> records = hook.Records();
  // Reallocate allocates the new block before it releases the old one, so the second allocated
  // event comes ahead of the first released event.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].event, TL_HOOK_ALLOCATED);
  EXPECT_EQ(records[0].block, p);
  EXPECT_EQ(records[0].size, 50);
  EXPECT_EQ(records[1].event, TL_HOOK_ALLOCATED);
  EXPECT_EQ(records[1].block, q);
  EXPECT_EQ(records[1].size, 60);
  EXPECT_EQ(records[2].event, TL_HOOK_RELEASED);
  EXPECT_EQ(records[2].block, p);
  EXPECT_EQ(records[2].size, 50);
  EXPECT_EQ(records[3].event, TL_HOOK_RELEASED);
  EXPECT_EQ(records[3].size, 60);
}

TEST(TLAllocator, HookMaskSelectsEvents) {
  // Only released events pass the mask, so the refused release of null below is filtered out.
  PoolHookRecorder hook(TL_HOOK_RELEASED);
  void* p = TL_Allocate(8);
  TL_Deallocate(p, 0);
  TL_Deallocate(nullptr, 0);
  const std::vector<PoolHookRecorder::Record> records = hook.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].event, TL_HOOK_RELEASED);
}

// Other tests of this process may hold chunks of the class, so only the change is compared:
// whatever chunk the run added is retained whole and wholly free.
TEST(TLAllocator, RetainsOneWhollyFreeChunkPerClass) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  // Blocks until the class makes a new chunk: then its only free blocks are the 254 left in it,
  // whatever blocks earlier tests left free.
  unsigned long heldBefore = 0, freeBefore = 0;
  TL_GetAllocatorInfo(heldBefore, freeBefore);
  std::vector<void*> fillers;
  // Allocates until the held total changes, which means the class made a new chunk. The 100000 cap
  // ends the loop if it never does.
  for (unsigned long held = heldBefore; held == heldBefore && fillers.size() < 100000;) {
    fillers.push_back(TL_Allocate(20));
    unsigned long unused = 0;
    TL_GetAllocatorInfo(held, unused);
  }
  // The baseline now includes the new chunk, with its 254 free blocks.
  TL_GetAllocatorInfo(heldBefore, freeBefore);
  std::vector<void*> blocks;
  for (int i = 0; i < 256; ++i) blocks.push_back(TL_Allocate(20));
  unsigned long heldFull = 0, freeFull = 0;
  TL_GetAllocatorInfo(heldFull, freeFull);
  // The 254 free blocks cannot take 256 requests, so at least one more 8160-byte chunk is added.
  EXPECT_GE(heldFull - heldBefore, 8160u) << "256 blocks of 32 bytes need a second chunk";
  for (void* p : blocks) TL_Deallocate(p, 0);
  unsigned long heldAfter = 0, freeAfter = 0;
  TL_GetAllocatorInfo(heldAfter, freeAfter);
  // Everything the run added must now be free.
  EXPECT_EQ(heldAfter - heldBefore, freeAfter - freeBefore);
  // Either the added chunk was released or it was kept whole as the class's one free chunk.
  EXPECT_TRUE(heldAfter - heldBefore == 0 || heldAfter - heldBefore == 8160u)
      << heldAfter - heldBefore;
  for (void* p : fillers) TL_Deallocate(p, 0);
}

TEST(TLAllocator, StressKeepsThePoolConsistentAndCountersBalanced) {
  // Eight threads make 100000 operations each and hold up to 64 blocks at a time. Sizes up to 1400
  // mix pooled blocks with heap blocks above 1004 bytes.
  constexpr int kThreads = 8;
  constexpr int kOperations = 100000;
  const Counters before = ReadCounters();
  std::atomic<int> damaged{0};
  testsupport::ThreadStartBarrier gang(kThreads);
  gang.Run([&](int index) {
    std::mt19937 random(static_cast<unsigned int>(index) * 7919u + 1u);
    std::uniform_int_distribution<unsigned int> sizes(0, 1400);
    std::vector<std::pair<unsigned char*, unsigned int>> held;
    for (int i = 0; i < kOperations; ++i) {
      if (held.size() < 64 && (held.empty() || random() % 2 == 0)) {
        const unsigned int size = sizes(random);
        unsigned char* p = static_cast<unsigned char*>(TL_Allocate(size));
        // Each thread fills its blocks with its own byte, index + 1, so a block written by another
        // thread shows up on release.
        std::memset(p, index + 1, size);
        held.emplace_back(p, size);
      } else {
        const std::size_t pick = random() % held.size();
        auto [p, size] = held[pick];
        for (unsigned int k = 0; k < size; ++k)
          if (p[k] != index + 1) ++damaged;
        // Releases with either 0 or the exact size, so both paths are used.
        TL_Deallocate(p, random() % 2 == 0 ? 0 : size);
        held[pick] = held.back();
        held.pop_back();
      }
    }
    // Releases the blocks still held, so every allocation is matched by a release.
    for (auto [p, size] : held) TL_Deallocate(p, size);
  });
  ASSERT_TRUE(gang.JoinFor(std::chrono::seconds(60)));
  EXPECT_EQ(damaged.load(), 0);
  SmallObjAllocator& pool = SmallObjAllocator::Instance(8192, 1016, 4);
  {
    std::lock_guard<std::mutex> lock(pool.GetMutex());
    EXPECT_FALSE(pool.IsCorrupt());
  }
  const Counters after = ReadCounters();
  // Every block allocated during the run was released, so both the counts and the byte totals
  // balance.
  EXPECT_EQ(after.allocations - before.allocations, after.releases - before.releases);
  EXPECT_EQ(after.requested - before.requested, after.released - before.released);
}

TEST(TLAllocator, TracesHugeRequests) {
  testing::internal::CaptureStdout();
  // One byte over 10 MiB, a size this test expects to be traced to standard output.
  void* p = TL_Allocate(10485761);
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(output, "TRY TL_Allocate 10485761\n");
  ASSERT_NE(p, nullptr);
  TL_Deallocate(p, 0);
}
