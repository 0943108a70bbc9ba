#pragma once
// What the trade session tests share: a session on a server type of its own with environment
// domains no other test uses, and checks of the session's output made with OpenSSL and zlib
// directly, never with the library's own crypto functions.

#include <array>
#include <string>

#include "clientinterface/CServerListInfo.h"
#include "trade_client/CTradeSessionData.h"
#include "util/CTLRefPtr.h"

namespace tradekit {

using KeyMaterial = std::array<unsigned char, CTradeSessionData::KEY_MATERIAL_SIZE>;

// The DES key the server derives from the account's first 8 bytes, then the initial vector.
KeyMaterial AccountKeyMaterial(const std::string& account, const std::string& iv);
// DES-CBC without padding; the length must be a multiple of 8.
std::string DesCbcDecipher(const std::string& data, const KeyMaterial& key);
std::string Md5(const std::string& data);
// Whether the signature, opened with the public record's key (PKCS #1 type 1), holds exactly the
// MD5 digest of data.
bool SignatureHoldsMd5(const std::string& signature, const std::string& data, const unsigned char* publicRecord);
// zlib's inflate of a whole stream; empty on failure.
std::string Inflate(const std::string& data, std::size_t size);

// A packed request as the server reads it: the plain or the compressed form deciphered (and
// inflated), with the zero padding of the plain form still at its end.
std::string OpenPacket(const std::string& packet, const KeyMaterial& key);

unsigned int U32At(const std::string& bytes, std::size_t at);
unsigned int U16At(const std::string& bytes, std::size_t at);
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
