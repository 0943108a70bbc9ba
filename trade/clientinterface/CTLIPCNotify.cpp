/*
 * Runs one process's side of the messaging. Register opens the shared register, starts one
 * receiving endpoint, adds this process's record and starts a receive thread and a send thread.
 * Send finds the receiver keys, enciphers a padded copy of the message through a per-receiver send
 * context, cuts it into packets and queues them. The send thread drains the queue and keeps
 * non-ack packets in m_unacked until an acknowledgement frees them or their lifetime ends. The
 * receive thread acknowledges and reassembles fragments, delivers whole messages to the callback
 * and remembers recent ids per sender. A nonzero m_dwProcessID is the running flag both loops
 * poll, and ClearData zeroes it before joining them.
 */
#include "clientinterface/CTLIPCNotify.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "clientinterface/CIPCPacket.h"
#include "clientinterface/CTLIPCCommRecv.h"
#include "clientinterface/CTLIPCRegister.h"
#include "file/TLRuntimeClass.h"
#include "thread/CSingleLock.h"
#include "thread/TLThread.h"
#include "util/TLProcessList.h"
#include "util/TLRC5.h"
#include "util/TLSysClock.h"

namespace {

// Size of the local mark buffer. CopyText copies at most 31 characters into it, so it always ends
// in a zero byte.
constexpr int kMarkBytes = 32;
// Keys asked for in the first register query. Send grows the vector and asks again when more keys
// match.
constexpr int kFirstKeyRoom = 32;
// Fragment indexes are 16-bit.
constexpr long long kMaxFragments = 0x10000;
// Message ids per sender remembered as delivered, so late resends are not delivered twice.
constexpr std::size_t kDeliveredWindow = 256;

// Key of an unacknowledged packet: the message id in the low 16 bits and the fragment index in the
// high 16. For example, message 5, fragment 2 gives 0x00020005; OnAck looks up the same pair taken
// from the acknowledgement.
uint32_t UnackedKey(const CIPCPacket& packet) {
  return static_cast<uint32_t>(packet.wMessageID) | (static_cast<uint32_t>(packet.wIndex) << 16);
}

// Rounds up to a multiple of 8 in 64-bit arithmetic, so lengths near INT_MAX cannot overflow
// before the cast. For example, 1 gives 8, 8 gives 8 and 13 gives 16.
int PaddedLength(int length) { return static_cast<int>((static_cast<long long>(length) + 7) / 8 * 8); }

// Zero-fills the whole buffer, then copies at most size-1 characters, so the result is always
// terminated. A null text leaves all zeros; a null buffer or a size of zero or less does nothing.
void CopyText(const char* text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  std::memset(buffer, 0, static_cast<std::size_t>(size));
  if (text != nullptr) std::memcpy(buffer, text, strnlen(text, static_cast<std::size_t>(size - 1)));
}

}  // namespace

void CTLIPCNotify::__TLRecvThread::Run() { m_pOwner->RecvHandler(); }

void CTLIPCNotify::__TLSendThread::Run() { m_pOwner->SendHandler(); }

// The counter is seeded from the tick count rather than zero; GetSendPacketID uses only its low 16
// bits.
CTLIPCNotify::CTLIPCNotify() : m_dwMessageCounter(pendrel::TL_GetTickTime()) {}

// ClearData joins both threads first, so FreeAllPackets frees the remaining packets with no thread
// still using them.
CTLIPCNotify::~CTLIPCNotify() {
  ClearData();
  FreeAllPackets();
}

void CTLIPCNotify::CopyMark(const char* productMark, char mark[kMarkBytes]) {
  CopyText(productMark, mark, kMarkBytes);
}

void CTLIPCNotify::ConvertTCharToChar(const char* text, char* buffer, int size) {
  CopyText(text, buffer, size);
}

void CTLIPCNotify::ConvertCharToTChar(const char* text, char* buffer, int size) {
  CopyText(text, buffer, size);
}

// Calling it again is harmless: an already open register returns 0. A failed open frees the new
// object, so a later call starts over.
int CTLIPCNotify::Create() {
  if (m_pRegister != nullptr) return 0;
  m_pRegister = new CTLIPCRegister;
  if (m_pRegister->Create() == 0) return 0;
  delete m_pRegister;
  m_pRegister = nullptr;
  return -2;
}

// The endpoint must be running before the record is added, because the record publishes its
// endpoint id. Every failure after that point goes through ClearData, which stops the endpoint and
// drops the register. m_dwProcessID is set before the threads start, because both loops run only
// while it is nonzero.
int CTLIPCNotify::Register(const char* productMark, unsigned int kind) {
  if (IsRegistered()) return -7;
  if (Create() != 0) return -2;
  if (kind > 2 || !StartReceiver(kind)) {
    ClearData();
    return -5;
  }
  const unsigned int pid = pendrel::TL_GetCurrentProcessId();
  const int parent = pendrel::TL_GetParentProcessID(0);
  char mark[kMarkBytes];
  CopyMark(productMark, mark);
  IPCRegRecord record{};
  if (m_pRegister->Add(pid, parent > 0 ? static_cast<unsigned int>(parent) : 0, mark,
                       static_cast<unsigned int>(m_pRecv->GetEndpointID()), record) != 0) {
    ClearData();
    return -4;
  }
  // The key derived from the own record is used in Deliver for every incoming message.
  CTLSendContext::MakeMessageKey(record, m_messageKey);
  m_wProcessKey = record.wRegKey;
  m_dwProcessID = pid;
  StartHanderThread();
  return 0;
}

// kind 0 tries the mailbox, then UDP; 1 tries only the mailbox; 2 tries only UDP. The first
// receiver that starts is kept, and each object that is of the wrong type or fails to start is
// deleted.
bool CTLIPCNotify::StartReceiver(unsigned int kind) {
  static const char* const kMailbox = "IPCRecv_ShareMemory";
  static const char* const kUdp = "IPCRecv_UDP";
  std::vector<const char*> names;
  if (kind != 2) names.push_back(kMailbox);
  if (kind != 1) names.push_back(kUdp);
  for (const char* name : names) {
    pendrel::CTLObject* object = pendrel::TLRuntimeClass::CreateObject(name);
    auto* receiver = dynamic_cast<CTLIPCCommRecv*>(object);
    if (receiver != nullptr && receiver->Start() == 0) {
      m_pRecv = receiver;
      return true;
    }
    delete object;
  }
  return false;
}

int CTLIPCNotify::GetEndpointID() const { return m_pRecv != nullptr ? m_pRecv->GetEndpointID() : 0; }

void CTLIPCNotify::SetRecvCallback(const IPCRecvCallback& callback) {
  pendrel::CSingleLock lock(&m_callbackLock, 1);
  m_fnRecv = callback;
}

// Receivers refuse longer messages.
bool CTLIPCNotify::IsSendable(const char* data, int length) {
  return data != nullptr && length >= 1 && length <= CIPCRecvBuffer::MAX_MESSAGE_BYTES;
}

// fetch_add returns the old value, so the id is the old value plus 1, masked to 16 bits; a counter
// ending in 0xFFFF yields 0.
unsigned int CTLIPCNotify::GetSendPacketID() { return (m_dwMessageCounter.fetch_add(1) + 1) & 0xFFFF; }

int CTLIPCNotify::Send(const char* productMark, const char* data, int length, unsigned int queryFlags) {
  if (!IsRegistered()) return -6;
  if (!IsSendable(data, length)) return -10;
  char mark[kMarkBytes];
  CopyMark(productMark, mark);
  std::vector<unsigned int> keys(kFirstKeyRoom);
  // Query returns the full match count even when the buffer is too small, and copies keys only
  // when they all fit. The loop therefore resizes to that count and asks again, repeating if the
  // register grew in between.
  int found = m_pRegister->Query(m_dwProcessID, mark, keys.data(), kFirstKeyRoom, queryFlags);
  while (found > static_cast<int>(keys.size())) {
    keys.resize(static_cast<std::size_t>(found));
    found = m_pRegister->Query(m_dwProcessID, mark, keys.data(), found, queryFlags);
  }
  if (found <= 0) return -9;
  // A lone match that is this process is reported as -11 rather than silently sending to nobody.
  // Failures of individual _SendTo calls below are not reported: 0 only means another key was
  // found.
  if (found == 1 && keys[0] == m_wProcessKey) return -11;
  // One padded buffer serves every receiver; each _SendTo enciphers into it again before queueing.
  std::vector<char> buffer(static_cast<std::size_t>(PaddedLength(length)));
  for (int i = 0; i < found; ++i) {
    if (keys[static_cast<std::size_t>(i)] == m_wProcessKey) continue;
    _SendTo(keys[static_cast<std::size_t>(i)], data, length, buffer.data(), static_cast<int>(buffer.size()));
  }
  return 0;
}

int CTLIPCNotify::Send(unsigned int processKey, const char* data, int length) {
  if (!IsRegistered()) return -6;
  if (!IsSendable(data, length)) return -10;
  if (processKey == m_wProcessKey) return -11;
  std::vector<char> buffer(static_cast<std::size_t>(PaddedLength(length)));
  return _SendTo(processKey, data, length, buffer.data(), static_cast<int>(buffer.size()));
}

int CTLIPCNotify::_SendTo(unsigned int key, const char* data, int length, char* buffer, int bufferSize) {
  ContextRef context = FindSendConext(key, CONTEXT_CREATE);
  if (!context) return -9;
  // A packet's total length is signed 16-bit, whatever the endpoint could carry; an endpoint
  // without room for data beyond the head is refused like one of size 0.
  int room = std::min(context->GetMaxDataSize(), CIPCPacket::MAX_PACKET_BYTES);
  if (m_hooks.maxPacketBytes > 0) room = std::min(room, m_hooks.maxPacketBytes);
  if (room <= CIPCPacket::HEAD_BYTES) return -1;
  const int slice = room - CIPCPacket::HEAD_BYTES;
  if ((static_cast<long long>(bufferSize) + slice - 1) / slice > kMaxFragments) return -10;
  // The whole padded buffer is enciphered, but the packets carry the true length, so the receiver
  // can drop the padding.
  context->EncryptBuffer(data, length, buffer, bufferSize);
  if (!QueuePackets(key, buffer, bufferSize, slice, length)) return -1;
  // Wakes the send thread now instead of at its next resend timeout.
  m_sendEvent.SetEvent();
  return 0;
}

// All packets of a message share one id and differ in index. They are built in a local list and
// spliced into the queue in one step under the lock, so the send thread never sees half a message,
// and an allocation failure frees only what was built. The last packet gets LAST, or SINGLE when
// it is the only one.
bool CTLIPCNotify::QueuePackets(unsigned int key, const char* buffer, int padded, int slice, int length) {
  const uint16_t messageId = static_cast<uint16_t>(GetSendPacketID());
  std::list<CIPCPacket*> packets;
  for (int offset = 0, index = 0; offset < padded; offset += slice, ++index) {
    const int size = std::min(slice, padded - offset);
    CIPCPacket* packet = CIPCPacket::AllocPacket(size + CIPCPacket::HEAD_BYTES);
    if (packet == nullptr) {
      for (CIPCPacket* made : packets) CIPCPacket::DeletePacket(made);
      return false;
    }
    packet->InitPacket(size + CIPCPacket::HEAD_BYTES, key, m_wProcessKey, m_wProcessKey, messageId,
                       static_cast<uint16_t>(index), static_cast<uint32_t>(length), buffer + offset);
    packets.push_back(packet);
  }
  const uint16_t endFlag = packets.size() == 1 ? CIPCPacket::SINGLE : CIPCPacket::LAST;
  packets.back()->wFlags = static_cast<uint16_t>(packets.back()->wFlags | endFlag);
  pendrel::CSingleLock lock(&m_queueLock, 1);
  m_sendQueue.splice(m_sendQueue.end(), packets);
  return true;
}

// A cached context is returned as is when CONTEXT_NO_LIVENESS is set. Otherwise a context whose
// process has terminated is dropped together with its register record. At most every 10 s the pid
// is rechecked and set to 0 once that process has ended. With no cached context, a new one is
// built from the register record only when CONTEXT_CREATE is set.
CTLIPCNotify::ContextRef CTLIPCNotify::FindSendConext(unsigned int key, unsigned int flags) {
  pendrel::CSingleLock lock(&m_contextLock, 1);
  const auto found = m_contexts.find(key);
  if (found != m_contexts.end()) {
    ContextRef context = found->second;
    if ((flags & CONTEXT_NO_LIVENESS) != 0) return context;
    if (context->IsProcessTerminated()) {
      if (m_pRegister != nullptr) m_pRegister->Del(key);
      m_contexts.erase(found);
      return ContextRef();
    }
    const uint32_t now = pendrel::TL_GetTickTime();
    // The unsigned subtraction stays correct when the tick count wraps.
    if (now - context->m_dwLastCheck > LIVENESS_INTERVAL_MS) {
      if (pendrel::TL_ProcessIsTerminated(context->m_dwProcessID)) context->m_dwProcessID = 0;
      context->m_dwLastCheck = now;
    }
    return context;
  }
  if ((flags & CONTEXT_CREATE) == 0 || m_pRegister == nullptr) return ContextRef();
  IPCRegRecord record{};
  if (m_pRegister->Query(key, record) != 0) return ContextRef();
  ContextRef context = new CTLSendContext;
  // On failure the reference is dropped without being stored, so a later call tries again.
  if (context->CreateCommSend(record) != 0) return ContextRef();
  m_contexts[key] = context;
  return context;
}

// Creates only the threads that are missing, so a second call does not start duplicates.
void CTLIPCNotify::StartHanderThread() {
  if (m_pRecvThread == nullptr) {
    m_pRecvThread = new __TLRecvThread(this);
    m_pRecvThread->Start();
  }
  if (m_pSendThread == nullptr) {
    m_pSendThread = new __TLSendThread(this);
    m_pSendThread->Start();
  }
}

// The loops exit only after m_dwProcessID is zeroed; ClearData does that before calling here,
// otherwise each Join would wait out its 2000 ms.
void CTLIPCNotify::StopHanderThread() {
  if (m_pRecvThread != nullptr) {
    m_pRecvThread->Join(DEFAULT_WAIT);
    delete m_pRecvThread;
    m_pRecvThread = nullptr;
  }
  if (m_pSendThread != nullptr) {
    m_pSendThread->Join(DEFAULT_WAIT);
    delete m_pSendThread;
    m_pSendThread = nullptr;
  }
}

// The own record is removed while IsRegistered still holds. Zeroing m_dwProcessID then ends both
// loops: SetEvent wakes the send thread from its wait, and Stop releases a waiting receive, so
// both joins can finish. The endpoint is deleted only after the receive thread is joined, and the
// register is deleted last.
void CTLIPCNotify::ClearData() {
  if (m_pRegister != nullptr && IsRegistered()) m_pRegister->Del(m_wProcessKey);
  m_dwProcessID = 0;
  m_sendEvent.SetEvent();
  if (m_pRecv != nullptr) m_pRecv->Stop();
  StopHanderThread();
  delete m_pRecv;
  m_pRecv = nullptr;
  {
    // The senders hold other processes' mailboxes; a closed channel lets them go.
    pendrel::CSingleLock lock(&m_contextLock, 1);
    m_contexts.clear();
  }
  delete m_pRegister;
  m_pRegister = nullptr;
}

// The buffer is sized once from the endpoint. A receive that returns nothing within m_nRecvWait is
// used to expire stale partial messages. Data arriving after closing has begun is dropped, and
// leftover partial messages are cleared on exit.
void CTLIPCNotify::RecvHandler() {
  if (m_pRecv == nullptr) return;
  const int size = m_pRecv->GetMaxDataSize();
  if (size <= 0) return;
  std::vector<char> buffer(static_cast<std::size_t>(size));
  if (m_nRecvWait == 0) m_nRecvWait = DEFAULT_WAIT;
  while (IsRegistered()) {
    const int received = m_pRecv->IPC_Recv(buffer.data(), size, static_cast<unsigned int>(m_nRecvWait));
    if (received > 0 && IsRegistered())
      OnRecvData(buffer.data(), received);
    else
      m_partial.Expire(pendrel::TL_GetTickTime());
  }
  m_partial.Clear();
}

void CTLIPCNotify::OnRecvData(const char* data, int length) {
  if (length < CIPCPacket::HEAD_BYTES) return;
  const CIPCPacket& packet = *reinterpret_cast<const CIPCPacket*>(data);
  // A packet must declare exactly the number of bytes received; truncated or padded datagrams are
  // ignored.
  if (packet.nTotalLength != length) return;
  if (packet.IsAck())
    OnAck(packet);
  else
    OnDataPacket(packet);
}

// An unknown pair means the ack arrived after the packet was freed or resent under a newer slot;
// it is ignored.
void CTLIPCNotify::OnAck(const CIPCPacket& ack) {
  pendrel::CSingleLock lock(&m_unackLock, 1);
  const auto found = m_unacked.find(UnackedKey(ack));
  // Only the process the packet went to may acknowledge it.
  if (found == m_unacked.end() || found->second->dwReceiverKey != ack.dwSenderKey) return;
  CIPCPacket::DeletePacket(found->second);
  m_unacked.erase(found);
}

// Packets for other keys are ignored. A fragment of a message already delivered is acknowledged
// again, so the sender stops resending, but it is not reassembled. A REFUSED packet gets no ack
// and keeps being resent until its lifetime ends. Only a completed message is delivered and has
// its id remembered.
void CTLIPCNotify::OnDataPacket(const CIPCPacket& packet) {
  if (packet.dwReceiverKey != m_wProcessKey) return;
  if (!CheckRecePacket(packet)) {
    _SendAckTo(packet);
    return;
  }
  std::unique_ptr<CIPCRecvBuffer> message;
  const int result = m_partial.OnRecvData(packet, pendrel::TL_GetTickTime(), message);
  if (result == CIPCRecvBuffer::REFUSED) return;
  _SendAckTo(packet);
  if (result == CIPCRecvBuffer::INCOMPLETE) return;
  Deliver(*message);
  // The sender key is cut to 16 bits, the same form CheckRecePacket looks up.
  RememberDelivered(static_cast<uint16_t>(packet.dwSenderKey), packet.wMessageID);
}

// The callback is copied under the lock and called without it, so SetRecvCallback on another
// thread neither blocks on the call nor races it. With no callback, the message is dropped. The
// RC5 ECB routine runs in place over the padded block with the own message key, and only the true
// length is passed on.
void CTLIPCNotify::Deliver(CIPCRecvBuffer& message) {
  IPCRecvCallback callback;
  {
    pendrel::CSingleLock lock(&m_callbackLock, 1);
    callback = m_fnRecv;
  }
  if (!callback) return;
  pendrel::TL_RC5_ecb_encrypt(message.GetData(), message.GetData(), message.GetBlockSize(),
                              reinterpret_cast<const char*>(m_messageKey), CTLSendContext::KEY_BYTES, 0, 0);
  callback(message.GetSenderKey(), message.GetData(), static_cast<unsigned int>(message.GetMessageLength()));
}

// Returns true when this sender's message id is not among those already delivered.
bool CTLIPCNotify::CheckRecePacket(const CIPCPacket& packet) const {
  const auto sender = m_delivered.find(static_cast<uint16_t>(packet.dwSenderKey));
  if (sender == m_delivered.end()) return true;
  const std::deque<uint16_t>& ids = sender->second;
  return std::find(ids.begin(), ids.end(), packet.wMessageID) == ids.end();
}

// Once 256 ids are held for a sender, the oldest is forgotten.
void CTLIPCNotify::RememberDelivered(uint16_t senderKey, uint16_t messageId) {
  std::deque<uint16_t>& ids = m_delivered[senderKey];
  ids.push_back(messageId);
  if (ids.size() > kDeliveredWindow) ids.pop_front();
}

void CTLIPCNotify::_SendAckTo(const CIPCPacket& packet) {
  // CONTEXT_NO_LIVENESS skips the terminated-process check, so an ack still goes out while that
  // check would drop the context. The ack is pushed to the front of the queue, ahead of queued
  // data.
  ContextRef context = FindSendConext(packet.dwSenderKey, CONTEXT_CREATE | CONTEXT_NO_LIVENESS);
  if (!context) return;
  CIPCPacket* ack = CIPCPacket::AllocAckPacket(packet);
  if (ack == nullptr) return;
  {
    pendrel::CSingleLock lock(&m_queueLock, 1);
    m_sendQueue.push_front(ack);
  }
  m_sendEvent.SetEvent();
}

// Unacknowledged packets are taken back into the work list on the first pass and whenever the
// resend interval has passed since the last one; then new queue entries are appended. The wait on
// m_sendEvent times out at that interval, so resends happen even when nothing new is sent.
// Remaining packets are freed on exit.
void CTLIPCNotify::SendHandler() {
  if (m_nSendWait == 0) m_nSendWait = DEFAULT_WAIT;
  std::list<CIPCPacket*> work;
  uint32_t lastPass = 0;
  bool firstPass = true;
  while (IsRegistered()) {
    if (firstPass || pendrel::TL_GetTickTime() - lastPass >= m_hooks.resendIntervalMs) {
      pendrel::CSingleLock lock(&m_unackLock, 1);
      for (auto& entry : m_unacked) work.push_back(entry.second);
      m_unacked.clear();
    }
    {
      pendrel::CSingleLock lock(&m_queueLock, 1);
      work.splice(work.end(), m_sendQueue);
    }
    SendWorkList(work);
    lastPass = pendrel::TL_GetTickTime();
    firstPass = false;
    m_sendEvent.Lock(m_hooks.resendIntervalMs);
  }
  FreeAllPackets();
}

// Consecutive packets for the same receiver share one context lookup. The lookup does not create
// contexts, so packets for a receiver whose context was dropped are freed in SendOne.
void CTLIPCNotify::SendWorkList(std::list<CIPCPacket*>& work) {
  ContextRef context;
  bool looked = false;
  uint32_t contextKey = 0;
  for (CIPCPacket* packet : work) {
    // A closing channel sends nothing more: a full mailbox would hold every packet 2000 ms.
    if (!IsRegistered()) {
      CIPCPacket::DeletePacket(packet);
      continue;
    }
    if (!looked || packet->dwReceiverKey != contextKey) {
      context = FindSendConext(packet->dwReceiverKey, 0);
      contextKey = packet->dwReceiverKey;
      looked = true;
    }
    SendOne(packet, context);
  }
  work.clear();
}

// CheckLived is read before sending. A live non-ack packet is kept for the next resend pass even
// when the filter dropped it; everything else is freed after the attempt. A different packet
// already in the same slot is freed and replaced.
void CTLIPCNotify::SendOne(CIPCPacket* packet, ContextRef& context) {
  if (!context) {
    CIPCPacket::DeletePacket(packet);
    return;
  }
  const bool resendLater = !packet->IsAck() && packet->CheckLived();
  if (!m_hooks.sendFilter || m_hooks.sendFilter(*packet)) context->SendPacket(*packet, static_cast<unsigned int>(m_nSendWait));
  if (!resendLater) {
    CIPCPacket::DeletePacket(packet);
    return;
  }
  // Stored only after the send: an acknowledgement may free it as soon as it is stored.
  pendrel::CSingleLock lock(&m_unackLock, 1);
  CIPCPacket*& slot = m_unacked[UnackedKey(*packet)];
  if (slot != nullptr && slot != packet) CIPCPacket::DeletePacket(slot);
  slot = packet;
}

// The two locks are taken one after the other, never together.
void CTLIPCNotify::FreeAllPackets() {
  {
    pendrel::CSingleLock lock(&m_unackLock, 1);
    for (auto& entry : m_unacked) CIPCPacket::DeletePacket(entry.second);
    m_unacked.clear();
  }
  pendrel::CSingleLock lock(&m_queueLock, 1);
  for (CIPCPacket* packet : m_sendQueue) CIPCPacket::DeletePacket(packet);
  m_sendQueue.clear();
}

// With mode 0, every record under the mark matches. With too small a keys buffer, the count is
// still returned but nothing is copied.
int CTLIPCNotify::QueryProcessRegKey(const char* productMark, unsigned int* keys, int maxKeys) {
  if (m_pRegister == nullptr) return -6;
  char mark[kMarkBytes];
  CopyMark(productMark, mark);
  return m_pRegister->Query(0, mark, keys, maxKeys, 0);
}

// The buffer is zero-filled first, so a size above 16 gives a terminated mark; with exactly 16
// bytes, a 16-character mark has no terminator.
int CTLIPCNotify::QueryProductMark(unsigned int processKey, char* buffer, int size) {
  if (m_pRegister == nullptr) return -6;
  if (buffer == nullptr || size < IPC_MARK_BYTES) return IPC_MARK_BYTES;
  IPCRegRecord record{};
  if (m_pRegister->Query(processKey, record) != 0) return -1;
  std::memset(buffer, 0, static_cast<std::size_t>(size));
  std::memcpy(buffer, record.szProductMark, IPC_MARK_BYTES);
  return IPC_MARK_BYTES;
}

bool CTLIPCNotify::IsProcessRegKeyExist(unsigned int processKey) {
  IPCRegRecord record{};
  return m_pRegister != nullptr && m_pRegister->Query(processKey, record) == 0;
}
