#pragma once
// Scoped holder of a CTLSyncObject: unlocks once on destruction when it holds the lock.
//
// It does not test whether the lock is already held: a second Lock on a recursive object takes a
// second level, and one Unlock releases one. Belongs to one thread and one scope; the object must
// outlive it.

namespace pendrel {

class CTLSyncObject;

class CSingleLock {
 public:
  // Locks at once (without limit) when object is non-null and lockNow is non-zero.
  explicit CSingleLock(CTLSyncObject* object, long lockNow = 0);
  ~CSingleLock();
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  // The object's Lock(ms) result, kept as the acquired flag; the flag unchanged for null.
  int Lock(unsigned int ms = 0xFFFFFFFFu);
  // 1 when not acquired; 0 with a null object; else the object's Unlock result.
  int Unlock();

 private:
  CTLSyncObject* m_pObject;
  long m_bAcquired;
};

}  // namespace pendrel
