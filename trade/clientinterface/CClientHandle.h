#pragma once
// The policy object of a module between its module interface and its client module: before a
// connect, a send or a close it names the sessions the operation touches (PreConnect,
// PreSendData, PreClose); it turns session events and received data into CH_COMM_EVENT records
// for two callbacks the module interface installs; it gives derived handles one entry into the
// client module's session operations (OperateSession); and it keeps the module's proxy setting,
// base folder and HTTP requests.
//
// Ids: a session id is a comm id in bits 16-31 and a session number in bits 0-15. Two process-wide
// counters start at 16 (the first comm id is 0x110000, the first extra session number 17); on
// wrap-around they skip 0 in their low 16 bits, since session number 0 would read as a comm id
// and comm id 0 means "new".
// Thread safety: events and data come from network and engine threads, operations from module
// requests; the handle holds no lock around callbacks, and the proxy fields are not locked.

#include <map>

#include "clientinterface/CAddressInfo.h"
#include "clientinterface/CHandleHttpEvent.h"
#include "file/CTLObject.h"
#include "thread/CCriticalSection.h"
#include "util/FastDelegate.h"
#include "util/mfcport/CString.h"

namespace pendrel {
class CTLPackFilter;
class CTLSmartBuffer;
}
struct CH_COMM_EVENT;
struct CH_ConnectParam;
struct CH_SendParam;
struct CH_HttpRequestParam;
class CTLHttpRequest;

// (record, event parameter, extra pointer) -> the session's reaction
using CH_EventCallback = fastdelegate::FastDelegate3<CH_COMM_EVENT*, unsigned int, void*, int>;
// (record, data, length)
using CH_ReceiveCallback = fastdelegate::FastDelegate3<CH_COMM_EVENT*, const char*, int, int>;
// (id, operation word, operation data, length)
using CH_OperateCallback = fastdelegate::FastDelegate4<unsigned int, unsigned int, void*, int, int>;

class CClientHandle : public pendrel::CTLObject {
 public:
  static constexpr unsigned int FLAG_PROXY_READ = 0x1;
  static constexpr unsigned int FLAG_PROXY_USE = 0x2;
  static constexpr unsigned int FLAG_RUNNING = 0x4;

  CClientHandle();
  ~CClientHandle() override;
  CClientHandle(const CClientHandle&) = delete;
  CClientHandle& operator=(const CClientHandle&) = delete;

  static long volatile m_dwCommID;
  static long volatile m_dwSessionID;
  // The new session's number; comm id 0 draws a fresh comm id and gives session number 1.
  static unsigned int CreateSessionID(unsigned int& commId, unsigned int& sessionId);
  static unsigned int GetCommID(unsigned int id) { return id & 0xFFFF0000u; }
  static bool IsSessionID(unsigned int id) { return (id & 0xFFFFu) != 0; }
  // A fresh comm id (low 16 bits of the comm counter in the high half).
  static unsigned int NewCommID();

  // Stores the options (when not 0) and the base folder's full path, attaches the HTTP sink;
  // the result of _InitHandle.
  int InitHandle(const char* path, unsigned int options);
  void InitHttpRequest();
  void _CloseHandle();
  int SetProxyInfo(const char* text, unsigned int flags);
  // 0 while the proxy is in use, else -1; the stored setting is read at most once.
  int GetProxyInfo(pendrel::CString& proxy);
  int OnTimer(int tick);
  // -1 without the session-operation callback.
  int OperateSession(unsigned int id, unsigned int operation, void* data, int length);
  int OnReceiveData(CH_COMM_EVENT* record, const char* data, int length);
  int OnEvent(CH_COMM_EVENT* record, unsigned int parameter, CAddressInfo* address, void* extra);

  // HTTP requests, kept in a table under their ids. Caller flags: low nibble the link type (1
  // fast-URL, 2 random), 0x10000000 asynchronous (the outcome arrives as events), 0x20000000 and
  // 0x40000000 passed on as request flags 0x2 and 0x4 (reuse).
  // Synchronous: 0 and the body appended to the parameter's buffer on status 200 (or 0), else -1.
  int HttpRequestData(unsigned int& requestId, CH_HttpRequestParam& param, unsigned int flags);
  // A reusable request under the id, one on the same host (flag 0x40000000), or a new one.
  CTLHttpRequest* CreateHttpRequest(unsigned int& requestId, CH_HttpRequestParam& param, unsigned int flags);
  int SendHttpRequest(CTLHttpRequest* request, const char* url, const char* body, int length, unsigned int flags,
                      unsigned int contextId);
  CTLHttpRequest* FindHttpRequest(unsigned int requestId);
  // A request that is not reusable is closed and marked for deletion.
  void CloseHttpRequest(unsigned int requestId);
  void CloseHttpRequest(CTLHttpRequest* request);
  // Deletes the requests that are done.
  void CheckHttpRequest();
  // Detaches the event sink, then deletes every request.
  void ClearHttpRequest();
  // The table key and event session id of a request: the hash of its address.
  static unsigned int HttpRequestID(const CTLHttpRequest* request);

  virtual void CloseHandle();
  virtual int RunHandle();
  virtual int _InitHandle() { return 0; }
  virtual void _WriteProxyInfo() {}
  virtual void _ReadProxyInfo() {}
  virtual void _CheckSomething(int) {}
  virtual int PreConnect(unsigned int connectMode, const char* serverName, const char* address, unsigned int& commId,
                         CH_ConnectParam* params, int capacity);
  virtual int PreSendData(unsigned int id, const char* data, int length, CH_SendParam* params, int capacity);
  virtual int PreClose(unsigned int id, unsigned int* sessionIds, int capacity);
  virtual int HandleEvent(unsigned int sessionId, unsigned int eventCode, unsigned int parameter,
                          CAddressInfo* address, void* extra);
  virtual int HandleReceiveData(unsigned int sessionId, const char* data, int length, int parameter);
  virtual int OnConnect(unsigned int sessionId, unsigned int testFlag, pendrel::CTLSmartBuffer& packet);
  virtual int OnServerReply(unsigned int sessionId, const char* data, int length, pendrel::CString& text);
  virtual pendrel::CTLPackFilter* CreatePackFilter(unsigned int sessionId);
  virtual int OnHttpEvent(CH_COMM_EVENT* record, unsigned int code);
  virtual int OnHttpReceiveData(CH_COMM_EVENT* record, const char* data, int length);

  // Copies the host (32 characters at most, NUL-terminated only when shorter) and the port.
  static void SetRecordAddress(CH_COMM_EVENT& record, const CAddressInfo& address);

  CH_EventCallback m_fnEvent;
  CH_ReceiveCallback m_fnReceive;
  CH_OperateCallback m_fnOperate;
  unsigned int m_dwOptions = 0;
  unsigned int m_dwFlags = 0;
  pendrel::CString m_strProxy;
  pendrel::CString m_strBasePath;

 protected:
  pendrel::CCriticalSection m_httpLock;
  std::map<unsigned int, CTLHttpRequest*> m_httpRequests;
  CHandleHttpEvent m_httpEvent;

 private:
  static unsigned int RequestFlags(unsigned int flags);
  static bool IsHttpFailure(int result) { return result < 0 || (result != 0 && result != 200); }
};
