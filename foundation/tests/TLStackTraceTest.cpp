#include <gtest/gtest.h>

#include <cstring>

#include "debug/TLStackTrace.h"

namespace {

TEST(TLStackTrace, CapturesNothingAndLeavesTheBufferAlone) {
  unsigned long words[40];
  std::memset(words, 0xA5, sizeof(words));
  unsigned long before[40];
  std::memcpy(before, words, sizeof(words));
  EXPECT_EQ(pendrel::TL_StackTrace(words, 40, 3, 20), 0);
  EXPECT_EQ(std::memcmp(words, before, sizeof(words)), 0);
  EXPECT_EQ(pendrel::TL_StackTrace(nullptr, 0, 0, 0), 0);
}

TEST(TLGetPCAddrInfo, ResolvesNothingAndWritesNothing) {
  char text[16] = "untouched";
  EXPECT_EQ(pendrel::TL_GetPCAddrInfo(0x401000, 0, text, sizeof(text)), 0);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(pendrel::TL_GetPCAddrInfo(0, 0, nullptr, 0), 0);
}

}  // namespace
