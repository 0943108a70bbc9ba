// Deadlines of timed waits must not follow the wall clock: this file moves the wall clock as seen
// through clock_gettime (the process's own definition takes precedence over the C library's for
// libpendrel) and checks that a short wait still ends on time.

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "support/ThreadStartBarrier.h"
#include "thread/TLEvent.h"

namespace {

std::atomic<long> g_wallClockStep{0};  // seconds added to CLOCK_REALTIME

}  // namespace

extern "C" int clock_gettime(clockid_t clock, struct timespec* time) noexcept {
  const int result = static_cast<int>(syscall(SYS_clock_gettime, clock, time));
  if (result == 0 && clock == CLOCK_REALTIME) time->tv_sec += g_wallClockStep.load();
  return result;
}

TEST(TLWaitForSingleObject, TimeOutIgnoresAWallClockStep) {
  const long steps[] = {3600, -3600};
  for (long step : steps) {
    void* event = pendrel::TL_CreateEvent(0, 0, nullptr);
    unsigned int result = 0;
    g_wallClockStep = step;
    testsupport::ThreadStartBarrier waiter(1);
    waiter.Run([&](int) { result = pendrel::TL_WaitForSingleObject(event, 20); });
    const bool ended = waiter.JoinFor(std::chrono::seconds(10));
    g_wallClockStep = 0;
    ASSERT_TRUE(ended) << step;
    EXPECT_EQ(result, 258u) << step;
    pendrel::TL_DestoryEvent(event);
  }
}
