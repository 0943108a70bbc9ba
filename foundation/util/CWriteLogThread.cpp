#include "util/CWriteLogThread.h"

#include <chrono>

#include "util/TLLogEvent.h"

namespace pendrel {

namespace {

constexpr int kPassesPerCheck = 10;
constexpr std::chrono::seconds kPass(1);

}  // namespace

CWriteLogThread::~CWriteLogThread() {
  if (IsRunning()) Stop(0);
}

int CWriteLogThread::Stop(unsigned int ms) {
  {
    std::lock_guard<std::mutex> lock(m_waitLock);
    m_bStopping = true;
  }
  m_wake.notify_all();
  const int result = CTL_Thread::Stop(ms);
  CheckChannel();
  return result;
}

void CWriteLogThread::CheckChannel() { TL_CheckLogChannels(); }

void CWriteLogThread::Run() {
  for (int pass = 0; IsRunning(); ++pass) {
    if (pass % kPassesPerCheck == 0) CheckChannel();
    std::unique_lock<std::mutex> lock(m_waitLock);
    if (m_wake.wait_for(lock, kPass, [this] { return m_bStopping; })) break;
  }
}

}  // namespace pendrel
