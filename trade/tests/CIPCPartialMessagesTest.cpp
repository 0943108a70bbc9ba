#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clientinterface/CIPCPacket.h"
#include "clientinterface/CIPCPartialMessages.h"

namespace {

struct PacketDeleter {
  void operator()(CIPCPacket* packet) const { CIPCPacket::DeletePacket(packet); }
};
using PacketPtr = std::unique_ptr<CIPCPacket, PacketDeleter>;

PacketPtr MakePacket(uint16_t sender, uint16_t messageId, uint16_t index, uint16_t flags,
                     uint32_t messageLength, const std::string& data) {
  const int total = CIPCPacket::HEAD_BYTES + static_cast<int>(data.size());
  PacketPtr packet(CIPCPacket::AllocPacket(total));
  packet->InitPacket(total, 9, sender, sender, messageId, index, messageLength, data.data());
  packet->wFlags = static_cast<uint16_t>(packet->wFlags | flags);
  return packet;
}

// The 25-byte datagram that opens a message of 65,536 one-byte fragments.
int Open(CIPCPartialMessages& partial, uint16_t sender, uint16_t messageId, uint32_t now) {
  std::unique_ptr<CIPCRecvBuffer> complete;
  return partial.OnRecvData(*MakePacket(sender, messageId, 0, 0, 0x10000, "x"), now, complete);
}

// A message of 16 bytes in two slices of 8; the last slice completes it.
int SendHalf(CIPCPartialMessages& partial, uint16_t sender, uint16_t messageId, uint16_t index,
             uint32_t now, std::unique_ptr<CIPCRecvBuffer>& complete) {
  const uint16_t flags = index == 1 ? CIPCPacket::LAST : 0;
  return partial.OnRecvData(*MakePacket(sender, messageId, index, flags, 16, index == 0 ? "abcdefgh" : "ijklmnop"),
                            now, complete);
}

void ExpectGoodMessageArrives(CIPCPartialMessages& partial, uint16_t sender, uint32_t now) {
  std::unique_ptr<CIPCRecvBuffer> complete;
  ASSERT_EQ(SendHalf(partial, sender, 999, 0, now, complete), CIPCRecvBuffer::INCOMPLETE);
  ASSERT_EQ(SendHalf(partial, sender, 999, 1, now, complete), CIPCRecvBuffer::COMPLETE);
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(std::string(complete->GetData(), 16), "abcdefghijklmnop");
}

constexpr std::size_t kOpenerBytes = 100;

TEST(CIPCPartialMessages, AThousandOpenersOfOneSenderKeepOnlyItsShare) {
  CIPCPartialMessages partial;
  int kept = 0;
  for (uint16_t id = 0; id < 1000; ++id) kept += Open(partial, 7, id, 100) == CIPCRecvBuffer::INCOMPLETE;
  EXPECT_EQ(kept, static_cast<int>(CIPCPartialMessages::MAX_PER_SENDER));
  EXPECT_EQ(partial.GetCount(), CIPCPartialMessages::MAX_PER_SENDER);
  EXPECT_LE(partial.GetHeldBytes(), CIPCPartialMessages::MAX_PER_SENDER * kOpenerBytes);
  ExpectGoodMessageArrives(partial, 8, 100);
}

TEST(CIPCPartialMessages, OpenersUnderManySenderKeysStopAtTheLimitInAll) {
  CIPCPartialMessages partial;
  for (uint16_t sender = 1; sender <= 1000; ++sender) Open(partial, sender, 1, 100);
  EXPECT_EQ(partial.GetCount(), CIPCPartialMessages::MAX_MESSAGES);
  EXPECT_LE(partial.GetHeldBytes(), CIPCPartialMessages::MAX_MESSAGES * kOpenerBytes);
  std::unique_ptr<CIPCRecvBuffer> complete;
  EXPECT_EQ(SendHalf(partial, 2000, 5, 0, 100, complete), CIPCRecvBuffer::REFUSED);
}

TEST(CIPCPartialMessages, IdleMessagesExpireAndMakeRoomForGoodOnes) {
  CIPCPartialMessages partial;
  const uint32_t start = 0xFFFFF000u;  // across the wrap of the millisecond count
  for (uint16_t sender = 1; sender <= CIPCPartialMessages::MAX_MESSAGES; ++sender) Open(partial, sender, 1, start);
  std::unique_ptr<CIPCRecvBuffer> complete;
  // One message keeps receiving fragments and outlives the others.
  ASSERT_EQ(partial.OnRecvData(*MakePacket(1, 1, 1, 0, 0x10000, "y"), start + 4000, complete),
            CIPCRecvBuffer::INCOMPLETE);
  partial.Expire(start + CIPCPartialMessages::EXPIRY_MS - 1);
  EXPECT_EQ(partial.GetCount(), CIPCPartialMessages::MAX_MESSAGES);
  partial.Expire(start + CIPCPartialMessages::EXPIRY_MS);
  EXPECT_EQ(partial.GetCount(), 1u);
  ExpectGoodMessageArrives(partial, 2, start + CIPCPartialMessages::EXPIRY_MS);
  partial.Expire(start + 4000 + CIPCPartialMessages::EXPIRY_MS);
  EXPECT_EQ(partial.GetCount(), 0u);
  EXPECT_EQ(partial.GetHeldBytes(), 0u);
}

TEST(CIPCPartialMessages, ARefusedFragmentLeavesItsMessageAsItWas) {
  CIPCPartialMessages partial;
  std::unique_ptr<CIPCRecvBuffer> complete;
  ASSERT_EQ(SendHalf(partial, 3, 4, 0, 10, complete), CIPCRecvBuffer::INCOMPLETE);
  // Another length under the same message id.
  EXPECT_EQ(partial.OnRecvData(*MakePacket(3, 4, 1, CIPCPacket::LAST, 24, "12345678"), 10, complete),
            CIPCRecvBuffer::REFUSED);
  EXPECT_EQ(SendHalf(partial, 3, 4, 1, 10, complete), CIPCRecvBuffer::COMPLETE);
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(std::string(complete->GetData(), 16), "abcdefghijklmnop");
  EXPECT_EQ(partial.GetCount(), 0u);
}

}  // namespace
