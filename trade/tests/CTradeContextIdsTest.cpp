/*
 * Checks parsing of comma-separated unsigned id lists into CTradeContextIds, and the Every set. A
 * parsed list contains exactly its numbers, ignores order and duplicates, and accepts leading
 * zeros and values up to 4294967295. A stray sign, space, separator, non-decimal digit or a value
 * past that maximum makes Parse return no value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "trade_client/CTradeContextIds.h"

TEST(CTradeContextIds, AListNamesItsNumbersAndNoOthers) {
  struct Case {
    const char* text;
    std::vector<unsigned int> named;
    std::vector<unsigned int> others;
  };
  const std::vector<Case> cases = {
      {"", {}, {0, 1, 7}},
      {"7", {7}, {0, 1, 8}},
      {"3,1,3", {1, 3}, {0, 2, 4}},
      {"007,12", {7, 12}, {0, 1}},
      {"0,4294967295", {0, std::numeric_limits<unsigned int>::max()}, {1, 4294967294u}},
  };
  for (const Case& c : cases) {
    const std::optional<CTradeContextIds> listed = CTradeContextIds::Parse(c.text);
    ASSERT_TRUE(listed.has_value()) << c.text;
    for (const unsigned int id : c.named) EXPECT_TRUE(listed->Contains(id)) << c.text << " " << id;
    for (const unsigned int id : c.others) EXPECT_FALSE(listed->Contains(id)) << c.text << " " << id;
  }
  EXPECT_EQ(CTradeContextIds::Parse("1,3"), CTradeContextIds::Parse("3,1")) << "the order does not matter";
}

TEST(CTradeContextIds, AMalformedListIsRefused) {
  for (const char* text : {",", "1,", ",1", "1,,2", " 1", "1 ", "+1", "-1", "1;2", "0x10", "1.5", "a",
                           "4294967296", "99999999999999999999999"})
    EXPECT_FALSE(CTradeContextIds::Parse(text).has_value()) << text;
}

TEST(CTradeContextIds, EveryNamesEveryId) {
  for (const unsigned int id : {0u, 1u, std::numeric_limits<unsigned int>::max()})
    EXPECT_TRUE(CTradeContextIds::Every().Contains(id)) << id;
  // An empty list parses to a set naming no id, so it must differ from Every, which names them
  // all.
  EXPECT_NE(CTradeContextIds::Every(), CTradeContextIds::Parse(""));
}
