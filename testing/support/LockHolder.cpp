/*
 * Keeps a lock taken on a thread of its own: the thread runs take, sets held in the shared State,
 * and waits for letGo before running release. The constructor blocks until held is set, so the
 * lock is taken once it returns.
 */
#include "support/LockHolder.h"

#include <condition_variable>
#include <mutex>

#include "support/ThreadStartBarrier.h"

namespace testsupport {

struct LockHolder::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool letGo = false;
};

LockHolder::LockHolder(std::function<void()> take, std::function<void()> release)
    : state_(std::make_shared<State>()), thread_(std::make_unique<ThreadStartBarrier>(1)) {
  // The lambda keeps its own copy of state_, so State lives as long as the thread.
  thread_->Run([state = state_, take, release](int) {
    take();
    std::unique_lock<std::mutex> lock(state->mutex);
    state->held = true;
    state->changed.notify_all();
    state->changed.wait(lock, [&] { return state->letGo; });
    // The mutex is dropped before release() runs.
    lock.unlock();
    release();
  });
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->changed.wait(lock, [&] { return state_->held; });
}

LockHolder::~LockHolder() { Release(); }

bool LockHolder::Release() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->letGo = true;
    state_->changed.notify_all();
  }
  return thread_->JoinFor();
}

}  // namespace testsupport
