#pragma once
// An event object over an event handle (thread/TLEvent.h): it counts its signals, never starts
// signalled, and Lock waits for and takes one signal. The ownership flag and the name have no
// effect. Thread safety: any thread.

#include "thread/CTLSyncObject.h"

namespace pendrel {

class CEvent : public CTLSyncObject {
 public:
  explicit CEvent(long initiallyOwn = 0, long manualReset = 0, const char* name = nullptr);
  ~CEvent() override;

  // Does nothing; returns 1.
  int Unlock() override;

  int SetEvent();
  int ResetEvent();
  // Does nothing; returns 1.
  int PulseEvent();
};

}  // namespace pendrel
