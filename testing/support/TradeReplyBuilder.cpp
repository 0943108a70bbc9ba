#include "support/TradeReplyBuilder.h"

#include <string>

#include "support/TradeWireLayout.h"

namespace testsupport {

namespace {

using namespace tradewire;

constexpr std::size_t kDigestAreaEnd = kDigestAt + kSignatureArea;
constexpr std::size_t kFlagsWordAt = 214;
constexpr std::size_t kDefaultPasswordAt = 290;
constexpr std::size_t kCompressAt = 291;
constexpr std::size_t kQuickIvAt = 317;
constexpr std::size_t kQuickReplySize = 330;
constexpr std::size_t kKeyBlockAt = 319;
constexpr std::size_t kServerPublicAt = 1759;
constexpr std::size_t kRsaBlockAt = 2273;
constexpr std::size_t kRsaBlockSize = 128;
constexpr std::size_t kKeyInfoSize = 2401;
constexpr std::size_t kPrivateFiller = 14;
constexpr std::size_t kOuterHead = 10;
constexpr unsigned short kZlibBody = 0x1000;

void PutU16(std::string& bytes, std::size_t at, unsigned int value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& bytes, std::size_t at, unsigned int value) {
  PutU16(bytes, at, value & 0xFFFF);
  PutU16(bytes, at + 2, value >> 16);
}

std::string U32Text(unsigned int value) {
  std::string bytes(4, '\0');
  PutU32(bytes, 0, value);
  return bytes;
}

void PutFields(std::string& bytes, const ReplyFields& fields) {
  for (const auto& [at, text] : fields) {
    if (bytes.size() < at + text.size()) bytes.resize(at + text.size(), '\0');
    bytes.replace(at, text.size(), text);
  }
}

bool DigestAreaClear(const std::string& reply) {
  return reply.size() >= kDigestAreaEnd && reply.compare(kDigestAt, 4, std::string(4, '\0')) == 0;
}

// MD5 of the reply with the whole digest area zeroed, written at 8-23.
void PutDigest(std::string& reply) {
  reply.replace(kDigestAt, kDigestAreaEnd - kDigestAt, std::string(kDigestAreaEnd - kDigestAt, '\0'));
  reply.replace(kDigestAt, kDigestSize, Md5(reply));
}

std::string PaddedFrom(std::string bytes, std::size_t from) {
  const std::size_t tail = (bytes.size() - from) % kDesBlock;
  if (tail != 0) bytes.append(kDesBlock - tail, '\0');
  return bytes;
}

std::string SealOuter(std::string reply, SealMode mode, const SealKeys& keys) {
  if (mode == SealMode::Outer) reply = PaddedFrom(std::move(reply), 0);
  if (keys.withDigest && DigestAreaClear(reply)) PutDigest(reply);
  if (keys.spoilt) reply[kDigestAt + kDigestSize - 1] ^= 1;
  if (mode == SealMode::OuterClear) return outerPacket(keys.sessionWord, kNotEnciphered, reply);
  if (mode == SealMode::Outer) return outerPacket(keys.sessionWord, 0, DesCbcEncipher(reply, keys.key));
  const std::string body = PaddedFrom(U32Text(static_cast<unsigned int>(reply.size())) + Deflate(reply), 0);
  return outerPacket(keys.sessionWord, kZlibBody, DesCbcEncipher(body, keys.key));
}

std::string SealSigned(std::string reply, const SealKeys& keys) {
  reply = PaddedFrom(std::move(reply), kDigestAt);
  reply.replace(kDigestAt, kDigestAreaEnd - kDigestAt, std::string(kDigestAreaEnd - kDigestAt, '\0'));
  const std::string signature = keys.serverKey->SignMd5(reply);
  reply.replace(kDigestAt, signature.size(), signature);
  if (keys.spoilt) reply[kDigestAt] ^= 1;
  return reply.substr(0, kDigestAt) + DesCbcEncipher(reply.substr(kDigestAt), keys.key);
}

// The head of a login reply: type 16, the sequence echoed, the flag bytes at 290/291.
std::string LoginReplyHead(const LoginKeyReply& reply, std::size_t size) {
  TradeReply head;
  head.typeWord = kLoginType;
  head.sequence = reply.sequence;
  std::string bytes = buildReply(head, reply.sessionWord);
  bytes.resize(size, '\0');
  if (reply.compress) bytes[kCompressAt] = 'Z';
  if (reply.defaultCommPassword) bytes[kDefaultPasswordAt] = 'D';
  return bytes;
}

std::string Iv8(const std::string& iv) {
  std::string bytes = iv.substr(0, kDesBlock);
  bytes.resize(kDesBlock, '\0');
  return bytes;
}

// MD5 of the private record and its filler, the record, the filler: under 3DES with MD5(password).
std::string EncipheredKeyBlock(const BrokerRsaKey& clientKey, const std::string& commPassword) {
  const std::string record = clientKey.PrivateRecord() + std::string(kPrivateFiller, '\0');
  return TripleDesEcbEncipher(Md5(record) + record, Md5(commPassword));
}

}  // namespace

std::string outerPacket(unsigned int sessionWord, unsigned short flags, const std::string& body) {
  std::string packet(kOuterHead, '\0');
  packet[0] = '\xFD';
  packet[1] = '\xFF';
  PutU32(packet, kSessionWordAt, sessionWord);
  PutU16(packet, kTypeWordAt, 0xFFFF);
  PutU16(packet, kDigestAt, flags);
  return packet + body;
}

std::string buildReply(const TradeReply& reply, unsigned int sessionWord) {
  std::string bytes(kFixedPart, '\0');
  bytes[0] = '\xFD';
  bytes[1] = '\xFF';
  PutU32(bytes, kSessionWordAt, sessionWord);
  PutU16(bytes, kTypeWordAt, reply.typeWord);
  PutU32(bytes, kSequenceAt, reply.sequence);
  PutU16(bytes, kErrorCodeAt, static_cast<unsigned short>(reply.errorCode));
  if (reply.errorCode != 0) {
    const std::string message = reply.errorMessage.substr(0, kDataLengthAt - kMessageAt - 1);
    bytes.replace(kMessageAt, message.size(), message);
  }
  if (reply.dataType != 0) bytes[kDataTypeAt] = reply.dataType;
  PutU32(bytes, kDataLengthAt, static_cast<unsigned int>(reply.dataPart.size()));
  bytes += reply.dataPart;
  bytes += reply.trailer;
  PutFields(bytes, reply.fields);
  return bytes;
}

std::string buildReply(unsigned short typeWord, unsigned int sequence, short errorCode, const std::string& message,
                       char dataType, const std::string& dataPart, const ReplyFields& fixedFields) {
  TradeReply reply;
  reply.typeWord = typeWord;
  reply.sequence = sequence;
  reply.errorCode = errorCode;
  reply.errorMessage = message;
  reply.dataType = dataType;
  reply.dataPart = dataPart;
  reply.fields = fixedFields;
  return buildReply(reply);
}

std::string extensionRecord(const std::string& kind, const std::string& type, const std::string& text) {
  std::string threeCharacters = type.substr(0, 3);
  threeCharacters.resize(3, ' ');
  const std::string head = kind + ":" + threeCharacters + ";" + kind + "L:";
  // The total counts its own digits.
  const std::size_t rest = head.size() + 1 + text.size();
  std::size_t digits = 1;
  while (std::to_string(rest + digits).size() != digits) ++digits;
  return head + std::to_string(rest + digits) + ";" + text;
}

std::string sealReply(const std::string& reply, SealMode mode, const SealKeys& keys) {
  switch (mode) {
    case SealMode::Clear: {
      std::string clear = reply;
      clear[kTypeWordAt + 1] = static_cast<char>(clear[kTypeWordAt + 1] | (kNotEnciphered >> 8));
      return clear;
    }
    case SealMode::Signed:
      return SealSigned(reply, keys);
    default:
      return SealOuter(reply, mode, keys);
  }
}

std::string buildQuickKeyReply(const LoginKeyReply& reply) {
  std::string bytes = LoginReplyHead(reply, kQuickReplySize);
  if (reply.typeFifteenOnly) bytes[kFlagsWordAt] = 0x4;
  bytes.replace(kQuickIvAt, kDesBlock, Iv8(reply.iv));
  if (reply.withDigest) PutDigest(bytes);
  return bytes;
}

std::string buildKeyInfoReply(const LoginKeyReply& reply, const std::string& commPassword, const BrokerRsaKey& clientKey,
                              const BrokerRsaKey& serverKey) {
  std::string bytes = LoginReplyHead(reply, kKeyInfoSize);
  PutU16(bytes, kDataLengthAt, kRsaBlockSize);
  const std::string block = EncipheredKeyBlock(clientKey, commPassword);
  bytes.replace(kKeyBlockAt, block.size(), block);
  const std::string serverPublic = serverKey.PublicRecord();
  bytes.replace(kServerPublicAt, serverPublic.size(), serverPublic);
  bytes.replace(kRsaBlockAt, kRsaBlockSize, Iv8(reply.iv) + std::string(kRsaBlockSize - kDesBlock, '\0'));
  if (reply.withDigest) PutDigest(bytes);
  bytes.replace(kRsaBlockAt, kRsaBlockSize, clientKey.Encrypt(Iv8(reply.iv)));
  return bytes;
}

}  // namespace testsupport
