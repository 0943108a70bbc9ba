/*
 * Tests SmallObjAllocator, which serves small requests from chunks of one size class each and
 * sends larger ones to the system heap. In the instance with parameters 8192, 1016 and 4, a
 * 20-byte request lands in a class with a 32-byte stride, and 255 such blocks make an 8160-byte
 * chunk. The tests check chunk counts with SumAllocateMemory, EmptyAllocateMemory and the
 * ShowFixAllocate table. They also check that one wholly free chunk per class is kept until
 * TrimExcessMemory, and check the size word in front of each block. Most tests skip in a build
 * where kPoolUsesMalloc is set, since that build has no chunks.
 */
#include "mem/BlockFormat.h"
#include "mem/SmallObjAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "mem/SmallObjectBase.h"
#include "support/ProcessPoolTrim.h"

using namespace pendrel;

namespace {

// Each test makes its own instance, so chunk counts are exact.
std::string ChunkLine(SmallObjAllocator& allocator, int index) {
  testing::internal::CaptureStdout();
  allocator.ShowFixAllocate();
  const std::string table = testing::internal::GetCapturedStdout();
  // Class index i covers the sizes 4i to 4(i+1), so index 7 finds the row starting "28~32".
  const std::string prefix = std::to_string(4 * index) + "~" + std::to_string(4 * (index + 1));
  // The leading newline and trailing space anchor the match to the start of a row and to the whole
  // range text.
  const std::size_t at = table.find("\n" + prefix + " ");
  // An empty string means the table had no row for the class.
  if (at == std::string::npos) return {};
  return table.substr(at + 1, table.find('\n', at + 1) - at - 1);
}

}  // namespace

TEST(SmallObjAllocator, TwoHundredFiftySixBlocksOfTwentyBytesNeedTwoChunks) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  SmallObjAllocator allocator(8192, 1016, 4);
  std::vector<void*> blocks;
  // 255 blocks of 20 bytes exactly fill one chunk.
  for (int i = 0; i < 255; ++i) blocks.push_back(allocator.Allocate(20, false));
  EXPECT_EQ(allocator.SumAllocateMemory(), 8160u);  // 255 blocks of 32 bytes
  EXPECT_EQ(allocator.EmptyAllocateMemory(), 0u);
  // The 256th block has no room left, so a second chunk is made.
  blocks.push_back(allocator.Allocate(20, false));
  EXPECT_EQ(allocator.SumAllocateMemory(), 2 * 8160u);
  EXPECT_EQ(ChunkLine(allocator, 7), "28~32 size=2");

  // Deallocate returns the size it released, which must match the request.
  for (void* p : blocks) EXPECT_EQ(allocator.Deallocate(p, 20), 20u);
  EXPECT_EQ(allocator.SumAllocateMemory(), 8160u) << "one wholly free chunk is retained";
  EXPECT_EQ(allocator.EmptyAllocateMemory(), 8160u);
  EXPECT_EQ(ChunkLine(allocator, 7), "28~32 size=1");
  EXPECT_FALSE(allocator.IsCorrupt());

  // Returns true only when it released something. The retained chunk is the last memory held, so a
  // second call finds nothing.
  EXPECT_TRUE(allocator.TrimExcessMemory());
  EXPECT_EQ(allocator.SumAllocateMemory(), 0u);
  EXPECT_FALSE(allocator.TrimExcessMemory()) << "nothing left to trim";
}

TEST(SmallObjAllocator, BlocksOfManyChunksReleasedInAnyOrderFindTheirChunks) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  SmallObjAllocator allocator(8192, 1016, 4);
  std::mt19937 engine(58);
  for (int round = 0; round < 3; ++round) {
    std::vector<void*> blocks;
    // 3060 blocks fill twelve chunks. Shuffling scatters the releases across all of them.
    for (int i = 0; i < 255 * 12; ++i) blocks.push_back(allocator.Allocate(20, false));
    std::shuffle(blocks.begin(), blocks.end(), engine);
    // Half out, half of them back in, then the rest out: chunks empty, move and fill again.
    for (std::size_t i = 0; i < blocks.size() / 2; ++i) EXPECT_EQ(allocator.Deallocate(blocks[i], 20), 20u);
    for (std::size_t i = 0; i < blocks.size() / 4; ++i) blocks[i] = allocator.Allocate(20, false);
    for (std::size_t i = 0; i < blocks.size() / 4; ++i) EXPECT_EQ(allocator.Deallocate(blocks[i], 20), 20u);
    for (std::size_t i = blocks.size() / 2; i < blocks.size(); ++i)
      EXPECT_EQ(allocator.Deallocate(blocks[i], 20), 20u);
    EXPECT_FALSE(allocator.IsCorrupt());
    // Every round ends with a single retained chunk, however the releases were ordered.
    EXPECT_EQ(allocator.SumAllocateMemory(), 8160u) << "one wholly free chunk is retained";
  }
}

TEST(SmallObjAllocator, AReleasedChunksMemoryServesTheClassesNextChunk) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  // Empties the process-wide stock so the released chunk below can be kept there instead of going
  // back to the heap.
  testsupport::TrimProcessPools();  // room under the process-wide limit of kept memory
  SmallObjAllocator allocator(8192, 1016, 4);
  auto batch = [&] {
    std::vector<void*> blocks;
    for (int i = 0; i < 256; ++i) blocks.push_back(allocator.Allocate(20, false));
    return blocks;
  };
  // 256 blocks need two chunks. Freeing them all releases one chunk and keeps the other.
  std::vector<void*> first = batch();
  for (void* p : first) allocator.Deallocate(p, 20);
  // Memory the heap would hand back for a chunk of the same size, were it free there.
  void* bystander = DefaultAllocator(8168, false);
  std::vector<void*> second = batch();
  EXPECT_EQ(allocator.SumAllocateMemory(), 2 * 8160u);
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  // The two sorted address lists are equal only if both second-round chunks are the kept one and
  // the one taken back from the stock.
  EXPECT_TRUE(first == second) << "the second chunk lies in the memory of the released one";
  for (void* p : second) EXPECT_EQ(allocator.Deallocate(p, 20), 20u);
  EXPECT_EQ(allocator.SumAllocateMemory(), 8160u);
  EXPECT_FALSE(allocator.IsCorrupt());
  DefaultDeallocator(bystander);
}

TEST(SmallObjAllocator, BlocksPerChunkFollowTheBlockSize) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  // Block strides are the class size rounded up to 16 bytes (alignment padding).
  const struct {
    std::size_t request;
    std::size_t chunkBytes;  // blocks per chunk x block stride
  } cases[] = {
      {0, 255 * 16},    // class of 12 bytes; small classes are capped at 255 blocks
      {24, 170 * 48},   // class of 36 bytes: 8192 / 48
      {500, 16 * 512},  // 8192 / 512
      {1004, 8 * 1024}, // class of 1016 bytes; raised to the minimum of 8
  };
  for (const auto& c : cases) {
    SmallObjAllocator allocator(8192, 1016, 4);
    void* p = allocator.Allocate(c.request, false);
    EXPECT_EQ(allocator.SumAllocateMemory(), c.chunkBytes) << c.request;
    // Released without a size, so the class is read from the block's size word.
    allocator.Deallocate(p);
  }
}

TEST(SmallObjAllocator, HolderParametersHaveOneClassOfThirtySixBytes) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  // With maximum object and alignment size both 36, a single 36-byte class exists, and its stride
  // of 48 fits 85 blocks in 4096 bytes.
  SmallObjAllocator allocator(4096, 36, 36);
  void* pooled = allocator.Allocate(24, false);
  EXPECT_EQ(allocator.SumAllocateMemory(), 85u * 48u) << "36-byte blocks padded to 48";
  void* large = allocator.Allocate(25, false);
  EXPECT_EQ(allocator.SumAllocateMemory(), 85u * 48u) << "25 bytes go to the system heap";
  EXPECT_EQ(allocator.GetMemorySize(large), 25u);
  std::uint32_t sizeWord;
  // The size word sits in the four bytes just before the block.
  std::memcpy(&sizeWord, static_cast<unsigned char*>(pooled) - 4, 4);
  // The low bits hold the request, 0x18 = 24, and the top bit marks a pooled block.
  EXPECT_EQ(sizeWord, 0x80000018u);
  EXPECT_EQ(allocator.Deallocate(pooled, 24), 24u);
  // A size of 0 tells Deallocate to take the size from the block. The return value is the 25
  // recorded for this heap block.
  EXPECT_EQ(allocator.Deallocate(large, 0), 25u);
}

// Also runs when kPoolUsesMalloc is set, since alignment must hold in both builds and for the
// heap-sized requests up to 1100 and 40.
TEST(SmallObjAllocator, EverySizeClassHandsOutAlignedBlocks) {
  const struct {
    std::size_t pageSize, maxObjectSize, alignSize, largestRequest;
  } instances[] = {{8192, 1016, 4, 1100}, {4096, 36, 36, 40}};
  for (const auto& instance : instances) {
    SmallObjAllocator allocator(instance.pageSize, instance.maxObjectSize, instance.alignSize);
    std::vector<void*> blocks;
    // Three blocks a size, so the second and third sit one stride further into the chunk.
    for (std::size_t size = 0; size <= instance.largestRequest; ++size) {
      for (int k = 0; k < 3; ++k) {
        void* p = allocator.Allocate(size, false);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u)
            << "size " << size << " of instance " << instance.maxObjectSize;
        blocks.push_back(p);
      }
    }
    for (void* p : blocks) allocator.Deallocate(p);
    EXPECT_FALSE(allocator.IsCorrupt());
    // Once every block is back, all memory still held must be free.
    EXPECT_EQ(allocator.EmptyAllocateMemory(), allocator.SumAllocateMemory());
  }
}

TEST(SmallObjAllocator, OneArgumentReleaseFindsTheClassInTheSizeWord) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  SmallObjAllocator allocator(8192, 1016, 4);
  void* small = allocator.Allocate(17, false);
  void* large = allocator.Allocate(4000, false);
  EXPECT_EQ(allocator.Deallocate(small), 17u);
  EXPECT_EQ(allocator.Deallocate(large), 4000u);
  // The first release cleared the block's size word, so the repeat returns 0 and frees nothing.
  EXPECT_EQ(allocator.Deallocate(small), 0u) << "a second release is refused";
  EXPECT_EQ(allocator.EmptyAllocateMemory(), allocator.SumAllocateMemory());
}

TEST(SmallObjAllocator, ReallocateKeepsTheOldBlock) {
  SmallObjAllocator allocator(8192, 1016, 4);
  char* p = static_cast<char*>(allocator.Allocate(10, false));
  std::memcpy(p, "0123456789", 10);
  // Returns a new block holding the first four bytes. The old block stays allocated with its 10
  // bytes, which the next line checks.
  char* q = static_cast<char*>(allocator.Reallocate(p, 4));
  EXPECT_EQ(std::string(q, 4), "0123");
  EXPECT_EQ(allocator.GetMemorySize(p), 10u);
  // A size of 0 returns null here, and p is still released separately below.
  EXPECT_EQ(allocator.Reallocate(p, 0), nullptr);
  allocator.Deallocate(p);
  allocator.Deallocate(q);
}

TEST(SmallObjAllocator, ThrowsOnlyWhenAskedTo) {
  SmallObjAllocator allocator(8192, 1016, 4);
  // 2^31 does not fit the size word, so the request fails. It returns null unless the second
  // argument asks for an exception.
  EXPECT_EQ(allocator.Allocate(std::size_t{1} << 31, false), nullptr);
  EXPECT_THROW(allocator.Allocate(std::size_t{1} << 31, true), std::bad_alloc);
}

TEST(SmallObjAllocator, ChunkPointersSurviveGrowingAndTrimming) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  SmallObjAllocator allocator(8192, 1016, 4);
  // Sixteen chunks of the 1016-byte class (8 blocks each) grow the chunk array 8 -> 16.
  std::vector<void*> blocks;
  // 128 blocks of 1000 bytes fill sixteen chunks of eight.
  for (int i = 0; i < 8 * 16; ++i) blocks.push_back(allocator.Allocate(1000, false));
  // Even indices are released, leaving every chunk half free.
  for (std::size_t i = 0; i < blocks.size(); i += 2) allocator.Deallocate(blocks[i]);
  // Free two whole chunks: one is released, one retained; then the array shrinks.
  for (std::size_t i = 1; i < 16; i += 2) allocator.Deallocate(blocks[i]);
  EXPECT_TRUE(allocator.TrimExcessMemory());
  EXPECT_FALSE(allocator.IsCorrupt());
  // New blocks go into the holes and a regrown chunk array, and IsCorrupt checks the chunk
  // pointers after the moves.
  for (int i = 0; i < 40; ++i) blocks.push_back(allocator.Allocate(1000, false));
  EXPECT_FALSE(allocator.IsCorrupt());
  // Releases the remaining odd blocks of the first 128, then the 40 new ones.
  for (std::size_t i = 17; i < 128; i += 2) allocator.Deallocate(blocks[i]);
  for (std::size_t i = 128; i < blocks.size(); ++i) allocator.Deallocate(blocks[i]);
  EXPECT_FALSE(allocator.IsCorrupt());
  EXPECT_EQ(allocator.EmptyAllocateMemory(), allocator.SumAllocateMemory());
}

using SmallObjAllocatorDeathTest = testing::Test;

TEST(SmallObjAllocatorDeathTest, StopsOnAReleaseWithTheWrongSize) {
  // The threadsafe style re-executes the test binary for the child, which avoids forking a process
  // that already has threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SmallObjAllocator allocator(8192, 1016, 4);
  void* p = allocator.Allocate(20, false);
  // A release whose size differs from the recorded 20 stops on an assertion whose message contains
  // "s == numBytes".
  EXPECT_DEATH(allocator.Deallocate(p, 21), "s == numBytes");
  allocator.Deallocate(p, 20);
}

TEST(SmallObjAllocatorDeathTest, IsCorruptNamesAFreeListLoop) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SmallObjAllocator allocator(8192, 1016, 4);
  unsigned char* a = static_cast<unsigned char*>(allocator.Allocate(20, false));
  unsigned char* b = static_cast<unsigned char*>(allocator.Allocate(20, false));
  // Releasing b and then a leaves a at the head of the free list.
  allocator.Deallocate(b);
  allocator.Deallocate(a);
  // a heads the free list; point it at itself.
  a[-8] = 0;
  EXPECT_DEATH(allocator.IsCorrupt(), "free-list index met twice");
}

namespace {

// SmallObjectBase routes new and delete through the allocator instance with the same three
// parameters. The virtual destructor adds a vtable pointer to sizeof.
struct Pooled : SmallObjectBase<8192, 1016, 4> {
  virtual ~Pooled() = default;
  char bytes[40];
};

struct Holder : SmallObjectBase<4096, 36, 36> {
  long value = 7;
};

}  // namespace

TEST(SmallObjectBase, ObjectsLiveInTheirAllocatorInstance) {
  Pooled* pooled = new Pooled;
  // The recorded size is sizeof(Pooled), the bytes operator new asked for.
  EXPECT_EQ(SmallObjAllocator::Instance(8192, 1016, 4).GetMemorySize(pooled), sizeof(Pooled));
  delete pooled;

  Holder* holder = new Holder;
  EXPECT_EQ(SmallObjAllocator::Instance(4096, 36, 36).GetMemorySize(holder), sizeof(Holder));
  // Any instance reads the size word in front of the block, so it reports the size even for a
  // block it did not hand out.
  EXPECT_EQ(SmallObjAllocator::Instance(8192, 1016, 4).GetMemorySize(holder), sizeof(Holder))
      << "the block format is shared";
  EXPECT_EQ(holder->value, 7);
  delete holder;
}
