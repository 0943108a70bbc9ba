#pragma once
// The messages a receiver is still reassembling (CIPCRecvBuffer.h), keyed by sender key and
// message id. Any local user can send to a receiver's port, so what they may hold is bounded:
// at most MAX_PER_SENDER messages of one sender key and MAX_MESSAGES in all (a packet that would
// open one more is refused unacknowledged, so its sender tries again later), and a message that
// has had no new fragment for EXPIRY_MS is dropped: its sender gave up long before (15
// transmissions 100 ms apart). Thread safety: one receive thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "clientinterface/CIPCRecvBuffer.h"

struct CIPCPacket;

class CIPCPartialMessages {
 public:
  static constexpr std::size_t MAX_PER_SENDER = 4;
  static constexpr std::size_t MAX_MESSAGES = 32;
  static constexpr uint32_t EXPIRY_MS = 5000;

  // The packet handed to its message (now: TL_GetTickTime milliseconds). REFUSED, INCOMPLETE, or
  // COMPLETE with the message moved into complete.
  int OnRecvData(const CIPCPacket& packet, uint32_t now, std::unique_ptr<CIPCRecvBuffer>& complete);
  // Drops the messages idle for EXPIRY_MS or longer.
  void Expire(uint32_t now);
  void Clear();

  std::size_t GetCount() const { return m_messages.size(); }
  // Bytes the messages hold (CIPCRecvBuffer::GetHeldBytes).
  std::size_t GetHeldBytes() const;

 private:
  struct Partial {
    std::unique_ptr<CIPCRecvBuffer> message;
    uint32_t lastFragment;
  };

  bool HasRoomFor(uint16_t senderKey) const;

  std::unordered_map<uint32_t, Partial> m_messages;
};
