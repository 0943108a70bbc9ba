/*
 * Implements the scoped lock holder by forwarding to the object's virtual Lock and Unlock, with
 * m_bAcquired recording whether it holds the lock.
 */
#include "thread/CSingleLock.h"

#include "thread/CTLSyncObject.h"

namespace pendrel {

CSingleLock::CSingleLock(CTLSyncObject* object, long lockNow) : m_pObject(object), m_bAcquired(0) {
  if (m_pObject != nullptr && lockNow != 0) m_bAcquired = m_pObject->Lock(0xFFFFFFFFu);
}

CSingleLock::~CSingleLock() {
  if (m_bAcquired != 0 && m_pObject != nullptr) m_pObject->Unlock();
}

int CSingleLock::Lock(unsigned int ms) {
  if (m_pObject == nullptr) return static_cast<int>(m_bAcquired);
  m_bAcquired = m_pObject->Lock(ms);
  return static_cast<int>(m_bAcquired);
}

int CSingleLock::Unlock() {
  if (m_bAcquired == 0) return 1;
  if (m_pObject == nullptr) return 0;
  const int result = m_pObject->Unlock() != 0 ? 1 : 0;
  // A failed unlock leaves the flag set, so the destructor tries once more.
  m_bAcquired = !result;
  return result;
}

}  // namespace pendrel
