#pragma once
// Starts a gang of threads that begin their bodies together, and joins them within a bound, so a
// hung thread fails the test instead of hanging it. The default limits grow in a sanitized build
// (WorkLimit).

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "support/SanitizerBuild.h"

namespace testsupport {

class ThreadStartBarrier {
 public:
  explicit ThreadStartBarrier(int threads);
  // Joins the threads that finished; detaches any still running (their state stays alive).
  ~ThreadStartBarrier();
  ThreadStartBarrier(const ThreadStartBarrier&) = delete;
  ThreadStartBarrier& operator=(const ThreadStartBarrier&) = delete;

  // Starts every thread; each waits until all have started, then runs body(index).
  void Run(std::function<void(int index)> body);
  // True when every thread finished within limit (they are then joined).
  bool JoinFor(std::chrono::milliseconds limit = WorkLimit(std::chrono::seconds(10)));

 private:
  struct State;
  int count_;
  std::shared_ptr<State> state_;
  std::vector<std::thread> threads_;
};

// Polls condition (yielding between checks) until it holds or limit passes; returns its last value.
// A wait on a fake peer's answer passes kReplyLimit.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = WorkLimit(std::chrono::seconds(10)));

}  // namespace testsupport
