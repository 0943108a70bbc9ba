#pragma once
// One logical connection of a client module to a trade server: the candidate addresses, at most
// one active link (CNetBaseHandle) and the connection state machine: pick a candidate, connect
// (directly or through a proxy), let the handle send a first packet and check the server's first
// reply, report the session connected, keep it open with an idle packet, and after a failure move
// on to the next candidate or wait and reconnect. Link modes: 0 normal (by group), 1 fast (test
// every candidate, go on with the best answer), 2 random, 3 test (test every candidate, report
// each answer).
//
// States (bits 0-3 of the status): 0 idle, 1 proxy, 2 connecting, 3 connected, 4 closing; bit 0x10
// stop reconnecting, bit 0x20 to death. Times are TL_GetTickTime milliseconds: a link connecting
// for more than 6000 ms is given up, an idle session reconnects after more than 10000 ms, a
// connected one sends a 4-byte idle packet after more than 30000 ms without a send.
//
// Links are never deleted inside their own callbacks: a link given up waits in a set until the
// timer (engine thread) deletes it; a busy close is retried there. A session going detaches its
// links first (a notification already inside ends, a later one is dropped); a link whose callback
// still runs then is freed by a later timer call or destruction of any session. Data from a link that is not
// the active link is dropped and that link given up. The fast-connect thread holds a counted
// reference to the session and waits on an event that Close signals; a session going starts none.
// Only EndFastConnect (the client module closing) waits for it.
// Thread safety: one re-entrant lock guards the session, the ticks included; the state predicates
// read atomic words without it, the timer decides under it. Links call in from the network
// threads, the client module from its callers and the engine thread.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

#include "clientinterface/CAddressInfoArray.h"
#include "file/CTLObject.h"
#include "thread/CCriticalSection.h"
#include "thread/CEvent.h"
#include "util/EnableRefPtr.h"
#include "util/FastDelegate.h"
#include "util/mfcport/CString.h"

namespace pendrel {
class CTLPackFilter;
class CTLSmartBuffer;
}
class CClientSession;
class CNetBaseHandle;
class CTestLinkData;

// (session, event, value, address or null, data or null) -> reconnect advice
using SessionEventNotify =
    fastdelegate::FastDelegate5<CClientSession*, unsigned int, unsigned int, CAddressInfo*, void*, int>;
// (session, data, length, receive parameter)
using SessionReceiveData = fastdelegate::FastDelegate4<CClientSession*, const char*, int, int, int>;
// (session, test flag, buffer for the first packet) -> bit 0 set: send the buffer
using SessionConnect = fastdelegate::FastDelegate3<CClientSession*, int, pendrel::CTLSmartBuffer&, int>;
// (session, reply, length, text that starts as the address and may be rewritten) -> check result
using SessionServerReply = fastdelegate::FastDelegate4<CClientSession*, const char*, int, pendrel::CString&, int>;

class CClientSession : public pendrel::EnableRefPtr<CClientSession*>, public pendrel::CTLObject {
 public:
  enum State { STATE_IDLE = 0, STATE_PROXY = 1, STATE_CONNECTING = 2, STATE_CONNECTED = 3, STATE_CLOSING = 4 };
  enum LinkMode { LINK_NORMAL = 0, LINK_FAST = 1, LINK_RANDOM = 2, LINK_TEST = 3 };
  static constexpr unsigned int STATUS_STOP = 0x10;
  static constexpr unsigned int STATUS_DEATH = 0x20;
  static constexpr unsigned int MODE_NO_RECONNECT = 0x10000000;
  static constexpr unsigned int MODE_NO_CONNECT_TIMEOUT = 0x20000000;
  static constexpr unsigned int EVENT_CONNECTED = 0x1000000;
  static constexpr unsigned int EVENT_CONNECT_FAILED = 0x2000000;
  static constexpr unsigned int EVENT_REPLY_REFUSED = 0x3000000;
  static constexpr unsigned int EVENT_DISCONNECTED = 0x4000000;
  static constexpr unsigned int EVENT_SENT = 0x5000000;
  static constexpr unsigned int EVENT_LINK_ERROR = 0x7000000;
  static constexpr unsigned int EVENT_TEST_REPLY = 0x8000000;
  static constexpr unsigned int EVENT_TEST_LAST = 0x8000020;
  static constexpr unsigned int EVENT_PROXY_STEP = 0xA000000;
  // EVENT_DISCONNECTED's value for a link closed by ReConnect.
  static constexpr unsigned int DISCONNECT_BY_RECONNECT = 0x30;

  // The serial of the link this thread is telling the session's delegates about (an event, the
  // first packet of a link); 0 outside such a call. For an event that ends no particular link,
  // the last link's serial.
  static unsigned int ToldLinkSerial();

  CClientSession();
  ~CClientSession() override;
  CClientSession(const CClientSession&) = delete;
  CClientSession& operator=(const CClientSession&) = delete;

  virtual CNetBaseHandle* CreateNewNotify() = 0;

  // 1 a connect started; fast and test modes: the number of test links; -4 not idle; -5 to
  // death; -6 no candidates (fast, test); -7 no untried candidate; -8 no link; -9 Connect failed.
  int StartConnect(unsigned int mode, unsigned int group, const char* addressList, const char* proxy);
  int SetAddressInfo(const char* addressList, unsigned int flags);
  void SetProxyInfo(const char* proxy);
  // Takes the filter (flags bit 0) or a Construct() of it.
  void SetPackFilter(pendrel::CTLPackFilter* filter, unsigned int flags);
  int SetGroup(unsigned int group);
  // The active link, if any, is closed and its end told as EVENT_DISCONNECTED (value
  // DISCONNECT_BY_RECONNECT) before the next connect starts; closedLink gets its serial (0: none).
  int ReConnect(unsigned int* closedLink = nullptr);
  int Close(unsigned int mode);
  int Send(const char* data, int length, unsigned int flags);
  void SetToDeath();
  // Late notifications of the links are dropped from now on; calls already inside end first.
  // Never called with the session's lock held.
  void DetachLinks();
  // The fast-connect thread ends without a decision and none starts any more; returns once it has
  // left the session's delegates. Never called with the session's lock held.
  void EndFastConnect();
  bool IsFastConnectEnded() const { return m_bFastEnded.load(); }
  bool IsCanDelete();
  int OnTimer();
  void SetSessionStatus(unsigned int bits, unsigned int mask);
  // delegate(host, port, score) for every scored candidate; the number of calls.
  int GetTestResult(fastdelegate::FastDelegate3<const char*, unsigned short, int, int> visit);

  bool IsConnected() const { return m_pActiveLink.load() != nullptr && State() == STATE_CONNECTED; }
  bool IsConnecting() const { return m_pActiveLink.load() != nullptr && State() == STATE_CONNECTING; }
  bool IsCloseing() const { return State() == STATE_CLOSING; }
  bool IsIdle() const;
  bool IsNeedReconnect() const;
  bool IsTestMode() const;
  bool IsToDeath() const { return (m_nStatus.load() & STATUS_DEATH) != 0; }
  bool IsActiveLink(CNetBaseHandle* link);

  // Link callbacks.
  int OnSessionEventNotify(CNetBaseHandle* link, unsigned int event, unsigned int value, CAddressInfo* address,
                           void* data);
  int OnReceiveData(CNetBaseHandle* link, const char* data, int length, int flag);

  unsigned int GetStatus() const { return m_nStatus.load(); }
  unsigned int GetLinkMode() const { return m_nLinkMode.load(); }
  pendrel::CString GetLastError();
  CNetBaseHandle* GetActiveLink() const { return m_pActiveLink.load(); }

  // Test seams: the fast-connect thread decides this many milliseconds after the first answer
  // (100 normally; 0xFFFFFFFF waits for WakeFastConnect), or at once when woken.
  static void SetFastConnectDelay(unsigned int ms);
  void WakeFastConnect() { m_evFastWake.SetEvent(); }

  std::atomic<unsigned int> m_nLinkMode{0};
  unsigned int m_nSessionID = 0;
  SessionEventNotify m_fnEventNotify;
  SessionReceiveData m_fnReceiveData;
  SessionConnect m_fnConnect;
  SessionServerReply m_fnServerReply;

 private:
  // What the timer does after its decision: nothing more, tidy the links, or connect the next
  // candidate and tidy.
  enum class TimerStep { kHold, kTidy, kConnectNext };

  unsigned int State() const { return m_nStatus.load() & 0xF; }
  void SetState(unsigned int state);
  TimerStep DecideTimerStep();
  void SendIdleWhenDue();
  int _StartConnect();
  CNetBaseHandle* BeginConnect(const CAddressInfo& address);
  void SetActiveLink(CNetBaseHandle* newLink, CNetBaseHandle* oldLink);
  int _ConnectNext();
  void _HandleEventReturn(int advice);
  void _HandleToldEventReturn(CNetBaseHandle* told, int advice);
  bool _close_notify(CNetBaseHandle* link);
  void _check_no_delete_notify();
  void _clear_delete_notify();
  // Every link the session holds: active, previous, test and given-up links.
  std::vector<CNetBaseHandle*> AllLinks();
  int OnConnectSuccess(int testFlag, CNetBaseHandle* link);
  int OnTestEvent(CNetBaseHandle* link, unsigned int code, CAddressInfo* address);
  int OnTestReply(int result, CNetBaseHandle* link, CAddressInfo* address);
  int ForwardLinkEvent(CNetBaseHandle* link, unsigned int event, unsigned int value, CAddressInfo* address,
                       void* data);
  // m_fnEventNotify (0 without it), told as of the link with that serial.
  int TellEvent(unsigned int linkSerial, unsigned int event, unsigned int value, CAddressInfo* address, void* data);
  unsigned int LastLinkSerial();
  int ConnectFast();
  void CloseTestLinks();
  static void* ConnectFastThreadProc(void* session);
  void StartFastConnectThread();
  void FastThreadEnded();

  std::atomic<unsigned int> m_nStatus{0};
  // Under the lock: a state's tick is only meaningful with the state it was set with.
  unsigned int m_dwStateTick = 0;
  unsigned int m_dwLastSendTick = 0;
  unsigned int m_nFastThreadID = 0;
  unsigned int m_dwDeathTick = 0;
  pendrel::CString m_strProxy;
  pendrel::CString m_strLastError;
  pendrel::CTLPackFilter* m_pPackFilter = nullptr;
  CAddressInfoArray m_arrAddress;
  unsigned int m_nGroup = 0;
  std::vector<CTestLinkData*> m_lstTestLink;
  std::atomic<CNetBaseHandle*> m_pActiveLink{nullptr};
  unsigned int m_nLastLinkSerial = 0;  // the serial of its last link, under the lock
  CNetBaseHandle* m_pOldActiveLink = nullptr;
  std::set<CNetBaseHandle*> m_setDeleteNotify;
  std::set<CNetBaseHandle*> m_setNoDeleteNotify;
  pendrel::CCriticalSection m_csLock;
  pendrel::CEvent m_evFastWake;
  std::atomic<bool> m_bFastStop{false};
  std::atomic<bool> m_bFastEnded{false};
  std::mutex m_fastGate;
  std::condition_variable m_fastIdle;
  int m_nFastThreads = 0;  // started and not yet out of the session's delegates
};
