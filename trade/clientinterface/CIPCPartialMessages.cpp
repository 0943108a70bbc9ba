/*
 * Routes each packet to the reassembly buffer of its sender and message, opening buffers only
 * while the caps allow. A finished message goes back to the caller and is forgotten. Idle messages
 * are expired first, so they free room before the caps are checked.
 */
#include "clientinterface/CIPCPartialMessages.h"

#include "clientinterface/CIPCPacket.h"

namespace {

// The low 16 bits of the sender key with the message id above them: sender key 0x00012345 and
// message id 7 give 0x00072345.
uint32_t PartialKey(const CIPCPacket& packet) {
  return (packet.dwSenderKey & 0xFFFF) | (static_cast<uint32_t>(packet.wMessageID) << 16);
}

}  // namespace

int CIPCPartialMessages::OnRecvData(const CIPCPacket& packet, uint32_t now,
                                    std::unique_ptr<CIPCRecvBuffer>& complete) {
  Expire(now);
  const uint32_t key = PartialKey(packet);
  auto found = m_messages.find(key);
  if (found == m_messages.end()) {
    if (!HasRoomFor(static_cast<uint16_t>(packet.dwSenderKey))) return CIPCRecvBuffer::REFUSED;
    auto message = std::make_unique<CIPCRecvBuffer>();
    const int result = message->OnRecvData(packet);
    if (result == CIPCRecvBuffer::COMPLETE) complete = std::move(message);
    if (result == CIPCRecvBuffer::INCOMPLETE) m_messages.emplace(key, Partial{std::move(message), now});
    return result;
  }
  const int result = found->second.message->OnRecvData(packet);
  // A refused packet leaves the idle clock alone, so packets that never fit cannot keep a message
  // alive.
  if (result == CIPCRecvBuffer::REFUSED) return result;
  found->second.lastFragment = now;
  if (result == CIPCRecvBuffer::COMPLETE) {
    complete = std::move(found->second.message);
    m_messages.erase(found);
  }
  return result;
}

bool CIPCPartialMessages::HasRoomFor(uint16_t senderKey) const {
  if (m_messages.size() >= MAX_MESSAGES) return false;
  std::size_t ofSender = 0;
  for (const auto& entry : m_messages)
    if ((entry.first & 0xFFFF) == senderKey) ++ofSender;
  return ofSender < MAX_PER_SENDER;
}

void CIPCPartialMessages::Expire(uint32_t now) {
  for (auto entry = m_messages.begin(); entry != m_messages.end();) {
    // Unsigned subtraction survives the tick counter wrapping: last 0xFFFFFF00 and now 0x100 give
    // 512 ms.
    if (now - entry->second.lastFragment >= EXPIRY_MS)
      entry = m_messages.erase(entry);
    else
      ++entry;
  }
}

void CIPCPartialMessages::Clear() { m_messages.clear(); }

std::size_t CIPCPartialMessages::GetHeldBytes() const {
  std::size_t held = 0;
  for (const auto& entry : m_messages) held += entry.second.message->GetHeldBytes();
  return held;
}
