#pragma once
// A recursive mutex private to the process, over a mutex handle (thread/TLMutex.h).
// The ownership flag and the name have no effect. Thread safety: any thread.

#include "thread/CTLSyncObject.h"

namespace pendrel {

class CMutex : public CTLSyncObject {
 public:
  explicit CMutex(long initiallyOwn = 0, const char* name = nullptr);
  ~CMutex() override;

  // LockMutex(handle, ms): 1 when locked, else 0.
  int Lock(unsigned int ms) override;
  // WaitForMutex(handle, ms): 1 when locked, else 0.
  int WaitLock(unsigned int ms);
  int Unlock() override;
};

}  // namespace pendrel
