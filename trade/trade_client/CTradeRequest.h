#pragma once
// The engine request that carries one trade request to the trade module, with the session it is
// meant for and how the session may queue it.
// Thread safety: none; a request belongs to its sender, a clone to whoever made it.

#include <memory>

#include "clientinterface/CQLBaseRequest.h"
#include "trade_client/CTradeRequestData.h"

class CTradeRequest : public CQLBaseRequest {
  TL_DECLARE_DYNCREATE(CTradeRequest)

 public:
  // Options: the low 4 bits a queue priority 0-14, 15 never queues; 0x10 sends even while a
  // reply is awaited.
  static constexpr unsigned int OPTION_PRIORITY_MASK = 0xF;
  static constexpr unsigned int OPTION_NEVER_QUEUE = 0xF;
  static constexpr unsigned int OPTION_SEND_WHILE_AWAITING = 0x10;

  CTradeRequest();
  // A deep copy: the engine request, a clone of the packet (none when other has none), session
  // id and options; null gives an empty request.
  explicit CTradeRequest(const CTradeRequest* other);
  ~CTradeRequest() override;

  CQLBaseRequest* CloneObject() const override;

  // Created empty on first call.
  CTradeRequestData* GetTradePacket();
  // Null while none was made.
  const CTradeRequestData* PeekTradePacket() const { return m_packet.get(); }

  // 0 means the module's current session.
  unsigned int GetSessionId() const { return m_dwSessionID; }
  void SetSessionId(unsigned int sessionId) { m_dwSessionID = sessionId; }
  unsigned int GetTradeOptions() const { return m_dwOptions; }
  void SetTradeOptions(unsigned int options) { m_dwOptions = options; }

 private:
  std::unique_ptr<CTradeRequestData> m_packet;
  unsigned int m_dwSessionID = 0;
  unsigned int m_dwOptions = 0;
};
