#pragma once
// Holds a lock on a thread of its own until released, so a test can try the lock from outside.

#include <functional>
#include <memory>

namespace testsupport {

class ThreadStartBarrier;

class LockHolder {
 public:
  // Runs take() on the new thread and returns once it has; release() runs there on Release().
  LockHolder(std::function<void()> take, std::function<void()> release);
  ~LockHolder();  // releases when still held
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Lets the thread release the lock and joins it; false when it did not end in time.
  bool Release();

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::unique_ptr<ThreadStartBarrier> thread_;
};

}  // namespace testsupport
