// The checks open the session's output with OpenSSL's DES and RSA functions of the older
// interface, the form the trade server's protocol is written in.
#define OPENSSL_API_COMPAT 0x10100000L

#include "TradeSessionTestKit.h"

#include <openssl/bn.h>
#include <openssl/des.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "clientinterface/CClientEnvConfig.h"
#include "util/CTLSmartBuffer.h"

namespace tradekit {

namespace {

constexpr std::size_t kZipHead = 16;
constexpr std::size_t kModulusOffset = 2;
constexpr std::size_t kNumberWidth = 256;

}  // namespace

KeyMaterial AccountKeyMaterial(const std::string& account, const std::string& iv) {
  unsigned char a[8] = {};
  std::memcpy(a, account.data(), account.size() < 8 ? account.size() : 8);
  KeyMaterial key{};
  key[0] = a[0] | 0x80;
  for (int i = 1; i < 8; ++i) key[i] = a[i - 1] ^ (a[i] | 0x80);
  std::memcpy(key.data() + 8, iv.data(), iv.size() < 8 ? iv.size() : 8);
  return key;
}

std::string DesCbcDecipher(const std::string& data, const KeyMaterial& key) {
  DES_cblock desKey;
  DES_cblock iv;
  std::memcpy(desKey, key.data(), 8);
  std::memcpy(iv, key.data() + 8, 8);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&desKey, &schedule);
  std::string plain(data.size(), '\0');
  DES_ncbc_encrypt(reinterpret_cast<const unsigned char*>(data.data()), reinterpret_cast<unsigned char*>(plain.data()),
                   static_cast<long>(data.size()), &schedule, &iv, DES_DECRYPT);
  return plain;
}

std::string Md5(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
  return std::string(reinterpret_cast<char*>(digest), length);
}

bool SignatureHoldsMd5(const std::string& signature, const std::string& data, const unsigned char* publicRecord) {
  RSA* rsa = RSA_new();
  BIGNUM* n = BN_bin2bn(publicRecord + kModulusOffset, kNumberWidth, nullptr);
  BIGNUM* e = BN_bin2bn(publicRecord + kModulusOffset + kNumberWidth, kNumberWidth, nullptr);
  RSA_set0_key(rsa, n, e, nullptr);
  std::vector<unsigned char> recovered(static_cast<std::size_t>(RSA_size(rsa)));
  const int length = RSA_public_decrypt(static_cast<int>(signature.size()),
                                        reinterpret_cast<const unsigned char*>(signature.data()), recovered.data(),
                                        rsa, RSA_PKCS1_PADDING);
  RSA_free(rsa);
  return length == 16 && std::string(reinterpret_cast<char*>(recovered.data()), 16) == Md5(data);
}

std::string Inflate(const std::string& data, std::size_t size) {
  std::string out(size, '\0');
  uLongf length = size;
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                 data.size()) != Z_OK)
    return std::string();
  out.resize(length);
  return out;
}

std::string OpenPacket(const std::string& packet, const KeyMaterial& key) {
  if (packet.size() < kZipHead) return std::string();
  if ((static_cast<unsigned char>(packet[7]) & 0x20) == 0)
    return packet.substr(0, 8) + DesCbcDecipher(packet.substr(8), key);
  const std::string zipped = DesCbcDecipher(packet.substr(kZipHead), key).substr(0, U16At(packet, 12));
  return Inflate(zipped, U16At(packet, 14));
}

unsigned int U32At(const std::string& bytes, std::size_t at) {
  unsigned int value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

unsigned int U16At(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::string ReplyHead(unsigned int typeWord, unsigned int sequence) {
  std::string head(317, '\0');
  head[0] = '\xFD';
  head[1] = '\xFF';
  head[6] = static_cast<char>(typeWord & 0xFF);
  head[7] = static_cast<char>(typeWord >> 8);
  std::memcpy(head.data() + 140, &sequence, 4);
  return head;
}

std::string FirstReplyRecord(unsigned char kind, const std::string& data) {
  const std::size_t length = 3 + data.size();
  return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8), static_cast<char>(kind)} +
         data;
}

std::string Text(const pendrel::CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  return data != nullptr ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

SessionKit::SessionKit(unsigned int typeId, const char* typeName) : session_(new CTradeSessionData) {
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
  session_->_clear_trade_context();
  session_->_set_account(account);
  session_->_set_tradepwd(tradePassword);
  key_ = AccountKeyMaterial(account, "IV345678");
  session_->SetSessionKeyMaterial(key_.data());
  session_->SetLoginState(CTradeSessionData::STATE_LOGGED_IN);
}

}  // namespace tradekit
