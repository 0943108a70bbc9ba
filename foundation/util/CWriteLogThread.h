#pragma once
// The log writer: checks every log channel (rollover, buffered lines) on its first pass and then
// every tenth pass of one second. Stop wakes it at once, joins it and runs one last check.

#include <condition_variable>
#include <mutex>

#include "thread/CTL_Thread.h"

namespace pendrel {

class CWriteLogThread : public CTL_Thread {
 public:
  CWriteLogThread() = default;
  ~CWriteLogThread() override;

  int Stop(unsigned int ms) override;
  // The check of every channel (TL_CheckLogChannels).
  static void CheckChannel();

 protected:
  void Run() override;

 private:
  std::mutex m_waitLock;
  std::condition_variable m_wake;
  bool m_bStopping = false;  // under m_waitLock
};

}  // namespace pendrel
