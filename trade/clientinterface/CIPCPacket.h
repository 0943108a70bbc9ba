#pragma once
// The unit of inter-process messaging that crosses between processes: a 24-byte head followed by
// a slice of an enciphered message, in host byte order (both ends are on one machine). A packet
// lives in one block of the foundation's allocator (AllocPacket / DeletePacket).
//
// Flags and lives: bits 0-3 the remaining transmissions (15 when made); ACK an
// acknowledgement; LAST the last packet of a message of two or more; SINGLE the only packet of
// its message. An acknowledgement is the acknowledged head with total length 24, message length
// 0, ACK added and the two 32-bit keys exchanged, so message id and fragment index name the
// packet it answers.

#include <cstdint>

struct CIPCPacket {
  static constexpr int HEAD_BYTES = 24;
  static constexpr uint16_t LIVES_MASK = 0x000F;
  static constexpr uint16_t FIRST_LIVES = 15;
  static constexpr uint16_t ACK = 0x1000;
  static constexpr uint16_t LAST = 0x2000;
  static constexpr uint16_t SINGLE = 0x4000;
  // Total lengths are signed 16-bit.
  static constexpr int MAX_PACKET_BYTES = 32767;

  int16_t nTotalLength;
  int16_t nHeadLength;
  uint32_t dwReceiverKey;
  uint32_t dwSenderKey;
  uint16_t wSenderKey;
  uint16_t wMessageID;
  uint16_t wIndex;
  uint16_t wFlags;
  uint32_t dwMessageLength;

  // A zeroed block of size bytes; null when memory runs out.
  static CIPCPacket* AllocPacket(int size);
  static void DeletePacket(CIPCPacket* packet);
  // The acknowledgement of packet, newly allocated; null when memory runs out.
  static CIPCPacket* AllocAckPacket(const CIPCPacket& packet);

  // Fills the head (head length 24, lives 15, no flags) and copies totalLength - 24 bytes.
  void InitPacket(int totalLength, uint32_t receiverKey, uint32_t senderKey, uint16_t senderKey16,
                  uint16_t messageId, uint16_t index, uint32_t messageLength, const char* data);
  // Uses one life: false when none remains afterwards (or none was left).
  bool CheckLived();
  // A transmission after the first: lives, lowest bit cleared, below 14.
  bool IsResendPacket() const;
  bool IsAck() const { return (wFlags & ACK) != 0; }
  int DataLength() const { return nTotalLength - HEAD_BYTES; }
  char* Data() { return reinterpret_cast<char*>(this) + HEAD_BYTES; }
  const char* Data() const { return reinterpret_cast<const char*>(this) + HEAD_BYTES; }
};
static_assert(sizeof(CIPCPacket) == CIPCPacket::HEAD_BYTES, "the packet head is 24 bytes");
