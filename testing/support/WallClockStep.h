#pragma once
// Moves the wall clock as the process sees it through clock_gettime (the test program's own
// definition takes precedence over the C library's for libpendrel): CLOCK_REALTIME reads the
// real time plus the step. The monotonic clocks are left alone.

namespace testsupport {

// Seconds added to CLOCK_REALTIME from now on; 0 restores the real wall clock.
void SetWallClockStep(long seconds);

}  // namespace testsupport
