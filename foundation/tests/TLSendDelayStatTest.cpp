#include "util/xml/TLSendDelayStat.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/SendDelayCounters.h"
#include "support/ThreadStartBarrier.h"
#include "util/xml/CTLSendBuffer.h"

using namespace pendrel;
using testsupport::SendDelayCounters;
using testsupport::ThreadStartBarrier;

namespace {

struct DelayCase {
  unsigned int delay;
  int bucket;
};

void ExpectBuckets(const SendDelayCounters& counters, const std::vector<DelayCase>& cases) {
  for (const auto& c : cases) {
    const long before = counters.Count(c.bucket);
    const long totalBefore = counters.Total();
    StatSendDelay(c.delay, 0);
    EXPECT_EQ(counters.Count(c.bucket), before + 1) << "delay " << c.delay;
    EXPECT_EQ(counters.Total(), totalBefore + 1) << "delay " << c.delay;
  }
}

}  // namespace

TEST(TLSendDelayStat, BucketsFollowTheFirstThresholdNotBelowTheDelay) {
  SendDelayCounters counters({10, 50});
  ExpectBuckets(counters, {{0, 1},
                           {5, 1},
                           {10, 1},
                           {11, 2},
                           {30, 2},
                           {50, 2},
                           {51, 3},
                           {80, 3},
                           {0xFFFFFFFFu, 3}});
  EXPECT_EQ(counters.Count(4), 0);
  EXPECT_EQ(counters.PushTotal(), 0) << "no push flag was given";
}

TEST(TLSendDelayStat, ScanEndsAtTheFirstThresholdThatIsNotPositive) {
  SendDelayCounters counters({10, 0, 50});
  EXPECT_EQ(TL_GetSendDelayThresholdCount(), 3);
  ExpectBuckets(counters, {{5, 1}, {10, 1}, {30, 2}, {80, 2}});
  EXPECT_EQ(counters.Count(3), 0);
  EXPECT_EQ(counters.Count(4), 0);
}

TEST(TLSendDelayStat, KeepsTheFirstFourteenThresholds) {
  std::vector<long> twenty;
  for (long ms = 1; ms <= 20; ++ms) twenty.push_back(ms * 10);
  SendDelayCounters counters;
  TL_SetSendDelayThresholds(twenty.data(), static_cast<int>(twenty.size()));
  EXPECT_EQ(TL_GetSendDelayThresholdCount(), TL_SEND_DELAY_MAX_THRESHOLDS);
  ExpectBuckets(counters, {{10, 1}, {140, 14}, {141, 15}, {200, 15}});
}

TEST(TLSendDelayStat, CountsNothingWithoutThresholds) {
  SendDelayCounters counters;
  EXPECT_EQ(TL_GetSendDelayThresholdCount(), 0);
  for (unsigned int delay : {0u, 5u, 100000u}) StatSendDelay(delay, TL_SENDBUF_PUSH);
  const long none[] = {10};
  TL_SetSendDelayThresholds(none, 0);
  StatSendDelay(5, 0);
  TL_SetSendDelayThresholds(nullptr, 3);
  StatSendDelay(5, 0);
  EXPECT_EQ(TL_GetSendDelayThresholdCount(), 0);
  EXPECT_EQ(counters.Total(), 0);
  EXPECT_EQ(counters.PushTotal(), 0);
}

TEST(TLSendDelayStat, PushesAlsoCountInTheSecondArray) {
  SendDelayCounters counters({10, 50});
  const struct {
    unsigned int flags;
    bool push;
  } cases[] = {{0, false},
               {TL_SENDBUF_STARTED | TL_SENDBUF_DEFER, false},
               {0x40000000u, false},
               {TL_SENDBUF_PUSH, true},
               {TL_SENDBUF_PUSH | TL_SENDBUF_STARTED, true}};
  for (const auto& c : cases) {
    const long all = counters.Count(2);
    const long push = counters.PushCount(2);
    StatSendDelay(30, c.flags);
    EXPECT_EQ(counters.Count(2), all + 1) << std::hex << c.flags;
    EXPECT_EQ(counters.PushCount(2), push + (c.push ? 1 : 0)) << std::hex << c.flags;
  }
  EXPECT_EQ(counters.PushTotal(), 2);
}

TEST(TLSendDelayStat, BucketsOutsideTheRangeReadZero) {
  SendDelayCounters counters({10});
  StatSendDelay(1, TL_SENDBUF_PUSH);
  for (int bucket : {-1, 0, TL_SEND_DELAY_MAX_BUCKET + 1, 1000}) {
    EXPECT_EQ(TL_GetSendDelayCount(bucket), 0) << bucket;
    EXPECT_EQ(TL_GetSendDelayPushCount(bucket), 0) << bucket;
  }
}

TEST(TLSendDelayStat, ConcurrentCountsAreNeverLost) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 20000;
  SendDelayCounters counters({10, 50});
  ThreadStartBarrier threads(kThreads);
  threads.Run([](int index) {
    for (int i = 0; i < kPerThread; ++i) {
      StatSendDelay(static_cast<unsigned int>(i % 100), index % 2 ? TL_SENDBUF_PUSH : 0);
    }
  });
  ASSERT_TRUE(threads.JoinFor());
  // Per thread: delays 0..10 (11 of 100) in bucket 1, 11..50 (40) in 2, 51..99 (49) in 3.
  const long rounds = kThreads * (kPerThread / 100);
  EXPECT_EQ(counters.Count(1), rounds * 11);
  EXPECT_EQ(counters.Count(2), rounds * 40);
  EXPECT_EQ(counters.Count(3), rounds * 49);
  EXPECT_EQ(counters.PushTotal(), counters.Total() / 2);
}
