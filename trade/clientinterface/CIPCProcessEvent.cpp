/*
 * Setting wakes every waiter under the shared mutex; the first to relock takes and clears the
 * flag, and the rest wait on.
 */
#include "clientinterface/CIPCProcessEvent.h"

int CIPCProcessEvent::SetEvent() {
  if (!LockWithin(INFINITE_WAIT, timespec{})) return 0;
  Flag() = 1;
  WakeAll();
  Unlock();
  return 1;
}

int CIPCProcessEvent::ResetEvent() {
  if (!LockWithin(INFINITE_WAIT, timespec{})) return 0;
  Flag() = 0;
  Unlock();
  return 1;
}

int CIPCProcessEvent::Lock(unsigned int ms) {
  const timespec deadline = DeadlineAfter(ms);
  if (!LockWithin(ms, deadline)) return 0;
  // Loops on wakeups that find the flag already taken.
  while (Flag() == 0 && WaitUntil(ms, deadline)) {
  }
  const int taken = Flag() != 0 ? 1 : 0;
  Flag() = 0;
  Unlock();
  return taken;
}
