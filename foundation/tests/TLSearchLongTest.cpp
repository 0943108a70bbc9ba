#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "util/TLSearchLong.h"

using namespace pendrel;

TEST(BinarySearchLong, FindsTheFirstKeyNotBelowTheOneSought) {
  int keys[] = {1, 3, 3, 7};
  // Records of 6 bytes, the key in the first 4.
  std::vector<char> records(4 * 6, 'x');
  for (int i = 0; i < 4; ++i) std::memcpy(records.data() + i * 6, &keys[i], sizeof(int));
  struct Case {
    int high;
    int key;
    int result;
    int position;
  } const cases[] = {{3, 3, 1, 1}, {3, 4, 0, 3}, {3, 9, 0, 4},
                     {3, 0, 0, 0}, {3, 7, 1, 3}, {-1, 3, -1, 0}};
  for (const Case& c : cases) {
    int position = -99;
    EXPECT_EQ(BinarySearchLong(0, c.high, keys, c.key, position), c.result) << c.key;
    EXPECT_EQ(position, c.position) << c.key;
    position = -99;
    EXPECT_EQ(BinarySearchLong(0, c.high, records.data(), 6, c.key, position), c.result) << c.key;
    EXPECT_EQ(position, c.position) << c.key;
  }
}

TEST(SequenSearchLong, SearchesFromThePositionAndLeavesItOnAMiss) {
  int values[] = {4, 8, 4, 2};
  int position = 1;
  EXPECT_EQ(SequenSearchLong(position, 3, values, 4), 1);
  EXPECT_EQ(position, 2);
  position = 3;
  EXPECT_EQ(SequenSearchLong(position, 3, values, 8), 0);
  EXPECT_EQ(position, 3);
}
