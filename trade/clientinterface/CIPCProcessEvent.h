#pragma once
// An automatic-reset event seen by every process of the user that opens the same name
// (CIPCSharedSync.h): it is either set or not (setting twice is setting once), and a wait that
// finds it set clears it, so one waiter passes per setting. A new event is not set.
// Thread safety: any thread of any process.

#include "clientinterface/CIPCSharedSync.h"

class CIPCProcessEvent : public CIPCSharedSync {
 public:
  explicit CIPCProcessEvent(const char* name) : CIPCSharedSync(name) {}

  // 1 when set, 0 when not open.
  int SetEvent();
  int ResetEvent();
  // 1 when the event was set within ms (and is now cleared), else 0.
  int Lock(unsigned int ms);
};
