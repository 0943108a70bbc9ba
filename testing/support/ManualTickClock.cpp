#include "support/ManualTickClock.h"

#include <atomic>

#include "util/TLSysClock.h"

namespace testsupport {

namespace {

std::atomic<unsigned long long> g_nowMs{0};

unsigned long long ReadNow() { return g_nowMs.load(); }

}  // namespace

ManualTickClock::ManualTickClock(unsigned long long startMs) {
  g_nowMs = startMs;
  pendrel::TL_SetMillisecondSource(&ReadNow);
}

ManualTickClock::~ManualTickClock() { pendrel::TL_SetMillisecondSource(nullptr); }

void ManualTickClock::Advance(unsigned long long ms) { g_nowMs += ms; }

void ManualTickClock::Set(unsigned long long ms) { g_nowMs = ms; }

}  // namespace testsupport
