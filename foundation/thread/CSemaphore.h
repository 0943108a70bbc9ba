#pragma once
// Semaphores are not provided: the handle stays null, Lock always fails (0) and Unlock does
// nothing (1). The counts and the name have no effect.

#include "thread/CTLSyncObject.h"

namespace pendrel {

class CSemaphore : public CTLSyncObject {
 public:
  explicit CSemaphore(int initialCount = 1, int maximumCount = 1, const char* name = nullptr);
  ~CSemaphore() override;

  int Unlock() override;
  virtual int Unlock(int count, int* previousCount);
};

}  // namespace pendrel
