#include "debug/TLDebug.h"

#include <gtest/gtest.h>

#include <string>

using namespace pendrel;

TEST(TLDebug, TraceWritesToStandardOutput) {
  testing::internal::CaptureStdout();
  const int count = TLTrace("%s %d\n", "value", 42);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "value 42\n");
  EXPECT_EQ(count, 9);
}

TEST(TLDebug, AssertFailedLineTracesFileAndLine) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(TLAssertFailedLine("source.cpp", 17), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ASSERT @source.cpp:17\n");
}

using TLDebugDeathTest = testing::Test;

TEST(TLDebugDeathTest, DebugBreakStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(TLDebugBreak(), "TLDebugBreak.*FALSE");
}

TEST(TLDebugDeathTest, VerifyStopsInEveryBuildType) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int zero = 0;
  EXPECT_DEATH(TL_VERIFY(zero == 1), "zero == 1");
}
