#pragma once
// The state of one trade session: one account logged in to one broker's trade server over one
// link of the engine. The trade handle calls the operations below for the session's link.
// Thread safety: the handle holds a reference for the time of each call.

#include "clientinterface/CSessionData.h"

namespace pendrel {
class CTLSmartBuffer;
}
class CTradeReplyData;
class CTradeRequestData;
struct CTradeRequestParam;

class CTradeSessionData : public CSessionData {
 public:
  // PacketRequest: queued, or refused by the queue.
  static constexpr int PACKET_QUEUED = -1002;
  static constexpr int PACKET_QUEUE_REFUSED = -1001;
  // What a stand-in answers: the operation does nothing yet.
  static constexpr int NOT_BUILT = -1;

  // Every operation below is a stand-in until session login and reply decoding land: it
  // refuses with NOT_BUILT and writes nothing.

  // Domains and options from the module domain; 0.
  virtual int InitTradeSessionData(const char* moduleDomain);
  // Writes the connect preamble (flag bit 0: a test connection); 0.
  virtual int OnConnect(unsigned int connectFlags, pendrel::CTLSmartBuffer& buffer);
  // The result code of the server's reply to the preamble; text gets its return text.
  virtual int OnServerReply(const char* reply, int length, pendrel::CString& text);
  // Appends the login request; 0.
  virtual int BuildLoginRequest(pendrel::CTLSmartBuffer& buffer);
  // Step 1 the trade-password request, 2 the login completion; 0, -1 for another step.
  virtual int BuildOperatorRequest(int step, pendrel::CTLSmartBuffer& buffer);
  // Decodes one packet into reply: 0 ordinary, 1 after the login reply, 2 after the
  // trade-password reply, or a negative code.
  virtual int HandleReceiveData(const char* data, int length, CTradeReplyData& reply);
  // 0 with a packet in buffer, PACKET_QUEUED or PACKET_QUEUE_REFUSED.
  virtual int PacketRequest(CTradeRequestData& packet, CTradeRequestParam& param, pendrel::CTLSmartBuffer& buffer);
  // Packs the first queued request when it may go; 0, else -1.
  virtual int BuildQueueRequest(pendrel::CTLSmartBuffer& buffer);
};
