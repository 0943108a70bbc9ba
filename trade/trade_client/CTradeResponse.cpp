/*
 * Builds trade responses and their clones, which share one reply through its reference count.
 */
#include "trade_client/CTradeResponse.h"

TL_IMPLEMENT_DYNCREATE(CTradeResponse, CQLBaseResponse)

CTradeResponse::CTradeResponse(unsigned int registerId, unsigned int eventKey, CQLBaseRequest* request)
    : CQLBaseResponse(registerId, eventKey, request) {}

CTradeResponse::CTradeResponse(const CTradeResponse* source) : CQLBaseResponse(source) {
  if (source == nullptr) return;
  // Copying the CTLRefPtr adds a reference, so the clone and the source point to the same reply
  // data.
  m_reply = source->m_reply;
  m_dwSessionID = source->m_dwSessionID;
  m_dwCommID = source->m_dwCommID;
}

CTradeResponse::~CTradeResponse() = default;

CQLBaseResponse* CTradeResponse::CloneObject() const { return new CTradeResponse(this); }
