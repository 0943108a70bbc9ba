#pragma once
// CTLSocketLink: one non-blocking IPv4 TCP connection (or listening socket) driven by the network
// workers (util/xml/CTLEventThread.h) and the check thread; the engine under the notify objects
// (util/xml/CTLNetNotify.h). Process-wide start and stop: util/xml/TLNetwork.h.
//
// A link is bound to a worker in rotation when it connects, listens or is accepted, and again
// when its connection completes. Its socket events are added and removed only on that worker:
// other threads post event words to it. Every notify callback runs with the link's recursive
// lock held and the callback bit set, so one link's callbacks never overlap; idle and send
// notices and closes skip a link whose lock stays busy.
// Lifecycle: created idle in the add list, connecting, connected, closing (0x10), dead (0x20)
// once its socket is closed; the check thread deletes a dead link on its sixteenth pass, or on
// the first pass after its last hold is released. A detached link (notify pointer cleared) makes
// no more callbacks. Links are never reused.
//
// Lock order: g_pLinkListMutex, then g_pAddListMutex; a link's lock may be taken under the link
// list mutex (by the check thread, with a time-out) and outside both; the send queue's lock is
// taken inside or outside the link's lock.

#include <atomic>

#include "file/CTLObject.h"
#include "thread/CMutex.h"
#include "thread/TLInterlocked.h"
#include "util/xml/CTLSendBufferQueue.h"

struct event;

namespace pendrel {

class CTLNetNotify;

// Status word bits.
constexpr unsigned int TL_LINK_STATE_MASK = 0xF;
constexpr unsigned int TL_LINK_CLOSE_MASK = 0xF0;
constexpr unsigned int TL_LINK_COUNTDOWN_MASK = 0xF00;
constexpr unsigned int TL_LINK_COUNTDOWN_STEP = 0x100;
constexpr unsigned int TL_LINK_IN_CALLBACK = 0x1000000;
constexpr unsigned int TL_LINK_LISTEN_CALLED = 0x10000000;
constexpr unsigned int TL_LINK_LISTENING = 0x20000000;
constexpr unsigned int TL_LINK_CLOSE_AFTER_SEND = 0x40000000;
constexpr unsigned int TL_LINK_DETACHED = 0x80000000u;

// Event words posted to a link's worker.
constexpr unsigned int TL_EVENT_ADD_READ = 0x101;
constexpr unsigned int TL_EVENT_ADD_WRITE = 0x102;
constexpr unsigned int TL_EVENT_DEL_READ = 0x201;
constexpr unsigned int TL_EVENT_DEL_WRITE = 0x202;
constexpr unsigned int TL_EVENT_CLOSE = 0x4000;

// Event flags of a link.
constexpr unsigned int TL_LINK_READ_ADDED = 0x1;
constexpr unsigned int TL_LINK_WRITE_ADDED = 0x2;
constexpr unsigned int TL_LINK_CLOSE_POSTED = 0x4;

constexpr int TL_LINK_READ_SIZE = 16384;

class CTLSocketLink : public CTLObject {
 public:
  explicit CTLSocketLink(CTLNetNotify* notify);
  ~CTLSocketLink() override;
  CTLSocketLink(const CTLSocketLink&) = delete;
  CTLSocketLink& operator=(const CTLSocketLink&) = delete;

  // Workers and the check thread (TL_NetInitialize / TL_NetClose use these).
  static int SOCKET_Initialize();
  static void SOCKET_Close();
  static int Initialize();
  static void CloseSocket();
  static int ReadThreadCount();
  static int GetLinkCount();
  static void* ThreadCheckFunc(void* argument);

  // 0x8007000C closing, 0x8007000D not idle, else the connect result.
  int Connect(const char* host, unsigned short port);
  int Listen(unsigned short port, const char* address);
  // Queues a copy; the caller runs the send loop at once unless flags bit 1 is set.
  int Send(const char* data, int length, unsigned int flags);
  // The close request: 0 closed, 0x80070010 deferred to the worker, 0x8007001D lock busy.
  int Disconnect(unsigned int flags, unsigned int reason);
  int SetLinkOptions(int option, void* value);

  unsigned int GetLinkStatus() const;
  bool IsConnected() const { return (Status() & TL_LINK_STATE_MASK) == 2; }
  bool IsListen() const { return (Status() & TL_LINK_LISTENING) != 0; }
  bool IsSocket() const { return m_socket.load() >= 0; }
  bool IsSendBusy() const { return TL_InterlockedRead(&m_lSendBusy) != 0; }
  bool IsToClose() const { return (Status() & 0xFF) >= 16; }
  CTLNetNotify* GetNotify();
  void SetNotify(CTLNetNotify* notify);
  const char* GetPeerAddress() const { return m_szPeerAddress; }
  int GetPeerPort() const { return m_nPeerPort; }
  unsigned int Status() const { return m_dwStatus.load(); }
  int GetWorkerIndex() const { return m_nWorker; }
  int GetIdleCount() const { return m_nIdleCount.load(); }

  // A held link is not deleted, so its holder may still ask IsCallbackRunning after it died.
  void Hold() { m_nHolds.fetch_add(1); }
  void Release() { m_nHolds.fetch_sub(1); }
  bool IsHeld() const { return m_nHolds.load() > 0; }
  // Whether a notify callback is running: on another thread, or on this one around the caller.
  bool IsCallbackRunning();

  void SetToDeath();
  bool IsDeath();
  static void EndSession(CTLSocketLink* link);
  void ForceSendData();
  bool CheckSendBusy();
  bool CanClose();
  bool HasEvent(unsigned int bits) const { return (m_dwEventFlags.load() & bits) != 0; }
  void RegEvent(unsigned int bits, bool on);
  bool IsEventThread() const;
  void SetSessionOps(unsigned int ops) { m_dwSessionOps = ops; }
  unsigned int GetSessionOps() const { return m_dwSessionOps; }

  // Work of the threads: the check thread's per-link pass and flush, the worker's event words.
  void OnTimer();
  void FlushFromCheckThread();
  void SetEvent2(unsigned int word);
  // Drops the link's events (the loops are stopped); it keeps its socket, without a worker.
  void LeaveWorker();
  bool IsDeadWithoutSocket() const;
  void AdvanceDeadCountdown();

  // libevent handlers.
  static void OnLinkRead(int socket, short what, void* link);
  static void OnLinkWrite(int socket, short what, void* link);

 private:
  int SOCKET_Connect(const char* host, unsigned short port);
  int SOCKET_Listen(unsigned short port, const char* address);
  int SOCKET_OnAccept(CTLSocketLink* listening);
  void SOCKET_OnConnect(bool success);
  void SOCKET_OnSendData();
  // With the send-busy flag set: the message leaves straight from data as far as the socket
  // takes it, and the send loop goes on with the queue.
  int SendAtOnce(const char* data, int length, unsigned int flags);
  // The send loop's body; total counts bytes already sent in this turn.
  void SendLoop(int total);
  // Posts the close word to the link's worker, which completes the close there.
  void SOCKET_CloseDelay();
  void CloseOnWorker();
  void OnSendError();
  void OnConnect(bool success);
  void OnReadEvent();
  void OnWriteEvent();
  void OnReceiveData(const char* data, int length);
  bool IsCanSendData();
  void OnSendData(int total);
  // Under m_lock: the bytes sent since the last notice go to the send notice.
  void NoticeSent();
  int SendQueued(int& total);
  int Accept();
  void DoClose(unsigned int reason);
  void _Disconnect();
  void StopEvents();
  void StopSocket();
  void ClearPeer();
  void BindToWorker();
  void FreeEvents();
  void SetEvent(unsigned int word, bool force);
  void RunSendLoopIfIdle();
  bool TryEnterSendLoop();

  void SetConnectionState(unsigned int state);
  void SetCloseState(unsigned int state);
  void SetStatusBits(unsigned int bits) { m_dwStatus.fetch_or(bits); }
  void ClearStatusBits(unsigned int bits) { m_dwStatus.fetch_and(~bits); }
  // Clears the notify pointer when detached; the notify to call otherwise (may be null).
  CTLNetNotify* NotifyForCallback();
  // Calls fn(notify) with the callback bit set when a notify is present; the caller holds the
  // link's lock.
  template <class Fn>
  void CallNotify(Fn fn) {
    CTLNetNotify* notify = NotifyForCallback();
    if (notify == nullptr) return;
    const bool nested = (Status() & TL_LINK_IN_CALLBACK) != 0;
    SetStatusBits(TL_LINK_IN_CALLBACK);
    fn(notify);
    if (!nested) ClearStatusBits(TL_LINK_IN_CALLBACK);
  }

  unsigned int m_dwSessionOps = 0;
  std::atomic<unsigned int> m_dwStatus{0};
  long volatile m_lSendBusy = 0;
  CTLSendBufferQueue m_sendQueue;
  CMutex m_lock;
  CTLNetNotify* m_pNotify;
  char m_szPeerAddress[32] = {};
  int m_nPeerPort = 0;
  // Counted by the checker thread while a close on the event thread resets it.
  std::atomic<int> m_nIdleCount{0};
  std::atomic<int> m_socket{-1};
  event* m_pReadEvent = nullptr;
  event* m_pWriteEvent = nullptr;
  std::atomic<int> m_nWorker{-1};
  std::atomic<unsigned int> m_dwEventFlags{0};
  // Threads inside the send loop right now; a close waits for them to leave the
  // socket alone.
  std::atomic<int> m_nSendersInside{0};
  // Bytes sent whose notice waits for the lock: a receive callback holding it may itself wait
  // on what the sender holds, so the sender never waits for it.
  std::atomic<int> m_nSentUnnoticed{0};
  // The reason a deferred close reports when it completes on the worker.
  std::atomic<unsigned int> m_dwCloseReason{0};
  std::atomic<int> m_nHolds{0};
};

// A new link for the notify, put in the add list of the check thread.
CTLSocketLink* CreateNewLink(CTLNetNotify* notify);

}  // namespace pendrel
