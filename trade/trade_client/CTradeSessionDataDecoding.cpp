// CTradeSessionData: decoding of the server's packets (outer form, deciphering, digest and
// signature checks), the key set-up from the login reply and the login's advance.
#include <openssl/crypto.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "thread/CSingleLock.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeSessionData.h"
#include "trade_client/TradePacketLayout.h"
#include "trade_client/tlkeyrecord.h"
#include "trade_client/tlpacketcrypt.h"

using pendrel::CSingleLock;
using pendrel::CTLSmartBuffer;

namespace {

using namespace tradepacket;

// The type word that marks the outer form; a packet with any other type word is taken as a bare
// reply and decoded in place.
constexpr int kOuterTypeWord = 0xFFFF;
// The outer form's head: its body runs from here to the packet's end, and _pre_handle_reply_data
// wants more than these 10 bytes before it looks further.
constexpr int kOuterHead = 10;
// A login reply from a server with options set carries here the 8-byte initial vector for
// InstallAccountKey.
constexpr int kOptionsIvAt = 146;
// In the short login reply, the byte whose kFlagTypeFifteenOnly bit confines the session to the
// password-change type.
constexpr int kQuickFlagsAt = 214;
// A key-info packet with 'D' here takes the module's default communication password, any other
// byte the session's own.
constexpr int kDefaultPasswordAt = 290;
// A login reply with 'Z' here makes AdvanceLogin turn on compression for later requests.
constexpr int kCompressAt = 291;
constexpr int kQuickIvAt = 317;
// The quick reply must hold all 8 initial-vector bytes: 317 + 8 = 325.
constexpr int kQuickMinimum = kQuickIvAt + 8;
// The same offset as kQuickIvAt: the two login layouts are told apart by length alone,
// kKeyInfoSize or more meaning key info.
constexpr int kKeyBlockLengthAt = 317;
constexpr int kKeyBlockAt = 319;
// The server's public key record, SERVER_PUBLIC_KEY_SIZE bytes: 1759 + 514 = 2273, where the RSA
// block begins.
constexpr int kServerPublicAt = 1759;
constexpr int kRsaBlockAt = 2273;
// The RSA block's length word must lie in 64..128, so the block ends by 2273 + 128 = 2401, which
// is kKeyInfoSize.
constexpr int kRsaBlockMin = 64;
constexpr int kRsaBlockMax = 128;
constexpr int kKeyInfoSize = 2401;
constexpr int kRsaPlainMax = TL_RECORD_MAX_BITS / 8;
// Unpacking may claim at most 1000 times the packet's length: a 2000-byte packet may unpack to
// 2,000,000 bytes at most, and never more than REPLY_LIMIT.
constexpr unsigned int kAmplificationLimit = 1000;

// Bits of the outer form's flags word: zlib, 0x2000 without zlib for a compression not handled,
// 0x4000 for a body sent plain.
constexpr unsigned short kFlagZlib = 0x1000;
// In a bare reply's type word 0x2000 means no signature follows; the reply type itself is only the
// low 12 bits.
constexpr unsigned short kFlagNoSignature = 0x2000;
constexpr unsigned short kFlagOtherCompression = 0x2000;
constexpr unsigned short kFlagNotEnciphered = 0x4000;
constexpr unsigned short kFlagTypeFifteenOnly = 0x4;

// Ping replies pass _decode_packet2 with no deciphering or check.
constexpr unsigned short kPingType = 64;
constexpr unsigned short kPasswordChangeType = 15;

unsigned int U16(const unsigned char* at) { return at[0] | at[1] << 8; }
// Little-endian: the bytes 01 02 03 04 read as 0x04030201.
unsigned int U32(const unsigned char* at) { return U16(at) | U16(at + 2) << 16; }
std::int16_t I16(const unsigned char* at) { return static_cast<std::int16_t>(U16(at)); }
void PutU16(unsigned char* at, unsigned int value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
// The low 12 bits of the type word; bits 0x1000 to 0x4000 are flags and stay out of the type.
unsigned short ReplyType(const unsigned char* reply) { return U16(reply + kTypeWordAt) & 0xFFF; }

unsigned char* Bytes(CTLSmartBuffer& buffer, int& length) {
  return reinterpret_cast<unsigned char*>(buffer.GetDataBuffer(length));
}

// DES-CBC deciphering in place under the key material; false unless the whole length was done.
bool DecipherInPlace(unsigned char* data, int length, const unsigned char keyMaterial[16]) {
  // Only whole DES blocks are deciphered: 24 bytes pass, 20 return false before any byte changes.
  if (length <= 0 || length % kDesBlock != 0) return false;
  auto done = static_cast<unsigned int>(length);
  // TL_SDesCBC reports in done how many bytes it processed; any shortfall counts as failure.
  TL_SDesCBC(data, data, &done, keyMaterial, 1);
  return done == static_cast<unsigned int>(length);
}

// Wipe deciphered replies and key blocks before they are freed.
struct WipedBuffer {
  CTLSmartBuffer& buffer;
  // Runs on every return path, so whatever the buffer holds at scope end is overwritten before it
  // is freed.
  ~WipedBuffer() {
    int length = 0;
    if (char* data = buffer.GetDataBuffer(length); data != nullptr && length > 0)
      OPENSSL_cleanse(data, static_cast<std::size_t>(length));
  }
};

struct WipedBytes {
  std::vector<unsigned char>& bytes;
  ~WipedBytes() {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  }
};

}  // namespace

void CTradeSessionData::SessionKeys::ReleaseKeyPair() {
  // With both records gone HasServerPublicKey is false, and a bare enciphered reply gives
  // DECODE_NO_SERVER_KEY until a new key-info packet installs a pair.
  ReleasePrivateKey();
  serverPublicKey.clear();
}

void CTradeSessionData::SetServerPublicKeyRecord(const unsigned char* record, int length) {
  CSingleLock lock(&m_contextLock, 1);
  // Cleared before the length test, so a record of the wrong length leaves the session with no
  // server key.
  m_keys.serverPublicKey.clear();
  if (record != nullptr && length == SERVER_PUBLIC_KEY_SIZE) m_keys.serverPublicKey.assign(record, record + length);
}

bool CTradeSessionData::HasServerPublicKey() {
  CSingleLock lock(&m_contextLock, 1);
  return !m_keys.serverPublicKey.empty();
}

void CTradeSessionData::SetDefaultCommPassword(const char* password) {
  CSingleLock lock(&m_contextLock, 1);
  // The old password is overwritten before it is replaced; null stores an empty one.
  OPENSSL_cleanse(m_defaultCommPassword.data(), m_defaultCommPassword.size());
  m_defaultCommPassword = password != nullptr ? password : "";
}

void CTradeSessionData::_create_deskey(const unsigned char* account, unsigned char key[8]) {
  key[0] = account[0] | 0x80;
  // For account bytes 0x31 0x32: key[0] = 0x31|0x80 = 0xB1, key[1] = 0x31 ^ 0xB2 = 0x83; only the
  // account's first 8 bytes count.
  for (int i = 1; i < kDesBlock; ++i) key[i] = account[i - 1] ^ (account[i] | 0x80);
}

bool CTradeSessionData::_check_md5(unsigned char* data, int length, int areaOffset) {
  static constexpr unsigned char kZero[4] = {};
  // A digest area opening with four zero bytes counts as holding, and nothing is zeroed then.
  if (std::memcmp(data + areaOffset, kZero, sizeof kZero) == 0) return true;
  unsigned char expected[kDigestSize];
  std::memcpy(expected, data + areaOffset, kDigestSize);
  // The whole area is zeroed, not just the digest, because the digest is computed over the data
  // with that area at zero.
  std::memset(data + areaOffset, 0, kSignatureSize);
  unsigned char digest[kDigestSize];
  // CRYPTO_memcmp takes the same time wherever the bytes differ.
  return TL_DigestPacket(data, static_cast<unsigned int>(length), digest) == 1 &&
         CRYPTO_memcmp(digest, expected, kDigestSize) == 0;
}

// Memory running out anywhere in a reply refuses that reply alone; the session goes on.
int CTradeSessionData::HandleReceiveData(const char* data, int length, CTradeReplyData& reply) {
  try {
    return DecodeReply(data, length, reply);
  } catch (const std::bad_alloc&) {
    // A table half built when memory ran out is dropped, so the reply carries only the error.
    reply.GetTable().ClearData();
    reply.SetReplyOption(CTradeReplyData::RESULT_DECODE_ERROR, CTradeReplyData::OPTION_RESULT_MASK);
    reply.SetValue("errorcode", DECODE_TOO_LARGE);
    return DECODE_TOO_LARGE;
  }
}

int CTradeSessionData::DecodeReply(const char* data, int length, CTradeReplyData& reply) {
  CTLSmartBuffer work;
  const WipedBuffer wiped{work};
  int result = _pre_handle_reply_data(data, length, work);
  if (result != 0) {
    reply.SetReplyOption(CTradeReplyData::RESULT_DECODE_ERROR, CTradeReplyData::OPTION_RESULT_MASK);
    reply.SetValue("errorcode", result);
    // Errors from -11 to -100 end decoding here, with no context resolved; from -101 downward the
    // deciphered bytes still find their request below.
    if (result >= DECODE_NOT_TRADE_PACKET) return result;
  }
  int workLength = 0;
  const char* decoded = work.GetDataBuffer(workLength);
  _check_request_context(decoded, workLength, reply);
  // A decoding error below -100 is reported after its context is resolved, with no parsing and no
  // login step.
  if (result != 0) return result;
  const int parsed = _parse_reply_data(decoded, workLength, reply);
  if (parsed == DECODE_NOT_TRADE_PACKET || parsed == DECODE_TOO_LARGE) {
    reply.SetReplyOption(CTradeReplyData::RESULT_DECODE_ERROR, CTradeReplyData::OPTION_RESULT_MASK);
    reply.SetValue("errorcode", parsed);
    return parsed;
  }
  // A server error (-1) returns 0 and leaves the login where it is.
  if (parsed != 0) return 0;
  return AdvanceLogin(reinterpret_cast<const unsigned char*>(decoded), workLength);
}

// One lock section, so that a request packed meanwhile sees the whole step or none of it.
int CTradeSessionData::AdvanceLogin(const unsigned char* reply, int length) {
  CSingleLock lock(&m_contextLock, 1);
  // After the login, or for a reply too short for its fields, no step is taken.
  if (GetLoginState() == STATE_LOGGED_IN || length < kReplyMinimum) return 0;
  const unsigned int typeWord = U16(reply + kTypeWordAt);
  if (ReplyType(reply) == kLoginType) {
    if (reply[kCompressAt] == 'Z') SetCompression(true);
    SetSessionWord(U32(reply + kSessionWordAt));
    return LOGIN_REPLIED;
  }
  // The trade-password bit is tested on the whole type word, flag bits included, after the login
  // type has been ruled out.
  if ((typeWord & kTradePasswordType) != 0) {
    SetServerTicket(reply + kTicketAt);
    return TRADE_PASSWORD_REPLIED;
  }
  // Only the login-completion reply moves the state to STATE_LOGGED_IN; any other reply leaves it
  // unchanged.
  if (ReplyType(reply) == kLoginCompletionType) SetLoginState(STATE_LOGGED_IN);
  return 0;
}

int CTradeSessionData::_pre_handle_reply_data(const char* data, int length, CTLSmartBuffer& buffer) {
  // Emptied first, so an early error leaves no stale bytes for DecodeReply to pass on.
  buffer.SetDataLength(0);
  const auto* packet = reinterpret_cast<const unsigned char*>(data);
  if (packet == nullptr || length <= kOuterHead || U16(packet) != kMarker) return DECODE_NOT_TRADE_PACKET;
  if (static_cast<unsigned int>(length) > REPLY_LIMIT) return DECODE_TOO_LARGE;
  const bool outer = U16(packet + kTypeWordAt) == kOuterTypeWord;
  if (outer) {
    if (const int result = _decode_packet3(data, length, buffer); result != 0) return result;
  } else {
    if (length < kReplyMinimum) return DECODE_NOT_TRADE_PACKET;
    // The bare reply is copied, because deciphering and the digest checks write into it.
    if (buffer.AppendData(data, length, 0) == nullptr) return DECODE_NOT_TRADE_PACKET;
  }
  return DecodeWorkBuffer(buffer, outer);
}

int CTradeSessionData::DecodeWorkBuffer(CTLSmartBuffer& work, bool fromOuter) {
  int length = 0;
  unsigned char* reply = Bytes(work, length);
  if (reply == nullptr || length < kReplyMinimum) return DECODE_NOT_TRADE_PACKET;
  return _decode_packet2(reply, length, fromOuter);
}

int CTradeSessionData::_decode_packet3(const char* data, int length, CTLSmartBuffer& buffer) {
  const auto* packet = reinterpret_cast<const unsigned char*>(data);
  const unsigned int flags = U16(packet + kSignatureAt);
  // 0x2000 alone is a compression that cannot be undone; with 0x1000 also set the body is taken as
  // zlib.
  if ((flags & kFlagOtherCompression) != 0 && (flags & kFlagZlib) == 0) return DECODE_OTHER_COMPRESSION;
  std::vector<unsigned char> body(packet + kOuterHead, packet + length);
  const WipedBytes wipedBody{body};
  const int bodyLength = length - kOuterHead;
  if ((flags & kFlagNotEnciphered) == 0) {
    // The keys are copied under the context lock, so deciphering runs unlocked while packing goes
    // on.
    const SessionKeys keys = CopySessionKeys();
    if (!DecipherInPlace(body.data(), bodyLength, keys.keyMaterial)) return DECODE_NOT_TRADE_PACKET;
  }
  if ((flags & kFlagZlib) != 0) {
    if (bodyLength < 4) return DECODE_NOT_TRADE_PACKET;
    // The first 4 bytes of the deciphered body give the unpacked size; the zlib stream follows
    // them.
    const unsigned int size = U32(body.data());
    if (size > CTradeSessionData::REPLY_LIMIT || size > static_cast<unsigned long long>(length) * kAmplificationLimit)
      return DECODE_TOO_LARGE;
    auto* out = reinterpret_cast<unsigned char*>(buffer.AllocBuffer(static_cast<int>(size), 1));
    uLongf made = size;
    // An unpacked size of 0 counts as a failed inflate; made receives the length zlib actually
    // produced.
    if (size == 0 || out == nullptr ||
        uncompress(out, &made, body.data() + 4, static_cast<uLong>(bodyLength - 4)) != Z_OK)
      return DECODE_INFLATE_FAILED;
    buffer.SetDataLength(static_cast<int>(made));
  } else if (buffer.AppendData(reinterpret_cast<const char*>(body.data()), bodyLength, 0) == nullptr) {
    return DECODE_NOT_TRADE_PACKET;
  }
  int workLength = 0;
  unsigned char* reply = Bytes(buffer, workLength);
  if (reply == nullptr || workLength < kReplyMinimum) return DECODE_NOT_TRADE_PACKET;
  // _check_md5 leaves the digest area zeroed in the unpacked reply.
  if (!_check_md5(reply, workLength, kSignatureAt)) return DECODE_OUTER_DIGEST;
  // Marked not enciphered, so _decode_packet2 lets a non-login reply pass without deciphering it a
  // second time.
  PutU16(reply + kTypeWordAt, U16(reply + kTypeWordAt) | kFlagNotEnciphered);
  return 0;
}

int CTradeSessionData::_decode_packet2(unsigned char* reply, int length, bool fromOuter) {
  const unsigned short type = ReplyType(reply);
  if (type == kPingType) return 0;
  if (type == kLoginType) {
    // A refused login sets up no key; the parsing reports the server's error.
    if (I16(reply + kErrorCodeAt) != 0) return 0;
    if (m_dwOptions != 0) {
      // A key packet is not what such a server sends; nothing here could be read as one.
      if (length < kKeyInfoSize) return DECODE_NOT_TRADE_PACKET;
      InstallAccountKey(reply + kOptionsIvAt);
      return 0;
    }
    if (length < kKeyInfoSize) return _handle_quick_qovan_packet(reply, length);
    return _handle_keyinfo_packet(reply, length, fromOuter);
  }
  // Replies from the outer form, or marked plain by the server, are accepted here as they stand.
  if ((U16(reply + kTypeWordAt) & kFlagNotEnciphered) != 0) return 0;
  // Such a server's replies come in the outer form or marked not enciphered.
  if (m_dwOptions != 0) return DECODE_NOT_TRADE_PACKET;
  return _handle_qovan_packet(reply, length);
}

int CTradeSessionData::_handle_qovan_packet(unsigned char* reply, int length) {
  const SessionKeys keys = CopySessionKeys();
  if (keys.serverPublicKey.empty()) return DECODE_NO_SERVER_KEY;
  // Everything from the signature area to the end is enciphered; the bytes before kSignatureAt
  // come plain, and the enciphered length must be whole DES blocks.
  if (!DecipherInPlace(reply + kSignatureAt, length - kSignatureAt, keys.keyMaterial)) return DECODE_NOT_TRADE_PACKET;
  const unsigned int typeWord = U16(reply + kTypeWordAt);
  if ((typeWord & kFlagNoSignature) != 0) {
    // The flag is cleared, so later code sees the bare reply type; such replies carry no check at
    // all.
    PutU16(reply + kTypeWordAt, typeWord & ~kFlagNoSignature);
    return 0;
  }
  unsigned char signature[kSignatureSize];
  std::memcpy(signature, reply + kSignatureAt, kSignatureSize);
  // The signature is verified over the whole reply with its signature area zeroed.
  std::memset(reply + kSignatureAt, 0, kSignatureSize);
  return TL_VerifyPacketSignature(reply, static_cast<unsigned int>(length), signature,
                                  keys.serverPublicKey.data()) == 1
             ? 0
             : DECODE_SIGNATURE;
}

int CTradeSessionData::_handle_quick_qovan_packet(unsigned char* reply, int length) {
  if (length < kQuickMinimum || !_check_md5(reply, length, kSignatureAt)) return DECODE_QUICK_DIGEST;
  if ((reply[kQuickFlagsAt] & kFlagTypeFifteenOnly) != 0) {
    _add_privilege_type(kPasswordChangeType);
    // The key is not set up; as -108 is below -100, the reply still reaches its requester carrying
    // this code.
    return DECODE_TYPE15_ONLY;
  }
  InstallAccountKey(reply + kQuickIvAt);
  return 0;
}

// The key-info packet's password: "D" takes the module's default (or the configured one),
// otherwise the session's own; at most COMM_PASSWORD_LIMIT bytes of it.
std::string CTradeSessionData::CommPassword(const unsigned char* packet) {
  pendrel::CString chosen;
  if (packet[kDefaultPasswordAt] == 'D') {
    chosen = GetModuleEnvVariable("DefCommPwd");
    if (chosen.IsEmpty()) {
      // The lock is taken only for the configured default, which SetDefaultCommPassword may be
      // replacing meanwhile.
      CSingleLock lock(&m_contextLock, 1);
      chosen = m_defaultCommPassword.c_str();
    }
  } else {
    chosen = GetSessionEnvVariable("LoginCommPwd");
  }
  // The text may be shared with the environment's copy: it is left as it is.
  const auto length = static_cast<std::size_t>(chosen.GetLength());
  // A password of 300 bytes is cut to its first 256.
  return std::string(chosen.c_str(), length < COMM_PASSWORD_LIMIT ? length : COMM_PASSWORD_LIMIT);
}

int CTradeSessionData::_handle_keyinfo_packet(unsigned char* packet, int length, bool fromOuter) {
  const int rsaLength = static_cast<int>(U16(packet + kKeyBlockLengthAt));
  if (rsaLength < kRsaBlockMin || rsaLength > kRsaBlockMax) return DECODE_KEY_BLOCK_LENGTH;
  std::string password = CommPassword(packet);
  unsigned char passwordDigest[kDigestSize];
  // The password's digest is the 3DES key for the enciphered key block.
  TL_DigestPacket(reinterpret_cast<const unsigned char*>(password.data()), static_cast<unsigned int>(password.size()),
                  passwordDigest);
  OPENSSL_cleanse(password.data(), password.size());

  std::vector<unsigned char> block(packet + kKeyBlockAt, packet + kKeyBlockAt + TL_ENCRYPTED_KEY_BLOCK_LENGTH);
  const WipedBytes wipedBlock{block};
  auto blockLength = static_cast<unsigned int>(block.size());
  TL_SPacket3Des(block.data(), block.data(), &blockLength, passwordDigest, 1);
  OPENSSL_cleanse(passwordDigest, sizeof passwordDigest);
  unsigned char blockDigest[kDigestSize];
  // The block's first kDigestSize bytes must be the digest of the private record after them; a
  // mismatch means the communication password was wrong.
  if (blockLength != block.size() ||
      TL_DigestPacket(block.data() + kDigestSize, TL_PRIVATE_BLOB_LENGTH, blockDigest) != 1 ||
      CRYPTO_memcmp(blockDigest, block.data(), kDigestSize) != 0)
    return DECODE_COMM_PASSWORD;
  std::vector<unsigned char> privateRecord(block.begin() + kDigestSize, block.end());
  const WipedBytes wipedRecord{privateRecord};

  unsigned char plain[kRsaPlainMax];
  unsigned int plainLength = 0;
  if (TL_DecryptPacket(packet + kRsaBlockAt, static_cast<unsigned int>(rsaLength), plain, &plainLength,
                       privateRecord.data()) != 1 ||
      plainLength < kDesBlock) {
    OPENSSL_cleanse(plain, sizeof plain);
    return DECODE_COMM_PASSWORD;
  }
  unsigned char iv[kDesBlock];
  std::memcpy(iv, plain, sizeof iv);
  OPENSSL_cleanse(plain, sizeof plain);
  // A bare packet's digest covers the RSA area in its deciphered form: zeros up to byte 2401, the
  // vector at its start. From the outer form the packet is checked as it came.
  if (!fromOuter) {
    std::memset(packet + kRsaBlockAt, 0, kKeyInfoSize - kRsaBlockAt);
    std::memcpy(packet + kRsaBlockAt, iv, sizeof iv);
  }
  const bool digestHolds = _check_md5(packet, length, kSignatureAt);
  // The key pair is installed only when the digest holds; the vector is wiped either way.
  if (digestHolds) InstallKeyPair(iv, privateRecord, packet + kServerPublicAt);
  OPENSSL_cleanse(iv, sizeof iv);
  return digestHolds ? 0 : DECODE_KEY_INFO_DIGEST;
}

void CTradeSessionData::InstallKeyPair(const unsigned char* iv, const std::vector<unsigned char>& privateRecord,
                                       const unsigned char* serverPublic) {
  // One lock section, so that a request packed meanwhile sees the new account key together with
  // both key records.
  CSingleLock lock(&m_contextLock, 1);
  // InstallAccountKey releases the old pair first, so the new records have to be set after it, not
  // before.
  InstallAccountKey(iv);
  SetPrivateKeyRecord(privateRecord.data(), static_cast<int>(privateRecord.size()));
  SetServerPublicKeyRecord(serverPublic, SERVER_PUBLIC_KEY_SIZE);
}

// The previous key pair goes: digests, not signatures, from now on.
void CTradeSessionData::InstallAccountKey(const unsigned char* iv) {
  CSingleLock lock(&m_contextLock, 1);
  m_keys.ReleaseKeyPair();
  unsigned char material[KEY_MATERIAL_SIZE];
  _create_deskey(m_keys.account, material);
  // Key material: the DES key from the account's first 8 bytes, then the 8-byte initial vector.
  std::memcpy(material + kDesBlock, iv, kDesBlock);
  SetSessionKeyMaterial(material);
  OPENSSL_cleanse(material, sizeof material);
}
