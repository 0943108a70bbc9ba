#pragma once
// Records the pool hook's events while it lives. Its records live on the system heap, as a hook
// running under the allocator lock requires. Install it while no other thread uses the pool; the
// previous hook and mask come back on destruction.

#include <mutex>
#include <vector>

#include "mem/CTLMemoryPool.h"

namespace testsupport {

class PoolHookRecorder {
 public:
  struct Record {
    int event;
    void* block;
    int size;
  };

  explicit PoolHookRecorder(unsigned int mask = 1 | 2 | 4 | 8);
  ~PoolHookRecorder();
  PoolHookRecorder(const PoolHookRecorder&) = delete;
  PoolHookRecorder& operator=(const PoolHookRecorder&) = delete;

  std::vector<Record> Records() const;
  // Events of that kind, for that block when block is given.
  int Count(int event, const void* block = nullptr) const;
  void Clear();

 private:
  void OnEvent(int event, void* block, int size);

  fastdelegate::FastDelegate3<int, void*, int, void> previousHook_;
  unsigned int previousMask_;
  mutable std::mutex mutex_;
  std::vector<Record> records_;
};

}  // namespace testsupport
