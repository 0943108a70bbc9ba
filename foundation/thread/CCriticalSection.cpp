/*
 * Wraps a system critical-section record that is allocated in the constructor and freed in the
 * destructor. The timed Lock is built by polling TryEnterCriticalSection between sleeps.
 */
#include "thread/CCriticalSection.h"

#include "thread/TLEvent.h"
#include "thread/TLThread.h"

namespace pendrel {

CCriticalSection::CCriticalSection() : CTLSyncObject(nullptr), m_sect(new _RTL_CRITICAL_SECTION) {
  InitializeCriticalSection(m_sect);
}

CCriticalSection::~CCriticalSection() {
  DeleteCriticalSection(m_sect);
  delete m_sect;
}

int CCriticalSection::Lock() {
  EnterCriticalSection(m_sect);
  return 1;
}

int CCriticalSection::Lock(unsigned int ms) {
  if (ms == TL_INFINITE) return Lock();
  if (TryEnterCriticalSection(m_sect)) return 1;
  // The loop counts sleeps, not elapsed time. With ms 250 it tries at the start and after roughly
  // 100, 200 and 300 ms, so a wait can run past ms by up to one step.
  for (unsigned int waited = 0; waited < ms; waited += 100) {
    TL_RetrySleep(100);
    if (TryEnterCriticalSection(m_sect)) return 1;
  }
  return 0;
}

int CCriticalSection::Unlock() {
  LeaveCriticalSection(m_sect);
  return 1;
}

}  // namespace pendrel
