/*
 * Installs itself as the pool hook on construction, appends each delivered event under its mutex,
 * and puts the saved hook and mask back on destruction; Records, Count and Clear read or empty the
 * list under that same mutex.
 */
#include "support/PoolHookRecorder.h"

namespace testsupport {

PoolHookRecorder::PoolHookRecorder(unsigned int mask)
    : previousHook_(pendrel::g_funcAllocateFunc), previousMask_(pendrel::g_dwHookFlag) {
  records_.reserve(1024);
  // The hook is bound before the mask is set, so the events the new mask enables reach this
  // recorder.
  pendrel::g_funcAllocateFunc.bind(this, &PoolHookRecorder::OnEvent);
  pendrel::g_dwHookFlag = mask;
}

PoolHookRecorder::~PoolHookRecorder() {
  pendrel::g_dwHookFlag = previousMask_;
  pendrel::g_funcAllocateFunc = previousHook_;
}

void PoolHookRecorder::OnEvent(int event, void* block, int size) {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.push_back(Record{event, block, size});
}

std::vector<PoolHookRecorder::Record> PoolHookRecorder::Records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

int PoolHookRecorder::Count(int event, const void* block) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int count = 0;
  for (const Record& record : records_)
    if (record.event == event && (block == nullptr || record.block == block)) ++count;
  return count;
}

void PoolHookRecorder::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
}

}  // namespace testsupport
