#pragma once
// A trade session for handle and module tests (trade/trade_client/CTradeSessionData.h): each
// operation records its call and answers as scripted, writing a marker text into the buffer it
// was given ("login", "op<step>", "queued", "packed", "preamble") so a test sees what was sent.
// Header only: the support library does not link the trade library.
// Thread safety: none; tests drive it from one thread.

#include <optional>
#include <string>
#include <vector>

#include "trade_client/CTradeContextIds.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequestParam.h"
#include "trade_client/CTradeSessionData.h"
#include "util/CTLSmartBuffer.h"

namespace testsupport {

class ScriptedTradeSession : public CTradeSessionData {
 public:
  int initAnswer = 0;
  int connectAnswer = 0;
  int serverReplyAnswer = 0;
  int loginAnswer = 0;
  int operatorAnswer = 0;
  int receiveAnswer = 0;
  unsigned int replyContextId = 0;  // set on each decoded reply
  unsigned short replyType = 0;
  int packetAnswer = 0;
  unsigned int linkSerialAnswer = 0;  // the link packing names
  int queueAnswer = -1;
  Forgotten forgetAnswer;

  std::vector<std::string> calls;
  std::string moduleDomain;
  CTradeRequestParam lastParam;
  std::optional<CTradeContextIds> forgetListed;  // what ForgetRequests was last given

  int InitTradeSessionData(const char* domain) override {
    calls.push_back("init");
    moduleDomain = domain != nullptr ? domain : "";
    return initAnswer;
  }
  int OnConnect(unsigned int flags, pendrel::CTLSmartBuffer& buffer) override {
    calls.push_back("connect " + std::to_string(flags));
    return Write(buffer, "preamble", connectAnswer);
  }
  int OnServerReply(const char*, int length, pendrel::CString& text) override {
    calls.push_back("server reply " + std::to_string(length));
    text = "\x07ok";
    return serverReplyAnswer;
  }
  int BuildLoginRequest(pendrel::CTLSmartBuffer& buffer) override {
    calls.push_back("login");
    return Write(buffer, "login", loginAnswer);
  }
  int BuildOperatorRequest(int step, pendrel::CTLSmartBuffer& buffer) override {
    calls.push_back("op" + std::to_string(step));
    return Write(buffer, "op" + std::to_string(step), operatorAnswer);
  }
  int HandleReceiveData(const char* data, int length, CTradeReplyData& reply) override {
    calls.push_back("receive " + std::string(data, length));
    reply.SetContextData(replyContextId, 0, 0);
    reply.SetReplyType(replyType);
    return receiveAnswer;
  }
  int PacketRequest(CTradeRequestData&, CTradeRequestParam& param, pendrel::CTLSmartBuffer& buffer) override {
    calls.push_back("packet");
    param.m_dwLinkSerial = linkSerialAnswer;
    lastParam = param;
    return Write(buffer, "packed", packetAnswer);
  }
  int BuildQueueRequest(pendrel::CTLSmartBuffer& buffer) override {
    calls.push_back("queue");
    return Write(buffer, "queued", queueAnswer);
  }
  Forgotten ForgetRequests(const CTradeContextIds& listed) override {
    calls.push_back("forget");
    forgetListed = listed;
    return forgetAnswer;
  }

 private:
  static int Write(pendrel::CTLSmartBuffer& buffer, const std::string& text, int answer) {
    if (answer == 0) buffer.AppendDataEx(text.data(), static_cast<int>(text.size()));
    return answer;
  }
};

}  // namespace testsupport
