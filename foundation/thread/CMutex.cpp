/*
 * Maps each CMutex call onto the free mutex functions, on the handle created in the constructor
 * and destroyed in the destructor.
 */
#include "thread/CMutex.h"

#include "thread/TLMutex.h"

namespace pendrel {

CMutex::CMutex(long initiallyOwn, const char* name) : CTLSyncObject(name) {
  m_hObject = CreateMutex(nullptr, initiallyOwn, name);
}

CMutex::~CMutex() {
  DestoryMutex(m_hObject);
  m_hObject = nullptr;
}

int CMutex::Lock(unsigned int ms) { return LockMutex(m_hObject, ms); }

// Unlike Lock, this waits through WaitForMutex, although both return 1 when locked.
int CMutex::WaitLock(unsigned int ms) { return WaitForMutex(m_hObject, ms); }

int CMutex::Unlock() {
  // The result of ReleaseMutex is ignored, and 1 is always reported.
  ReleaseMutex(m_hObject);
  return 1;
}

}  // namespace pendrel
