#pragma once
// The session table of one module: it creates the sessions a connect asks for, finds them by id
// for sends, closes, status and reconnects, drives their timers and removes dead ones. Which
// sessions an operation touches is the client handle's decision (PreConnect, PreSendData,
// PreClose); every event and block of data a session produces goes back to the handle.
// A derived module supplies the sessions (_CreateNewSession) and may supply its handle.
//
// Optional: a one-second timer thread (stopped through a flag and an event, joined within its
// pass) and a receive pool that takes received data off the network threads, one session's
// blocks always on one worker at a time so they are handled in arrival order.
// Thread safety: the session table is guarded by the re-entrant session lock, and every lookup
// hands out a counted reference; CheckSession calls session timers and the session-removed event
// with the lock held. Operations come from module requests, the engine thread and network
// threads.

#include <atomic>
#include <vector>

#include "clientinterface/CClientSession.h"
#include "file/CTLObject.h"
#include "thread/CCriticalSection.h"
#include "thread/CEvent.h"
#include "util/CTLMapDWORDToRefPtr.h"
#include "util/CTLRefPtr.h"
#include "util/mfcport/CString.h"

class CClientHandle;
class CClientReceiveThread;
struct CH_HttpRequestParam;

class CClientModule : public pendrel::CTLObject {
 public:
  static constexpr unsigned int INIT_REINIT = 0x1;
  static constexpr unsigned int INIT_NO_TIMER_THREAD = 0x2;
  static constexpr unsigned int INIT_RECEIVE_POOL = 0x4;
  static constexpr int MAX_SESSIONS = 32;

  // The operation record of OperateSession code 3.
  struct ConnectOne {
    unsigned int linkMode;
    unsigned int group;
    pendrel::CString addressList;
    pendrel::CString proxy;
  };

  CClientModule();
  // Closes everything and releases the sessions left.
  ~CClientModule() override;
  CClientModule(const CClientModule&) = delete;
  CClientModule& operator=(const CClientModule&) = delete;

  // 0; -1 no path; -2 initialised before (without INIT_REINIT); -3 no handle; -4 the handle's
  // initialisation failed.
  int InitModule(const char* path, unsigned int flags, unsigned int options, CClientHandle* handle);
  virtual int CloseModule() { return _CloseModule(); }
  int _CloseModule();
  // Every session ends its fast-connect thread and drops its links' late notifications; calls
  // already inside end first. Closing does it before the handle goes.
  void DetachSessions();
  virtual CClientHandle* CreateClientHandle() { return nullptr; }
  // Codes 1 send, 2 close, 3 connect one session, 4 set addresses, 5 set group, 6 is connected,
  // 7 reconnect; -1 for another code or an unknown session.
  virtual int OperateSession(unsigned int id, unsigned int operation, void* data, int length);
  virtual CClientSession* _CreateNewSession() = 0;
  void DeleteClientHandle();

  // How many sessions started, or -1; a non-zero comm id first loses its sessions.
  int ConnectSession(unsigned int& commId, unsigned int linkMode, unsigned int connectMode, const char* serverName,
                     const char* address, const char* proxy);
  int SendData(unsigned int id, const char* data, int length, unsigned int flags);
  int CloseSession(unsigned int id, unsigned int mode);
  int GetSessionStatus(unsigned int sessionId);
  pendrel::CString GetSessionLastErrorMsg(unsigned int sessionId);
  // closedLink: the serial of the link the reconnect closed, 0 none (CClientSession::ReConnect).
  int ReconnectSession(unsigned int sessionId, unsigned int* closedLink = nullptr);
  int SetProxyInfo(const char* text, unsigned int flags);
  int HttpRequestData(unsigned int& requestId, CH_HttpRequestParam& param, unsigned int flags);

  int HandleTimer(int tick) { return _HandleTimer(tick); }
  int _HandleTimer(int tick);
  int StartTimerThread();
  void StopTimerThread();

  int _ConnectSession(unsigned int sessionId, unsigned int linkMode, unsigned int group, const char* addressList,
                      const char* proxy);
  int _SendData(unsigned int sessionId, const char* data, int length, unsigned int flags);
  int _CloseSession(unsigned int sessionId, unsigned int mode);
  pendrel::CTLRefPtr<CClientSession> CreateSession(unsigned int sessionId);
  pendrel::CTLRefPtr<CClientSession> FindSession(unsigned int sessionId);
  void CheckSession();
  int GetSessionCount();

  void _CreateReceiveThread(int count);
  void _ClearReceiveThread();
  int GetOneShotCount();
  // For the workers.
  pendrel::CCriticalSection& ReceiveLock() { return m_csReceive; }
  void ForgetOneShot(CClientReceiveThread* worker);

  CClientHandle* GetClientHandle() const { return m_pHandle.load(); }

 private:
  int EventFunc(CClientSession* session, unsigned int event, unsigned int value, CAddressInfo* address, void* data);
  int ReceiveDataFunc(CClientSession* session, const char* data, int length, int parameter);
  int OnConnectFunc(CClientSession* session, int testFlag, pendrel::CTLSmartBuffer& packet);
  int ServerReplyFunc(CClientSession* session, const char* data, int length, pendrel::CString& text);
  static void* HandleTimerProc(void* module);
  CClientReceiveThread* _FindReceiveThread(unsigned int sessionId);
  int CloseSessionsOf(unsigned int id);

  void* m_hTimerThread = nullptr;
  std::atomic<CClientHandle*> m_pHandle{nullptr};
  unsigned char m_byFlags = 0;  // bit 0: the handle was given, not owned
  pendrel::CCriticalSection m_csSession;
  pendrel::CTLMapDWORDToRefPtr<CClientSession> m_mapSession;
  pendrel::CCriticalSection m_csReceive;
  std::vector<CClientReceiveThread*> m_pool;
  std::vector<CClientReceiveThread*> m_oneShots;
  std::atomic<bool> m_bTimerStop{false};
  pendrel::CEvent m_evTimer;
};
