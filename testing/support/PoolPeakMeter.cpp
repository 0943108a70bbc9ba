/*
 * Adds each allocation's requested size to a running total and subtracts each release's size,
 * raising the peak whenever the total after an allocation exceeds it.
 */
#include "support/PoolPeakMeter.h"

namespace testsupport {

PoolPeakMeter::PoolPeakMeter()
    : previousHook_(pendrel::g_funcAllocateFunc), previousMask_(pendrel::g_dwHookFlag) {
  pendrel::g_funcAllocateFunc.bind(this, &PoolPeakMeter::OnEvent);
  pendrel::g_dwHookFlag = pendrel::TL_HOOK_ALLOCATED | pendrel::TL_HOOK_RELEASED;
}

PoolPeakMeter::~PoolPeakMeter() {
  pendrel::g_dwHookFlag = previousMask_;
  pendrel::g_funcAllocateFunc = previousHook_;
}

// Runs under the pool's lock: one event at a time.
void PoolPeakMeter::OnEvent(int event, void*, int size) {
  if (event == pendrel::TL_HOOK_ALLOCATED) {
    // fetch_add returns the old total, so 100 bytes held plus a 50-byte allocation gives 150,
    // which becomes the peak if it is higher.
    const long long now = held_.fetch_add(size) + size;
    if (now > peak_.load()) peak_.store(now);
  } else if (event == pendrel::TL_HOOK_RELEASED) {
    held_.fetch_sub(size);
  }
}

}  // namespace testsupport
