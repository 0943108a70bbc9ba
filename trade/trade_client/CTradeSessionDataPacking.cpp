// CTradeSessionData: packing, the request queue and the request contexts.
#include <openssl/crypto.h>
#include <zlib.h>

#include <cstring>
#include <ctime>

#include "thread/CSingleLock.h"
#include "thread/TLInterlocked.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequestData.h"
#include "trade_client/CTradeRequestParam.h"
#include "trade_client/CTradeSessionData.h"
#include "trade_client/TradePacketLayout.h"
#include "trade_client/tlkeyrecord.h"
#include "trade_client/tlpacketcrypt.h"
#include "util/TLSysClock.h"

using pendrel::CSingleLock;
using pendrel::CTLSmartBuffer;

namespace {

using namespace tradepacket;

// Byte size of the request header; _packet_request refuses any buffer shorter than this before
// HeadOf is applied to it.
constexpr int kHeadSize = static_cast<int>(sizeof(UltiTradeRequest));
// On the unzipped path enciphering starts at byte 8, so the first 8 bytes of the request travel in
// plain.
constexpr int kPlainCipherOffset = 8;
// A zipped request keeps a 16-byte plain head: bytes 0 to 7 of the original, then four 16-bit
// fields written by _zip_request_packet, with the compressed bytes from offset 16.
constexpr int kZipHeadSize = 16;
// The zipped and original lengths are written as 16-bit fields, so a request above 65535 bytes is
// sent unzipped.
constexpr int kZipLimit = 65535;
constexpr unsigned char kZippedFlag = 0x20;  // in byte 7: 0x2000 of the request type

// Callers must first have checked that the buffer holds at least kHeadSize bytes.
UltiTradeRequest& HeadOf(unsigned char* header) { return *reinterpret_cast<UltiTradeRequest*>(header); }

// Little-endian, low byte first: 0x1234 is stored as 0x34, 0x12; only the low 16 bits of value are
// kept.
void StoreU16(unsigned char* at, unsigned int value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

template <class T>
T Load(const char* at) {
  // memcpy reads the field without any alignment requirement on the offset.
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Day, hour, minute and second of the local time as DDHHMMSS.
std::uint32_t LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // For the 5th at 14:03:09 this gives 5*1000000 + 14*10000 + 3*100 + 9 = 5140309.
  return static_cast<std::uint32_t>(local.tm_mday * 1000000 + local.tm_hour * 10000 + local.tm_min * 100 +
                                    local.tm_sec);
}

// Zero bytes up to a whole number of DES blocks counted from the offset.
void PadToBlocks(CTLSmartBuffer& buffer, int from) {
  int length = 0;
  buffer.GetDataBuffer(length);
  // The outer modulo turns a full block of padding into none; with DES's 8-byte block, 21 bytes
  // counted from the offset get 3 zeros and 24 bytes get none.
  const int padding = (kDesBlock - (length - from) % kDesBlock) % kDesBlock;
  static constexpr char kZeros[kDesBlock] = {};
  if (padding > 0) buffer.AppendData(kZeros, padding, 0);
}

void EncipherFrom(CTLSmartBuffer& buffer, int from, const unsigned char keyMaterial[16]) {
  int length = 0;
  auto* data = reinterpret_cast<unsigned char*>(buffer.GetDataBuffer(length));
  // With nothing after the offset there is nothing to encipher, and the buffer is left as it is.
  if (data == nullptr || length <= from) return;
  auto size = static_cast<unsigned int>(length - from);
  // Enciphers in place from the offset to the end; PadToBlocks must run first so that this span is
  // whole blocks.
  TL_SDesCBC(data + from, data + from, &size, keyMaterial, 0);
}

}  // namespace

void CTradeSessionData::SessionKeys::Wipe() {
  sessionWord = 0;
  compress = false;
  // OPENSSL_cleanse overwrites the bytes in a way the optimiser does not remove, unlike a plain
  // store to memory that is about to be dropped.
  OPENSSL_cleanse(account, sizeof account);
  OPENSSL_cleanse(tradePassword, sizeof tradePassword);
  OPENSSL_cleanse(ticket, sizeof ticket);
  OPENSSL_cleanse(keyMaterial, sizeof keyMaterial);
  ReleasePrivateKey();
}

void CTradeSessionData::SessionKeys::ReleasePrivateKey() {
  // clear() alone leaves the key bytes in the vector's storage, so they are overwritten first.
  if (!privateKey.empty()) OPENSSL_cleanse(privateKey.data(), privateKey.size());
  privateKey.clear();
}

CTradeSessionData::SessionKeys CTradeSessionData::CopySessionKeys() {
  // Returns a copy taken under the lock, so packing can go on using the keys after the lock is
  // released while other threads change them.
  CSingleLock lock(&m_contextLock, 1);
  return m_keys;
}

void CTradeSessionData::SetSessionWord(unsigned int word) {
  CSingleLock lock(&m_contextLock, 1);
  m_keys.sessionWord = word;
}

void CTradeSessionData::SetSessionKeyMaterial(const unsigned char material[KEY_MATERIAL_SIZE]) {
  CSingleLock lock(&m_contextLock, 1);
  std::memcpy(m_keys.keyMaterial, material, sizeof m_keys.keyMaterial);
}

void CTradeSessionData::SetServerTicket(const unsigned char ticket[TICKET_SIZE]) {
  CSingleLock lock(&m_contextLock, 1);
  std::memcpy(m_keys.ticket, ticket, sizeof m_keys.ticket);
}

// A record shorter than the signing function reads is no key at all.
void CTradeSessionData::SetPrivateKeyRecord(const unsigned char* record, int length) {
  CSingleLock lock(&m_contextLock, 1);
  // The old key is always released first, so a null or short record leaves the session without a
  // key and _sign_packet falls back to the MD5 digest.
  m_keys.ReleasePrivateKey();
  if (record != nullptr && length >= TL_PRIVATE_RECORD_LENGTH) m_keys.privateKey.assign(record, record + length);
}

void CTradeSessionData::SetCompression(bool on) {
  CSingleLock lock(&m_contextLock, 1);
  m_keys.compress = on;
}

void CTradeSessionData::_add_privilege_type(unsigned short type) {
  CSingleLock lock(&m_contextLock, 1);
  // Slots fill from the front with zero marking the end; a type already present is not added
  // twice, and when every slot is taken the new type overwrites slot 0.
  for (unsigned short& slot : m_privilegeTypes) {
    if (slot == type) return;
    if (slot == 0) {
      slot = type;
      return;
    }
  }
  m_privilegeTypes[0] = type;
}

bool CTradeSessionData::_is_privilege_type(unsigned short type) {
  CSingleLock lock(&m_contextLock, 1);
  for (unsigned short slot : m_privilegeTypes) {
    // A zero slot ends the filled part, so nothing after it is looked at.
    if (slot == 0) return false;
    if (slot == type) return true;
  }
  return false;
}

bool CTradeSessionData::_is_waiting() {
  CSingleLock lock(&m_contextLock, 1);
  // A non-zero sequence in m_awaited means a reply to a sent request is still expected.
  return m_awaited.m_dwSequence != 0;
}

// One lock section from the awaited check to the context the packing leaves: two senders can
// never both become the awaited request, nor can a request be queued after its wake-up passed.
int CTradeSessionData::PacketRequest(CTradeRequestData& packet, CTradeRequestParam& param, CTLSmartBuffer& buffer) {
  // The methods called here take m_contextLock again while it is held, so the lock is relied on to
  // be re-entrant.
  CSingleLock lock(&m_contextLock, 1);
  param.m_dwLinkSerial = m_linkSerial;
  // Before login only a login request or a privileged type goes out; a login request is replaced
  // by a freshly built login packet, and every other request is queued.
  if (GetLoginState() != STATE_LOGGED_IN) {
    if (packet.GetHead().requestType == kLoginType) {
      _clear_trade_context();
      return BuildLoginRequest(buffer);
    }
    if (!_is_privilege_type(packet.GetHead().requestType)) return _insert_request_to_queue(packet, param);
  }
  // Queued requests keep their raw bytes and are packed only when _pop_request_in_queue sends
  // them.
  if (_waits_behind_others(param.m_dwOptions)) return _insert_request_to_queue(packet, param);
  _request_to_buffer(packet, buffer);
  return _packet_request(param, buffer);
}

// Behind an awaited reply, and behind the queue in the moment after a reply, before the next
// queued request goes: requests leave in the order they were taken.
bool CTradeSessionData::_waits_behind_others(unsigned int options) {
  CSingleLock lock(&m_contextLock, 1);
  // Requests with the context option are tracked by sequence in m_contexts, not in the single
  // awaited slot, so they never wait.
  if ((options & REQUEST_OPTION_CONTEXT) != 0) return false;
  if (_is_waiting()) return true;
  // With nothing awaited but requests still queued, a new request goes behind them unless it is
  // marked never-wait.
  return m_queue.GetCount() > 0 && (options & REQUEST_PRIORITY_MASK) != REQUEST_PRIORITY_NEVER_WAIT;
}

int CTradeSessionData::_insert_request_to_queue(const CTradeRequestData& packet, const CTradeRequestParam& param) {
  const unsigned int priority = param.m_dwOptions & REQUEST_PRIORITY_MASK;
  // A never-wait request that cannot go now is refused rather than held.
  if (priority == REQUEST_PRIORITY_NEVER_WAIT) return PACKET_QUEUE_REFUSED;
  CSingleLock lock(&m_contextLock, 1);
  // Only the request's bytes are stored; stamp, sequence, keys and signature are filled in when it
  // is popped and packed.
  CSaveTradeRequestDataQueue::Entry& entry = m_queue.InsertRequest(priority);
  _request_to_buffer(packet, entry.request);
  entry.param = param;
  return PACKET_QUEUED;
}

int CTradeSessionData::BuildQueueRequest(CTLSmartBuffer& buffer) {
  CSingleLock lock(&m_contextLock, 1);
  // -1 leaves the queue untouched while a reply is still awaited or the session is not logged in.
  if (_is_waiting() || GetLoginState() != STATE_LOGGED_IN) return -1;
  return _pop_request_in_queue(buffer);
}

int CTradeSessionData::_pop_request_in_queue(CTLSmartBuffer& buffer) {
  CSingleLock lock(&m_contextLock, 1);
  const std::unique_ptr<CSaveTradeRequestDataQueue::Entry> entry = m_queue.PopFirstRequest();
  if (entry == nullptr) return -1;
  int length = 0;
  const char* request = entry->request.GetDataBuffer(length);
  // The stored request is appended to the buffer and packed just as a directly sent one.
  buffer.AppendData(request, length, 0);
  return _packet_request(entry->param, buffer);
}

CTradeSessionData::Forgotten CTradeSessionData::ForgetRequests(const CTradeContextIds& listed) {
  CSingleLock lock(&m_contextLock, 1);
  Forgotten forgotten;
  // Whether the awaited request was among the listed contexts tells the caller that a pending wait
  // has ended.
  forgotten.awaited = m_awaited.m_dwSequence != 0 && listed.Contains(m_awaited.m_dwContextID);
  if (forgotten.awaited) m_awaited = CTradeContextData();
  std::erase_if(m_contexts, [&](const auto& context) { return listed.Contains(context.second.m_dwContextID); });
  // The queued requests of the listed contexts are taken out and handed back, so they are never
  // sent.
  forgotten.unsent = m_queue.TakeContextIds(listed);
  return forgotten;
}

void CTradeSessionData::ForgetUnsentRequest(const CTradeRequestParam& param) {
  CSingleLock lock(&m_contextLock, 1);
  // Sequence 0 means the request was never packed, so there is no context to drop.
  if (param.m_dwSequence == 0) return;
  if (m_awaited.m_dwSequence == param.m_dwSequence)
    m_awaited = CTradeContextData();
  else
    m_contexts.erase(param.m_dwSequence);
}

void CTradeSessionData::_clear_request_queue() {
  CSingleLock lock(&m_contextLock, 1);
  m_queue.Clear();
}

void CTradeSessionData::_clear_request_context() {
  CSingleLock lock(&m_contextLock, 1);
  m_awaited = CTradeContextData();
  m_contexts.clear();
}

// Completes, signs, compresses when asked and it pays, and enciphers the request in the buffer.
int CTradeSessionData::_packet_request(CTradeRequestParam& param, CTLSmartBuffer& buffer) {
  int length = 0;
  auto* header = reinterpret_cast<unsigned char*>(buffer.GetDataBuffer(length));
  if (header == nullptr || length < kHeadSize) return -1;
  CSingleLock lock(&m_contextLock, 1);
  // CopySessionKeys locks again under this lock, giving a snapshot consistent with the context
  // added below.
  const SessionKeys keys = CopySessionKeys();
  _fill_request_context(header, length, keys);
  _add_request_context(header, param);
  // The lock is released before compressing and enciphering, which work only on the buffer and the
  // key copy.
  lock.Unlock();
  // A login request is rebuilt from scratch: after _clear_trade_context the buffer is emptied and
  // BuildLoginRequest writes the login packet.
  if (HeadOf(header).requestType == kLoginType) {
    _clear_trade_context();
    buffer.SetDataLength(0);
    return BuildLoginRequest(buffer);
  }
  // If zipping fails or would not shrink the request, the unzipped packet is enciphered from byte
  // 8 instead.
  if (keys.compress && _zip_request_packet(buffer))
    _des_request_zip_packet(buffer, keys);
  else
    _des_request_packet(buffer, keys);
  return 0;
}

void CTradeSessionData::_fill_request_context(unsigned char* header, int length, const SessionKeys& keys) {
  UltiTradeRequest& head = HeadOf(header);
  head.stamp = LocalStamp();
  // The interlocked increment gives each packed request its own sequence even when several threads
  // pack at once; replies are matched to contexts by it.
  head.sequence = static_cast<std::uint32_t>(pendrel::TL_InterlockedIncrement(&m_sequence));
  head.sessionWord = keys.sessionWord;
  std::memcpy(head.account, keys.account, sizeof head.account);
  static constexpr unsigned char kEmptyPassword[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  // A first byte of zero takes the session's trade password; four 0xFF bytes mean an empty
  // password and are sent as zeros; any other password is kept as given.
  if (head.password[0] == 0)
    std::memcpy(head.password, keys.tradePassword, sizeof head.password);
  else if (std::memcmp(head.password, kEmptyPassword, sizeof kEmptyPassword) == 0)
    std::memset(head.password, 0, sizeof head.password);
  if (keys.ticket[0] != 0) std::memcpy(head.ticket, keys.ticket, sizeof head.ticket);
  // The signature area is zeroed first because both signing paths cover the whole request with
  // this area zero.
  std::memset(head.signature, 0, sizeof head.signature);
  _sign_packet(header, length, keys);
}

// RSA with the client's private key when it holds one (a failure leaves the area zero), else
// the MD5 digest; both over the request with the signature area zero.
void CTradeSessionData::_sign_packet(unsigned char* header, int length, const SessionKeys& keys) {
  if (!keys.privateKey.empty()) {
    unsigned char signature[512];
    unsigned int signatureLength = 0;
    // A signature longer than kSignatureSize is dropped, leaving the area zero, so the copy never
    // runs past the signature area.
    if (TL_SignPacket(header, static_cast<unsigned int>(length), signature, &signatureLength,
                      keys.privateKey.data()) == 1 &&
        signatureLength <= kSignatureSize)
      std::memcpy(header + kSignatureAt, signature, signatureLength);
    return;
  }
  unsigned char digest[kDigestSize];
  if (TL_DigestPacket(header, static_cast<unsigned int>(length), digest) == 1)
    std::memcpy(header + kSignatureAt, digest, sizeof digest);
}

bool CTradeSessionData::_zip_request_packet(CTLSmartBuffer& buffer) {
  int length = 0;
  auto* data = reinterpret_cast<unsigned char*>(buffer.GetDataBuffer(length));
  // Requests of 16 bytes or less cannot gain, and above 65535 bytes the lengths would not fit
  // their 16-bit fields.
  if (data == nullptr || length > kZipLimit || length <= kZipHeadSize) return false;
  // The output buffer is only as large as the input; output that would not fit makes compress
  // fail, and the request goes unzipped.
  std::vector<unsigned char> zipped(static_cast<std::size_t>(length));
  uLongf zippedLength = zipped.size();
  if (compress(zipped.data(), &zippedLength, data, static_cast<uLong>(length)) != Z_OK ||
      zippedLength + kZipHeadSize >= static_cast<uLongf>(length))
    return false;
  // Bytes 0 to 6 stay as they were; the whole original request, head included, is inside the
  // compressed data.
  data[7] |= kZippedFlag;
  StoreU16(data + 8, 0);
  StoreU16(data + 10, kZipHeadSize);
  StoreU16(data + 12, static_cast<unsigned int>(zippedLength));
  StoreU16(data + 14, static_cast<unsigned int>(length));
  std::memcpy(data + kZipHeadSize, zipped.data(), zippedLength);
  buffer.SetDataLength(kZipHeadSize + static_cast<int>(zippedLength));
  return true;
}

void CTradeSessionData::_des_request_packet(CTLSmartBuffer& buffer, const SessionKeys& keys) {
  // Padding counts from byte 0 while enciphering starts at byte 8; with an 8-byte block both spans
  // are whole blocks.
  PadToBlocks(buffer, 0);
  EncipherFrom(buffer, kPlainCipherOffset, keys.keyMaterial);
}

void CTradeSessionData::_des_request_zip_packet(CTLSmartBuffer& buffer, const SessionKeys& keys) {
  // Only the compressed bytes after the 16-byte head are padded and enciphered, so the head and
  // its lengths stay readable.
  PadToBlocks(buffer, kZipHeadSize);
  EncipherFrom(buffer, kZipHeadSize, keys.keyMaterial);
}

void CTradeSessionData::_add_request_context(const unsigned char* header, CTradeRequestParam& param) {
  const UltiTradeRequest& head = *reinterpret_cast<const UltiTradeRequest*>(header);
  CSingleLock lock(&m_contextLock, 1);
  // The sequence is written back to param so that ForgetUnsentRequest can later find this context.
  param.m_dwSequence = head.sequence;
  const unsigned int now = pendrel::TL_GetTickTime();
  const CTradeContextData context{now, head.requestType, head.sequence, param.m_dwContextID, param.m_dwOptions};
  // Without the context option the request becomes the single awaited one, replacing any earlier
  // one; with it, the request is kept under its sequence alongside others.
  if ((param.m_dwOptions & REQUEST_OPTION_CONTEXT) == 0) {
    m_awaited = context;
    return;
  }
  DropStaleContexts(now);
  m_contexts[head.sequence] = context;
}

// A reply that never came must not keep its record for the life of the link.
void CTradeSessionData::DropStaleContexts(unsigned int now) {
  for (auto it = m_contexts.begin(); it != m_contexts.end();) {
    // Unsigned subtraction copes with the tick count wrapping: stamped at 0xFFFFFFF0 and now 5,
    // the age is 21.
    if (now - it->second.m_dwTickTime > CONTEXT_LIFETIME_MS)
      it = m_contexts.erase(it);
    else
      ++it;
  }
}

void CTradeSessionData::_check_request_context(const char* reply, int length, CTradeReplyData& replyData) {
  // A reply too short to hold its sequence sets nothing.
  if (reply == nullptr || length < kSequenceAt + 4) return;
  const auto typeWord = Load<std::uint16_t>(reply + kTypeWordAt);
  const unsigned int low = typeWord & 0xFFF;
  // The reply type is the low 12 bits of the type word, or only its 0x1000 bit when they are zero:
  // 0x2105 gives 0x105, and 0x1000 gives 0x1000.
  replyData.SetReplyType(static_cast<unsigned short>(low != 0 ? low : typeWord & 0x1000));
  const auto sequence = Load<std::uint32_t>(reply + kSequenceAt);
  // Sequence 0 belongs to no request, so no context is looked up.
  if (sequence == 0) return;
  CSingleLock lock(&m_contextLock, 1);
  // Clearing the awaited slot is what lets BuildQueueRequest send the next queued request.
  if (sequence == m_awaited.m_dwSequence) {
    replyData.SetContextData(m_awaited.m_dwContextID, sequence, m_awaited.m_wRequestType);
    m_awaited = CTradeContextData();
    return;
  }
  // Stale contexts are dropped before the lookup, so a reply arriving after CONTEXT_LIFETIME_MS
  // finds no context.
  DropStaleContexts(pendrel::TL_GetTickTime());
  const auto found = m_contexts.find(sequence);
  if (found == m_contexts.end()) return;
  replyData.SetContextData(found->second.m_dwContextID, sequence, found->second.m_wRequestType);
  m_contexts.erase(found);
}
