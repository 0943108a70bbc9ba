#pragma once
// One instance of the "trade" module in the engine: it turns the application's trade requests
// into packed packets through its trade handle, and decoded replies into trade responses. A
// reply that answers a request goes back by its context id; one that answers none carries an
// event key: EVENT_LOGIN for a login-phase reply, else EVENT_TRADE.
// Thread safety: requests arrive on the sender's thread, replies on a network thread; the module
// holds no lock of its own.

#include "clientinterface/CModuleInterfaceBase.h"

class CTradeHandle;

class CTradeModuleInterface : public CModuleInterfaceBase {
 public:
  static constexpr unsigned int EVENT_TRADE = 0x100000;
  static constexpr unsigned int EVENT_LOGIN = 0x100010;
  // "retcode"s of SendModuleRequest.
  static constexpr unsigned int RETCODE_NOT_SENT = 0x10009;
  static constexpr unsigned int RETCODE_NOT_QUEUED = 0x1000A;
  static constexpr unsigned int RETCODE_QUEUED = 0x1000B;

  // Tears the client objects down as the engine's release does, when that has not run.
  ~CTradeModuleInterface() override;

  int OnEnvVariableChanged() override;
  int GetConfigFileModifyTime(unsigned int, const char*) override { return -1; }
  // 1 sent or queued (queued: "retcode" RETCODE_QUEUED), -1 not sent (see the RETCODE_s). Sent
  // or queued, "link_serial" names the link it goes out on (queued: if it ever goes).
  int SendModuleRequest(CQLBaseRequest& request, unsigned int contextId) override;
  // The engine's functions, and "forget_requests" ("sessionid"; 0 the current one): the session
  // forgets the requests "contexts" lists (context ids separated by ","; every request without
  // the value), which are never sent afterwards and whose late replies reach nobody, and
  // "unsent_contexts" lists the context ids of those never sent, separated by ",". 1, or -1
  // without such a session or for a malformed list (nothing forgotten).
  int CallModuleFunction(CQLBaseRequest& request) override;
  // data is the decoded CTradeReplyData; the response holds a reference to it.
  CQLBaseResponse* PacketModuleResponse(CH_COMM_EVENT* event, const char* data, int length) override;
  int _CreateClientModule(unsigned int options, unsigned int& flags, unsigned int& value) override;
  void _DeleteClientModule() override;

 protected:
  CTradeHandle* TradeHandle() const;
};

// The engine's factory of trade modules.
CModuleInterfaceBase* _create_quota_module();
