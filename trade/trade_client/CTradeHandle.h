#pragma once
// The client handle of the trade module. For the engine it allocates trade session data, writes
// the connect preamble, reads the server's answer to it, sends the login when the link is up,
// decodes each received packet into a reply for the module and then sends the next login step
// or one queued request, and sends the requests the module packs. It keeps the trade INI files
// of the system, the broker ("Product") and the user ("UserName") open in the configuration
// store, reopening them when those environment values change, and applies "LogLevel" to the
// trade log. All three are read in the module domain only.
// Thread safety: network threads call the link operations, the sender SendRequest, the engine
// thread the timer; the handle holds a reference to a session for each call. The stored
// product, user name and log level texts are not locked.

#include <mutex>
#include <vector>

#include "clientinterface/CQovanHandle.h"
#include "trade_client/CTradeSessionData.h"

struct CTradeRequestParam;
class CTradeRequestData;

class CTradeHandle : public CQovanHandle {
 public:
  // (log mode, log file path); the trade log's one setter, replaceable for tests.
  using LogModeSetter = int (*)(unsigned int, const char*);

  CTradeHandle();
  // Removes every configuration it opened.
  ~CTradeHandle() override;

  int _InitHandle() override;
  void _CheckSomething(int tick) override;
  int HandleEvent(unsigned int sessionId, unsigned int eventCode, unsigned int parameter, CAddressInfo* address,
                  void* extra) override;
  // 0 for a packet of 4 bytes or fewer or an unknown session; else the session's decoding result.
  int HandleReceiveData(unsigned int sessionId, const char* data, int length, int receiveFlags) override;
  // 1 when the session wrote the preamble for the engine to send, else 0.
  int OnConnect(unsigned int sessionId, unsigned int connectFlags, pendrel::CTLSmartBuffer& buffer) override;
  // -2 for a reply under 5 bytes or an unknown session; else the session's result.
  int OnServerReply(unsigned int sessionId, const char* data, int length, pendrel::CString& text) override;
  CSessionData* AllocSessionData() override;
  int InitSessionData(CSessionData* data) override;

  // Reopens the broker and user files and reloads the server lists after "Product" or "UserName"
  // changed; 0.
  int OnEnvVariableChanged();
  // 0 sent, 1 queued, -2 the queue refused it, -1 no session, packing or send failed. A comm id
  // names its first session.
  int SendRequest(CTradeRequestData& packet, CTradeRequestParam& param);
  // The session forgets the listed requests it awaits or holds queued (CTradeSessionData::
  // ForgetRequests); unsent gets the context ids of those never sent. The awaited request
  // forgotten, the first queued one goes. 0, -1 no session.
  int ForgetRequests(unsigned int sessionId, const CTradeContextIds& listed, std::vector<unsigned int>& unsent);

  // The delegates of ForeachTradeConfig: open (folders made, flags | 0x40) or remove; 0.
  int HandleTradeConfig(unsigned int level, const char* path, unsigned int flags);
  int RemoveTradeConfig(unsigned int level, const char* path, unsigned int flags);
  void ClearConfig();

  LogModeSetter m_fnSetLogMode;

 protected:
  int _SendRequest(unsigned int sessionId, const pendrel::CTLSmartBuffer& buffer);
  int _SendRequest(unsigned int sessionId, const char* data, int length);
  // The session's trade data, held for the caller; null when unknown or not a trade session.
  pendrel::CTLRefPtr<CTradeSessionData> FindTradeSession(unsigned int id);

 private:
  pendrel::CString ModuleVariable(const char* name);
  void OpenLevel(unsigned int level);
  void RemoveLevel(unsigned int level);
  void _InitUserNameConfig(const char* userName);
  void _InitBeforeRun();
  void _SendLoginRequest(unsigned int sessionId, CTradeSessionData& session);
  void SendNextStep(unsigned int sessionId, CTradeSessionData& session, int result);
  // The first queued request, when the session lets one go.
  void SendQueuedRequest(unsigned int sessionId, CTradeSessionData& session);
  // The connect head from commu.ini; zeros (and one warning per handle) when it is missing.
  void ReadConnectHead(unsigned char head[CTradeSessionData::CONNECT_HEAD_SIZE]);

  // Packing gives a request its sequence number; the request goes on the wire under the same
  // lock, so the broker reads the numbers in order whichever threads send.
  std::recursive_mutex m_sendOrder;
  pendrel::CString m_strProduct;
  pendrel::CString m_strUserName;
  pendrel::CString m_strLogLevel;
  bool m_bConnectHeadWarned = false;
};
