#pragma once
// Replaces the retry sleep of LockMutex, CCriticalSection::Lock(ms) and TL_WaitThread while it
// lives: each sleep is recorded (in ms) and returns at once, so a test counts attempts instead
// of timing them. One recorder at a time; the previous sleep comes back on destruction.

#include <vector>

#include "thread/TLThread.h"

namespace testsupport {

class RetrySleepRecorder {
 public:
  RetrySleepRecorder();
  ~RetrySleepRecorder();
  RetrySleepRecorder(const RetrySleepRecorder&) = delete;
  RetrySleepRecorder& operator=(const RetrySleepRecorder&) = delete;

  // The sleeps asked for since construction (or the last Clear), in order.
  std::vector<unsigned int> Sleeps() const;
  // Their running sum after each sleep: the time the caller believes has passed.
  std::vector<unsigned int> Elapsed() const;
  void Clear();

 private:
  pendrel::TLSleepFunction previous_;
};

}  // namespace testsupport
