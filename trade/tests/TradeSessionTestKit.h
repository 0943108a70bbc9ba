#pragma once
// What the trade session tests share: a session on a server type of its own with environment
// domains no other test uses, and checks of the session's output made with OpenSSL and zlib
// directly, never with the library's own crypto functions.

#include <string>

#include "clientinterface/CServerListInfo.h"
#include "support/BrokerCrypto.h"
#include "trade_client/CTradeSessionData.h"
#include "util/CTLRefPtr.h"

namespace tradekit {

using KeyMaterial = testsupport::TradeKeyMaterial;

// The server's crypto, made with OpenSSL and zlib directly.
using testsupport::AccountKeyMaterial;
using testsupport::DesCbcDecipher;
using testsupport::Inflate;
using testsupport::Md5;
using testsupport::OpenPacket;
using testsupport::SignatureHoldsMd5;

using testsupport::U16At;
using testsupport::U32At;
// The 317-byte head of a reply of the type word answering the sequence.
std::string ReplyHead(unsigned int typeWord, unsigned int sequence);
// One record of the server's first reply: i16 LE length (3 + data), kind, data.
std::string FirstReplyRecord(unsigned char kind, const std::string& data);
// The text of a buffer.
std::string Text(const pendrel::CTLSmartBuffer& buffer);

// A session on server type typeName (flags typeId) whose module domain no other session shares.
class SessionKit {
 public:
  explicit SessionKit(unsigned int typeId = 65537, const char* typeName = "Broker");

  CTradeSessionData& operator*() { return *session_; }
  CTradeSessionData* operator->() { return session_; }
  void Env(const char* name, const char* value);
  void ModuleEnv(const char* name, const char* value);
  // A new link, then what the login leaves: the account's key, the state logged in.
  void LogIn(const char* account = "A123", const char* tradePassword = "tp");
  const KeyMaterial& Key() const { return key_; }

 private:
  pendrel::CTLRefPtr<CTradeSessionData> session_;
  KeyMaterial key_{};
};

}  // namespace tradekit
