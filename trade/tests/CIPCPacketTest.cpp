#include <gtest/gtest.h>

#include <vector>

#include "clientinterface/CIPCPacket.h"

namespace {

TEST(CIPCPacket, MadeWithFifteenLivesAndAnsweredByAnAckThatSwapsTheKeys) {
  CIPCPacket* packet = CIPCPacket::AllocPacket(24 + 16);
  ASSERT_NE(packet, nullptr);
  packet->InitPacket(40, 7, 3, 3, 0x1234, 2, 10, "0123456789abcdef");
  packet->wFlags |= CIPCPacket::LAST;
  EXPECT_EQ(packet->nHeadLength, 24);
  EXPECT_EQ(packet->wFlags & CIPCPacket::LIVES_MASK, 15);
  EXPECT_EQ(packet->DataLength(), 16);
  CIPCPacket* ack = CIPCPacket::AllocAckPacket(*packet);
  ASSERT_NE(ack, nullptr);
  EXPECT_EQ(ack->nTotalLength, 24);
  EXPECT_EQ(ack->dwMessageLength, 0u);
  EXPECT_EQ(ack->dwReceiverKey, 3u);
  EXPECT_EQ(ack->dwSenderKey, 7u);
  EXPECT_EQ(ack->wMessageID, 0x1234);
  EXPECT_EQ(ack->wIndex, 2);
  EXPECT_TRUE(ack->IsAck());
  EXPECT_EQ(ack->wFlags & ~CIPCPacket::ACK, packet->wFlags);
  CIPCPacket::DeletePacket(ack);
  CIPCPacket::DeletePacket(packet);
}

TEST(CIPCPacket, GoesOutFifteenTimesAtMost) {
  CIPCPacket* packet = CIPCPacket::AllocPacket(24);
  packet->InitPacket(24, 1, 2, 2, 1, 0, 0, nullptr);
  std::vector<bool> resends;
  int transmissions = 0;
  bool more = true;
  while (more && transmissions < 20) {
    more = packet->CheckLived();
    resends.push_back(packet->IsResendPacket());
    ++transmissions;
  }
  EXPECT_EQ(transmissions, 15);
  EXPECT_FALSE(resends[0]);  // the first transmission carries 14
  EXPECT_TRUE(resends[2]);
  EXPECT_FALSE(packet->CheckLived());
  CIPCPacket::DeletePacket(packet);
}

}  // namespace
