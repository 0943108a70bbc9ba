#pragma once
// One link of a client session (CClientSession): the owning session, the address it connects to,
// and the link operations a concrete link supplies. Events and received packets go back to the
// session through SendSessionEvent and SendReceiveDataEvent.
// Thread safety: the session serialises its calls; events come from the link's threads. A
// session detaches itself from its links before it goes: the calls already inside it end first,
// later ones are dropped.

#include <condition_variable>
#include <mutex>

#include "clientinterface/CAddressInfo.h"
#include "file/CTLObject.h"

namespace pendrel {
class CTLPackFilter;
}
class CClientSession;

class CNetBaseHandle : public pendrel::CTLObject {
 public:
  CNetBaseHandle() = default;
  ~CNetBaseHandle() override = default;
  CNetBaseHandle(const CNetBaseHandle&) = delete;
  CNetBaseHandle& operator=(const CNetBaseHandle&) = delete;

  // Queues bytes on the link; negative on failure.
  virtual int Send(const char* data, int length, unsigned int flags) = 0;
  // Starts connecting; negative when it cannot start.
  virtual int Connect(const char* host, unsigned short port, const char* proxy, pendrel::CTLPackFilter* filter) = 0;
  // 0x8007001D: busy inside one of its own callbacks, close again later.
  virtual int Close(unsigned int mode) = 0;
  virtual int GetNetStatus() = 0;
  // Whether a callback of the link may still be running, so the link must not be deleted yet.
  // Links that call back only on their caller's thread never answer true.
  virtual bool IsCallbackRunning() { return false; }

  int SendReceiveDataEvent(const char* data, int length, int flag);
  int SendSessionEvent(unsigned int event, unsigned int value, void* data);
  // Copies the address, applies the balance map's replacement and connects.
  int BeginConnect(const CAddressInfo& address, const char* proxy, pendrel::CTLPackFilter* filter);

  void SetSession(CClientSession* session);
  // Clears the session and returns once no call of this link is inside it any more. Never called
  // with the session's lock held, nor from inside one of those calls.
  void DetachSession();

  // Replaces host and port by an alternative of the balance map, when it has one.
  static void ApplyBalance(CAddressInfo& address);

  CAddressInfo m_addrInfo;
  // The link's serial, given when it becomes a session's active link: unique in the process, and
  // greater than any given before; 0 for a test link. The application tells its requests and
  // losses apart by it.
  unsigned int m_nLinkSerial = 0;
  // Its end was told (under the session's lock): a reconnect then does not tell it again.
  bool m_bEndTold = false;

 private:
  // The session with one more call inside it, or null when detached.
  CClientSession* EnterSession();
  void LeaveSession();

  std::mutex m_gate;
  std::condition_variable m_gateIdle;
  CClientSession* m_pSession = nullptr;
  int m_nCallsInside = 0;
};
