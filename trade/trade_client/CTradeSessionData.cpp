#include "trade_client/CTradeSessionData.h"

// Stand-ins: each refuses until session login and reply decoding replace it.

int CTradeSessionData::InitTradeSessionData(const char*) { return NOT_BUILT; }

int CTradeSessionData::OnConnect(unsigned int, pendrel::CTLSmartBuffer&) { return NOT_BUILT; }

int CTradeSessionData::OnServerReply(const char*, int, pendrel::CString&) { return NOT_BUILT; }

int CTradeSessionData::BuildLoginRequest(pendrel::CTLSmartBuffer&) { return NOT_BUILT; }

int CTradeSessionData::BuildOperatorRequest(int, pendrel::CTLSmartBuffer&) { return NOT_BUILT; }

int CTradeSessionData::HandleReceiveData(const char*, int, CTradeReplyData&) { return NOT_BUILT; }

int CTradeSessionData::PacketRequest(CTradeRequestData&, CTradeRequestParam&, pendrel::CTLSmartBuffer&) {
  return NOT_BUILT;
}

int CTradeSessionData::BuildQueueRequest(pendrel::CTLSmartBuffer&) { return NOT_BUILT; }
