/*
 * Builds raw pieces of server replies and the session that the trade session tests use. SessionKit
 * sets up a session on its own server type and domain, lets tests set variables in that domain,
 * and puts it in the logged-in state with a known key.
 */
#include "TradeSessionTestKit.h"

#include <atomic>
#include <cstring>

#include "clientinterface/CClientEnvConfig.h"
#include "util/CTLSmartBuffer.h"

namespace tradekit {

std::string ReplyHead(unsigned int typeWord, unsigned int sequence) {
  // A zero head of 317 bytes, with the marker FD FF at 0, the type word little-endian at 6, and
  // the sequence copied in host byte order at 140.
  std::string head(317, '\0');
  head[0] = '\xFD';
  head[1] = '\xFF';
  head[6] = static_cast<char>(typeWord & 0xFF);
  head[7] = static_cast<char>(typeWord >> 8);
  std::memcpy(head.data() + 140, &sequence, 4);
  return head;
}

std::string FirstReplyRecord(unsigned char kind, const std::string& data) {
  // The length counts its own two bytes and the kind: 5 data bytes give 08 00, then the kind, then
  // the data.
  const std::size_t length = 3 + data.size();
  return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8), static_cast<char>(kind)} +
         data;
}

std::string Text(const pendrel::CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  // A buffer with no data gives an empty string.
  return data != nullptr ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

SessionKit::SessionKit(unsigned int typeId, const char* typeName) : session_(new CTradeSessionData) {
  // The counter gives each session a distinct domain name (trade.kit1, trade.kit2 and so on), even
  // across threads.
  static std::atomic<int> made{0};
  pendrel::CTLRefPtr<CServerListInfo> list(new CServerListInfo);
  list->InitServerType(typeName, ("," + std::to_string(typeId) + "," + typeName).c_str());
  session_->m_pServerList = list;
  session_->InitTradeSessionData(("trade.kit" + std::to_string(++made)).c_str());
}

void SessionKit::Env(const char* name, const char* value) {
  SetClientEnvVariable(session_->GetSessionDomain().c_str(), name, value);
}

void SessionKit::ModuleEnv(const char* name, const char* value) {
  SetClientEnvVariable(session_->GetModuleDomain().c_str(), name, value);
}

void SessionKit::LogIn(const char* account, const char* tradePassword) {
  // The context is cleared first so nothing of an earlier login remains.
  session_->_clear_trade_context();
  session_->_set_account(account);
  session_->_set_tradepwd(tradePassword);
  // The key derives from the account and the fixed IV "IV345678", and is handed to the session
  // before the state changes.
  key_ = AccountKeyMaterial(account, "IV345678");
  session_->SetSessionKeyMaterial(key_.data());
  session_->SetLoginState(CTradeSessionData::STATE_LOGGED_IN);
}

}  // namespace tradekit
