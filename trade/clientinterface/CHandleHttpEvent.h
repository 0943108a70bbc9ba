#pragma once
// The HTTP event sink of a client handle: turns a request's events into the handle's records.
// Does nothing while detached (no handle).
// Thread safety: called on the transfer's thread; Attach and Detach from the handle's owner.

#include <atomic>

#include "clientinterface/CHttpEventInterface.h"

class CClientHandle;

class CHandleHttpEvent : public CHttpEventInterface {
 public:
  void Attach(CClientHandle* handle) { m_pHandle.store(handle); }
  void Detach() { m_pHandle.store(nullptr); }
  bool IsAttached() const { return m_pHandle.load() != nullptr; }

  // Event 0x80000000 with the request's event code.
  void OnHttpEvent(CTLHttpRequest* request, unsigned int event, void* data, unsigned int length) override;
  // A part: progress 0x9000000 (Content-Length << 16 | low 16 bits of the bytes so far); the end:
  // data 0x11 with the whole body.
  void OnReceiveData(CTLHttpRequest* request, const char* data, unsigned long length) override;
  int OnFinishSendRequest(CTLHttpRequest*) override { return 1; }

  static constexpr unsigned int EVENT_HTTP = 0x80000000u;
  static constexpr unsigned int EVENT_PROGRESS = 0x9000000u;
  static constexpr unsigned int EVENT_HTTP_DATA = 0x11;

 private:
  std::atomic<CClientHandle*> m_pHandle{nullptr};
};
