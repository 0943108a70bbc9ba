#pragma once
// Installs a millisecond source behind TL_GetTickTime and TL_GetHighPerformanceCounter that moves
// only when told, for the length of a test; the real clocks come back when the object goes.
// One object at a time.

namespace testsupport {

class ManualTickClock {
 public:
  explicit ManualTickClock(unsigned long long startMs = 1000);
  ~ManualTickClock();
  ManualTickClock(const ManualTickClock&) = delete;
  ManualTickClock& operator=(const ManualTickClock&) = delete;

  void Advance(unsigned long long ms);
  void Set(unsigned long long ms);
};

}  // namespace testsupport
