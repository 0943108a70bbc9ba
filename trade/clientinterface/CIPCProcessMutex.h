#pragma once
// A lock that excludes every thread of every process of the user that opens the same name
// (CIPCSharedSync.h). Not recursive. A holder that dies releases it to the next taker.
// Thread safety: any thread of any process.

#include "clientinterface/CIPCSharedSync.h"

class CIPCProcessMutex : public CIPCSharedSync {
 public:
  explicit CIPCProcessMutex(const char* name) : CIPCSharedSync(name) {}

  // 1 when locked within ms (INFINITE_WAIT: without limit, 0: one try), else 0.
  int Lock(unsigned int ms);
  int Unlock();
};
