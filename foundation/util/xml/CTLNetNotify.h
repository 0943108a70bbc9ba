#pragma once
// The user's end of one TCP link: owns the packet filter, holds the link (util/xml/socket_link.h)
// that carries the bytes, runs outgoing data through the filter before queueing it and incoming
// bytes through it before handing whole packets on, and turns link events into delegate calls.
//
// The user writes the delegates right after constructing the notify. Each specific delegate that
// is unbound falls back to m_dgNetEvent with the event kind (util/xml/TLNetCodes.h) or-ed into
// the flags. Callbacks run on the link's worker thread, on the check thread or on the thread that
// calls Send or Connect; the link serialises the callbacks of one link with its lock.
// Send may be called from any thread, also from inside a callback. The notify must outlive every
// callback running for it: a close answering 0x8007001D means one is running on another thread.
// A user that frees notifies while callbacks may still come turns SetHoldLinks on and frees a
// notify only once IsCallbackRunning answers false.

#include <atomic>

#include "file/CTLObject.h"
#include "util/FastDelegate.h"
#include "util/mfcport/CString.h"

namespace pendrel {

class CTLNetNotify;
class CTLPackFilter;
class CTLSmartBuffer;
class CTLSocketLink;

// (notify, kind | flags, value 1, value 2, pointer).
using TLNetEventDelegate = fastdelegate::FastDelegate5<CTLNetNotify*, unsigned int, long, long, void*, int>;
// (notify, flags, length, data).
using TLNetReceiveDelegate = fastdelegate::FastDelegate4<CTLNetNotify*, unsigned int, int, const char*, int>;
// (notify, flags, length).
using TLNetSendDelegate = fastdelegate::FastDelegate3<CTLNetNotify*, unsigned int, int>;
// (notify, flags); an odd result postpones readiness.
using TLNetConnectDelegate = fastdelegate::FastDelegate2<CTLNetNotify*, unsigned int, int>;
// (notify, flags).
using TLNetDisconnectDelegate = fastdelegate::FastDelegate2<CTLNetNotify*, unsigned int>;
// (notify, idle count).
using TLNetIdleDelegate = fastdelegate::FastDelegate2<CTLNetNotify*, int>;
// (notify, flags, error code).
using TLNetErrorDelegate = fastdelegate::FastDelegate3<CTLNetNotify*, unsigned int, int>;
// (notify, flags, bytes received so far, bytes expected).
using TLNetReceivingDelegate = fastdelegate::FastDelegate4<CTLNetNotify*, unsigned int, int, int>;

struct TLNetStat {
  int m_nSendBytes = 0;
  int m_nSendCount = 0;
  int m_nReceiveBytes = 0;
  int m_nReceiveCount = 0;
};

// Writes (data length - n) as a 32-bit value right behind the buffer's data; the length stays.
void AppendRawLength(CTLSmartBuffer& buffer, int n);

class CTLNetNotify : public CTLObject {
 public:
  CTLNetNotify();
  // Closes a link still present with CloseLink(2) and deletes the filter.
  ~CTLNetNotify() override;
  CTLNetNotify(const CTLNetNotify&) = delete;
  CTLNetNotify& operator=(const CTLNetNotify&) = delete;

  // Filters the data and queues the result on the link.
  virtual int Send(const char* data, int length, unsigned int flags);
  virtual int Close(unsigned int flags);
  virtual int OnConnect(unsigned int flags);
  virtual int OnReceive(unsigned int flags, const char* data, int length);
  virtual void OnSend(unsigned int flags, int length);
  virtual void OnDisconnect(unsigned int flags);
  virtual void OnIdle(int count);
  // Non-zero: the bytes were consumed before the filter saw them.
  virtual int OnPreReceive(unsigned int flags, const char* data, int length);
  // Non-zero: a handshake started or failed before the filter's own.
  virtual int OnPreConnectSucc();
  // The notify of an accepted connection.
  virtual CTLNetNotify* ConstructSession() = 0;

  // Queues the bytes unchanged.
  int SendData(const char* data, int length, unsigned int flags);
  // Flags bit 0: after the queued data is sent; bit 1: detach (no further callbacks).
  int CloseLink(unsigned int flags);
  // Always 1. Bit 0 deletes an installed filter first, else it takes the new one's settings and
  // stays; bit 1 adopts the object itself, else the notify installs its Construct().
  int RegisteFilter(CTLPackFilter* filter, unsigned int flags);
  void ResetFilter();
  int FilterHandshake();
  int SetLinkOptions(int option, void* value);
  int GetLinkStatus(unsigned int& status);
  unsigned int GetNetStatus();
  bool IsConnected();
  int GetNetStatInfo(TLNetStat& stat) const;
  int GetPeerAddress(CString& address);
  CString GetNetAddress();
  // On: each link the notify opens stays allocated until the notify opens the next one or goes,
  // so IsCallbackRunning can answer after the link was forgotten.
  void SetHoldLinks(bool hold) { m_bHoldLinks = hold; }
  // Whether a callback of the held link is running; false when no link is held.
  bool IsCallbackRunning();
  CTLPackFilter* GetFilter() const { return m_pFilter; }
  CTLSocketLink* GetLink() const { return m_pLink.load(); }

  // Calls from the link, each with the link's lock held.
  int _on_connect(unsigned int flags);
  int _on_receive(unsigned int flags, const char* data, int length);
  void _on_send(unsigned int flags, int length);
  int _on_idle(int count);
  void _on_disconnect(unsigned int flags);
  int _construct_session(CTLSocketLink* link);

  TLNetEventDelegate m_dgNetEvent;
  TLNetReceiveDelegate m_dgReceive;
  TLNetSendDelegate m_dgSend;
  TLNetConnectDelegate m_dgConnect;
  TLNetDisconnectDelegate m_dgDisconnect;
  TLNetIdleDelegate m_dgIdle;
  TLNetErrorDelegate m_dgError;
  TLNetReceivingDelegate m_dgReceiving;

 protected:
  int _connect(const char* host, unsigned short port);
  int _listen(unsigned short port, const char* address);
  // The error delegate, or m_dgNetEvent with the error kind.
  void ReportError(unsigned int flags, int code);
  // The connect delegate, or m_dgNetEvent with the connect kind; 0 when both are unbound.
  int NotifyConnect(unsigned int flags);
  void ForgetLink();
  bool IsReady() const { return (m_dwState.load() & 0xF) == 3; }

  std::atomic<CTLSocketLink*> m_pLink{nullptr};
  CTLPackFilter* m_pFilter = nullptr;
  TLNetStat m_stat;
  std::atomic<unsigned int> m_dwState{0};

 private:
  bool m_bHoldLinks = false;
  std::atomic<CTLSocketLink*> m_pHeldLink{nullptr};

  int RunFilterLoop(unsigned int flags, const char* data, int length);
  // The receiving delegate, or m_dgNetEvent with the receiving kind: bytes so far and expected.
  void ReportProgress(unsigned int flags);
  // The new link of _connect or _listen, held when asked, before it can make a callback.
  CTLSocketLink* OpenLink();
  int DeliverPacket(unsigned int flags, CTLSmartBuffer& buffer);
};

}  // namespace pendrel
