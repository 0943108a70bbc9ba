#include "clientinterface/CIPCPacket.h"

#include <cstring>

#include "mem/TLAllocator.h"

CIPCPacket* CIPCPacket::AllocPacket(int size) {
  if (size < HEAD_BYTES) return nullptr;
  void* block = pendrel::TL_Allocate(static_cast<unsigned int>(size));
  if (block != nullptr) std::memset(block, 0, static_cast<std::size_t>(size));
  return static_cast<CIPCPacket*>(block);
}

void CIPCPacket::DeletePacket(CIPCPacket* packet) { pendrel::TL_Deallocate(packet, 0); }

CIPCPacket* CIPCPacket::AllocAckPacket(const CIPCPacket& packet) {
  CIPCPacket* ack = AllocPacket(HEAD_BYTES);
  if (ack == nullptr) return nullptr;
  *ack = packet;
  ack->nTotalLength = HEAD_BYTES;
  ack->dwMessageLength = 0;
  ack->wFlags = static_cast<uint16_t>(ack->wFlags | ACK);
  ack->dwReceiverKey = packet.dwSenderKey;
  ack->dwSenderKey = packet.dwReceiverKey;
  return ack;
}

void CIPCPacket::InitPacket(int totalLength, uint32_t receiverKey, uint32_t senderKey,
                            uint16_t senderKey16, uint16_t messageId, uint16_t index,
                            uint32_t messageLength, const char* data) {
  nTotalLength = static_cast<int16_t>(totalLength);
  nHeadLength = HEAD_BYTES;
  dwReceiverKey = receiverKey;
  dwSenderKey = senderKey;
  wSenderKey = senderKey16;
  wMessageID = messageId;
  wIndex = index;
  wFlags = FIRST_LIVES;
  dwMessageLength = messageLength;
  if (totalLength > HEAD_BYTES)
    std::memcpy(Data(), data, static_cast<std::size_t>(totalLength - HEAD_BYTES));
}

bool CIPCPacket::CheckLived() {
  const uint16_t lives = wFlags & LIVES_MASK;
  if (lives == 0) return false;
  wFlags = static_cast<uint16_t>((wFlags & ~LIVES_MASK) | (lives - 1));
  return lives > 1;
}

bool CIPCPacket::IsResendPacket() const { return (wFlags & LIVES_MASK & ~1u) < 14; }
