/*
 * Maps the shared lock's outcomes onto 1 and 0 results.
 */
#include "clientinterface/CIPCProcessMutex.h"

int CIPCProcessMutex::Lock(unsigned int ms) { return LockWithin(ms, DeadlineAfter(ms)) ? 1 : 0; }

int CIPCProcessMutex::Unlock() {
  CIPCSharedSync::Unlock();
  return 1;
}
