#include "util/TLSysClock.h"

#include <time.h>

#include <atomic>

namespace pendrel {

namespace {

std::atomic<TLMillisecondSource> g_source{nullptr};

unsigned long long ReadClock(clockid_t clock, unsigned long long unitsPerSecond) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<unsigned long long>(now.tv_sec) * unitsPerSecond +
         static_cast<unsigned long long>(now.tv_nsec) / (1000000000ULL / unitsPerSecond);
}

}  // namespace

unsigned int TL_GetTickTime() {
  const TLMillisecondSource source = g_source.load();
  const unsigned long long ms = source != nullptr ? source() : ReadClock(CLOCK_MONOTONIC, 1000);
  return static_cast<unsigned int>(ms);
}

double TL_GetHighPerformanceCounter() {
  const TLMillisecondSource source = g_source.load();
  if (source != nullptr) return static_cast<double>(source()) * 1000.0;
  return static_cast<double>(ReadClock(CLOCK_REALTIME, 1000000));
}

TLMillisecondSource TL_SetMillisecondSource(TLMillisecondSource source) {
  return g_source.exchange(source);
}

int TL_SetSysTime(long) { return 1; }

}  // namespace pendrel
