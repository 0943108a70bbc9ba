#include "mem/BlockFormat.h"
#include "mem/LargeBlockClass.h"

#include <gtest/gtest.h>

using namespace pendrel;

// Every block size up to the largest classed one gets a class that holds it, wasting less than a
// quarter beyond the smallest class; the classes follow each other without gaps.
TEST(LargeBlockClass, ClassesHoldTheirBlocksWithLittleWaste) {
  if (kPoolUsesMalloc) GTEST_SKIP() << "about the chunks, size classes and stocks, which this build leaves out";
  std::size_t previous = 0;
  for (std::size_t bytes = 1; bytes <= kLargestClassedBlock; ++bytes) {
    const std::size_t index = LargeBlockClass(bytes);
    ASSERT_LT(index, kLargeClassCount) << bytes;
    ASSERT_GE(LargeClassBytes(index), bytes) << bytes;
    if (bytes > kSmallestLargeClassBytes) {
      ASSERT_LT(LargeClassBytes(index) * 4, bytes * 5) << bytes;
    }
    ASSERT_TRUE(index == previous || index == previous + 1) << bytes;
    previous = index;
  }
  EXPECT_EQ(LargeBlockClass(kLargestClassedBlock + 1), kNoLargeClass);
  EXPECT_EQ(LargeBlockBytes(kLargestClassedBlock + 1), kLargestClassedBlock + 1);
  EXPECT_EQ(LargeBlockBytes(1069), 1280u);
}
