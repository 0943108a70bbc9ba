#include "support/ThreadStartBarrier.h"

#include <condition_variable>
#include <mutex>

namespace testsupport {

struct ThreadStartBarrier::State {
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;
  int finished = 0;
};

ThreadStartBarrier::ThreadStartBarrier(int threads)
    : count_(threads), state_(std::make_shared<State>()) {}

ThreadStartBarrier::~ThreadStartBarrier() {
  if (!JoinFor(std::chrono::milliseconds(0)))
    for (std::thread& thread : threads_)
      if (thread.joinable()) thread.detach();
}

void ThreadStartBarrier::Run(std::function<void(int index)> body) {
  for (int index = 0; index < count_; ++index) {
    threads_.emplace_back([state = state_, body, index, count = count_] {
      {
        std::unique_lock<std::mutex> lock(state->mutex);
        ++state->started;
        state->changed.notify_all();
        state->changed.wait(lock, [&] { return state->started == count; });
      }
      body(index);
      std::lock_guard<std::mutex> lock(state->mutex);
      ++state->finished;
      state->changed.notify_all();
    });
  }
}

bool ThreadStartBarrier::JoinFor(std::chrono::milliseconds limit) {
  {
    std::unique_lock<std::mutex> lock(state_->mutex);
    const int expected = static_cast<int>(threads_.size());
    if (!state_->changed.wait_for(lock, limit, [&] { return state_->finished == expected; }))
      return false;
  }
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
  return true;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::yield();
  }
  return true;
}

}  // namespace testsupport
