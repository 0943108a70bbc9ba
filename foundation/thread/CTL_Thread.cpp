/*
 * Runs the derived Run on a thread started by TL_StartThread and joins it; m_bStarted records
 * whether a join is still owed.
 */
#include "thread/CTL_Thread.h"

#include <pthread.h>

#include <cerrno>

#include "thread/TLThreadStart.h"

namespace pendrel {

CTL_Thread::~CTL_Thread() = default;

int CTL_Thread::Start() {
  m_bRunning = true;
  m_bFinished = false;
  const int result = TL_StartThread(&CTL_Thread::Wrapper, this, &m_hThread, nullptr);
  m_bStarted = result == 0;
  return result;
}

int CTL_Thread::Join(unsigned int) {
  if (!m_bStarted) return ESRCH;
  // Clearing m_bStarted before joining makes a second Join return ESRCH instead of joining the
  // same thread twice.
  m_bStarted = false;
  return pthread_join(static_cast<pthread_t>(m_hThread), nullptr);
}

int CTL_Thread::Stop(unsigned int ms) {
  m_bRunning = false;
  return Join(ms);
}

void* CTL_Thread::Wrapper(void* object) {
  CTL_Thread* thread = static_cast<CTL_Thread*>(object);
  thread->Run();
  thread->m_bFinished = true;
  return nullptr;
}

}  // namespace pendrel
