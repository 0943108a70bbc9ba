#pragma once
// The engine response that carries one decoded trade reply back to the application, with the
// session and link it came from. Copies share the reply data.
// Thread safety: none of its own; the reply data is shared only through its reference count.

#include "clientinterface/CQLBaseResponse.h"
#include "trade_client/CTradeReplyData.h"
#include "util/CTLRefPtr.h"

class CTradeResponse : public CQLBaseResponse {
  TL_DECLARE_DYNCREATE(CTradeResponse)

 public:
  CTradeResponse(unsigned int registerId = 0, unsigned int eventKey = 0, CQLBaseRequest* request = nullptr);
  // Shares source's reply data and copies its session and communication ids.
  explicit CTradeResponse(const CTradeResponse* source);
  ~CTradeResponse() override;

  CQLBaseResponse* CloneObject() const override;

  // A new reference to the reply data; empty when none.
  pendrel::CTLRefPtr<CTradeReplyData> GetTradeReplyPacket() const { return m_reply; }
  void SetTradeReplyPacket(const pendrel::CTLRefPtr<CTradeReplyData>& reply) { m_reply = reply; }

  unsigned int m_dwSessionID = 0;
  unsigned int m_dwCommID = 0;

 private:
  pendrel::CTLRefPtr<CTradeReplyData> m_reply;
};
