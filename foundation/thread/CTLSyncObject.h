#pragma once
// The common base of the libraries' locks: a native handle with a virtual Lock and Unlock.
//
// Lock(ms) and Unlock return non-zero for success, 0 for failure; ms is in milliseconds,
// 0xFFFFFFFF without limit. The default Lock waits on the handle as an event and takes one
// signal. Each derived class frees its own handle. Thread safety: any thread.

#include "file/CTLObject.h"

namespace pendrel {

class CTLSyncObject : public CTLObject {
 public:
  explicit CTLSyncObject(const char* name);  // the name has no effect
  ~CTLSyncObject() override;
  CTLSyncObject(const CTLSyncObject&) = delete;
  CTLSyncObject& operator=(const CTLSyncObject&) = delete;

  virtual int Lock(unsigned int ms);
  virtual int Unlock() = 0;

  operator void*() const { return m_hObject; }

 protected:
  void* m_hObject = nullptr;
};

}  // namespace pendrel
