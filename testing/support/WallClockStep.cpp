#include "support/WallClockStep.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<long> g_wallClockStep{0};

}  // namespace

extern "C" int clock_gettime(clockid_t clock, struct timespec* time) noexcept {
  const int result = static_cast<int>(syscall(SYS_clock_gettime, clock, time));
  if (result == 0 && clock == CLOCK_REALTIME) time->tv_sec += g_wallClockStep.load();
  return result;
}

namespace testsupport {

void SetWallClockStep(long seconds) { g_wallClockStep = seconds; }

}  // namespace testsupport
