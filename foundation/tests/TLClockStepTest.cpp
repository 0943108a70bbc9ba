// Deadlines of timed waits must not follow the wall clock: the wall clock is moved
// (testsupport::SetWallClockStep) and a short wait must still end on time.

#include <gtest/gtest.h>

#include "support/ThreadStartBarrier.h"
#include "support/WallClockStep.h"
#include "thread/TLEvent.h"

TEST(TLWaitForSingleObject, TimeOutIgnoresAWallClockStep) {
  const long steps[] = {3600, -3600};
  for (long step : steps) {
    void* event = pendrel::TL_CreateEvent(0, 0, nullptr);
    unsigned int result = 0;
    testsupport::SetWallClockStep(step);
    testsupport::ThreadStartBarrier waiter(1);
    waiter.Run([&](int) { result = pendrel::TL_WaitForSingleObject(event, 20); });
    const bool ended = waiter.JoinFor(std::chrono::seconds(10));
    testsupport::SetWallClockStep(0);
    ASSERT_TRUE(ended) << step;
    EXPECT_EQ(result, 258u) << step;
    pendrel::TL_DestoryEvent(event);
  }
}
