#include <gtest/gtest.h>

#include "util/TLRoundDouble.h"

using namespace pendrel;

TEST(RoundDouble, RoundsDecimalHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    double expected;
  } const cases[] = {{-2.675, 2, -2.68}, {2.675, 2, 2.68}, {1.5, 0, 2},  {-1.5, 0, -2},
                     {1.234, 1, 1.2},    {0.0, 3, 0.0},    {7.25, -1, 7}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(RoundDouble(c.value, c.decimals), c.expected) << c.value;
}
