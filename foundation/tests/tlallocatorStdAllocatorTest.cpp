/*
 * Checks that tlallocator can back vector, basic_string and map, and that TL_GetMemorySize reports
 * the size of a pooled block. It also checks that counts whose byte size wraps or reaches 2^31
 * throw std::bad_alloc. Any two instances compare equal and may free each other's blocks.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "mem/BlockFormat.h"
#include "mem/TLAllocator.h"

using namespace pendrel;

TEST(tlallocator, BacksStandardContainersWithPoolBlocks) {
  std::vector<int, tlallocator<int>> numbers;
  for (int i = 0; i < 100; ++i) numbers.push_back(i);
  EXPECT_GE(TL_GetMemorySize(numbers.data()), 100 * sizeof(int));
  EXPECT_EQ(numbers[99], 99);

  using PooledString = std::basic_string<char, std::char_traits<char>, tlallocator<char>>;
  PooledString text(200, 'x');
  // The block holds the 200 characters plus the terminating null, so it is 201 bytes.
  EXPECT_EQ(TL_GetMemorySize(text.data()), 201u);

  std::map<int, PooledString, std::less<int>, tlallocator<std::pair<const int, PooledString>>>
      tree;
  tree[3] = "three";
  tree[1] = "one";
  EXPECT_EQ(tree.begin()->second, "one");
}

TEST(tlallocator, RefusesSizesThatOverflowWithBadAlloc) {
  tlallocator<double> allocator;
  const std::size_t cases[] = {
      std::numeric_limits<std::size_t>::max(),             // the byte count wraps
      std::numeric_limits<std::size_t>::max() / 8 + 1,     // wraps to a small number
      (std::size_t{1} << 32) / 8 + 1,                      // above 32 bits
      (std::size_t{1} << 31) / 8,                          // 2^31 bytes: outside the format
  };
  for (std::size_t n : cases) EXPECT_THROW(allocator.allocate(n), std::bad_alloc) << n;
  // max_size is the largest count of doubles whose byte size stays below 2^31: 0x7FFFFFFF / 8 =
  // 268435455.
  EXPECT_EQ(allocator.max_size(), 0x7FFFFFFFu / 8);
  std::vector<double, tlallocator<double>> numbers;
  // reserve above max_size makes the vector throw length_error before the allocator is asked for
  // memory.
  EXPECT_THROW(numbers.reserve(std::size_t{1} << 40), std::length_error);
}

TEST(tlallocator, InstancesAreInterchangeable) {
  tlallocator<int> ints;
  tlallocator<char> chars(ints);
  EXPECT_TRUE(ints == chars);
  EXPECT_FALSE(ints != chars);
  int* p = ints.allocate(4);
  tlallocator<int>().deallocate(p, 4);
  // A freed block is expected to report size 0 only when the pool does not use malloc.
  if (!kPoolUsesMalloc) {
    EXPECT_EQ(TL_GetMemorySize(p), 0u);
  }
  using Rebound = tlallocator<int>::rebind<long>::other;
  EXPECT_TRUE((std::is_same_v<Rebound, tlallocator<long>>));
}
