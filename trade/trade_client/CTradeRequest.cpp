/*
 * Implements the deep copy of a trade engine request and its lazily created packet.
 */
#include "trade_client/CTradeRequest.h"

TL_IMPLEMENT_DYNCREATE(CTradeRequest, CQLBaseRequest)

CTradeRequest::CTradeRequest() = default;

CTradeRequest::CTradeRequest(const CTradeRequest* other) : CQLBaseRequest(other) {
  if (other == nullptr) return;
  // The packet is cloned rather than shared, so the copy and the original can be changed and
  // packed independently.
  if (other->m_packet != nullptr) m_packet.reset(other->m_packet->CloneRequest());
  m_dwSessionID = other->m_dwSessionID;
  m_dwOptions = other->m_dwOptions;
}

CTradeRequest::~CTradeRequest() = default;

CQLBaseRequest* CTradeRequest::CloneObject() const { return new CTradeRequest(this); }

CTradeRequestData* CTradeRequest::GetTradePacket() {
  // The packet is made on first use, so SendModuleRequest always has a packet to pack, even for a
  // request nobody filled.
  if (m_packet == nullptr) m_packet.reset(new CTradeRequestData);
  return m_packet.get();
}
