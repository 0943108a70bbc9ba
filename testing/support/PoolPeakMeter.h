#pragma once
// The most pool memory held at once while it lives, counted from the pool hook's allocation and
// release events (bytes asked for). Install it while no other thread uses the pool; the previous
// hook and mask come back on destruction.

#include <atomic>

#include "mem/CTLMemoryPool.h"

namespace testsupport {

class PoolPeakMeter {
 public:
  PoolPeakMeter();
  ~PoolPeakMeter();
  PoolPeakMeter(const PoolPeakMeter&) = delete;
  PoolPeakMeter& operator=(const PoolPeakMeter&) = delete;

  // Bytes above what was held when the meter was made.
  long long Peak() const { return peak_.load(); }
  long long Held() const { return held_.load(); }

 private:
  void OnEvent(int event, void* block, int size);

  fastdelegate::FastDelegate3<int, void*, int, void> previousHook_;
  unsigned int previousMask_;
  std::atomic<long long> held_{0};
  std::atomic<long long> peak_{0};
};

}  // namespace testsupport
