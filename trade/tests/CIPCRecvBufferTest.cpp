#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientinterface/CIPCPacket.h"
#include "clientinterface/CIPCRecvBuffer.h"

namespace {

struct PacketDeleter {
  void operator()(CIPCPacket* packet) const { CIPCPacket::DeletePacket(packet); }
};
using PacketPtr = std::unique_ptr<CIPCPacket, PacketDeleter>;

PacketPtr MakePacket(uint16_t index, uint16_t flags, uint32_t messageLength, const std::string& data) {
  PacketPtr packet(CIPCPacket::AllocPacket(24 + static_cast<int>(data.size())));
  packet->InitPacket(24 + static_cast<int>(data.size()), 9, 5, 5, 77, index, messageLength, data.data());
  packet->wFlags = static_cast<uint16_t>(packet->wFlags | flags);
  return packet;
}

// The 2001-byte message padded to 2008 and cut at 1000.
std::vector<PacketPtr> Slices(const std::string& padded) {
  std::vector<PacketPtr> slices;
  slices.push_back(MakePacket(0, 0, 2001, padded.substr(0, 1000)));
  slices.push_back(MakePacket(1, 0, 2001, padded.substr(1000, 1000)));
  slices.push_back(MakePacket(2, CIPCPacket::LAST, 2001, padded.substr(2000)));
  return slices;
}

std::string Pattern(std::size_t n) {
  std::string text(n, '\0');
  for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('A' + i % 26);
  return text;
}

TEST(CIPCRecvBuffer, ASinglePacketCompletesAtOnceInABlockOfWholeEights) {
  CIPCRecvBuffer message;
  const PacketPtr packet = MakePacket(0, CIPCPacket::SINGLE, 10, Pattern(16));
  EXPECT_EQ(message.OnRecvData(*packet), CIPCRecvBuffer::COMPLETE);
  EXPECT_EQ(message.GetBlockSize(), 16);
  EXPECT_EQ(message.GetMessageLength(), 10);
  EXPECT_EQ(message.GetSenderKey(), 5u);
  EXPECT_EQ(std::string(message.GetData(), 16), Pattern(16));
}

TEST(CIPCRecvBuffer, CompletesInEveryOrderOfArrivalLastSliceFirstIncluded) {
  const std::string padded = Pattern(2001) + std::string(7, '\0');
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}};
  for (const std::vector<int>& order : orders) {
    const std::vector<PacketPtr> slices = Slices(padded);
    CIPCRecvBuffer message;
    EXPECT_EQ(message.OnRecvData(*slices[order[0]]), CIPCRecvBuffer::INCOMPLETE) << order[0];
    EXPECT_EQ(message.OnRecvData(*slices[order[1]]), CIPCRecvBuffer::INCOMPLETE) << order[1];
    EXPECT_EQ(message.OnRecvData(*slices[order[2]]), CIPCRecvBuffer::COMPLETE) << order[2];
    ASSERT_EQ(message.GetBlockSize(), 2008);
    EXPECT_EQ(std::string(message.GetData(), 2008), padded);
  }
}

TEST(CIPCRecvBuffer, ARepeatWhileIncompleteIsAnsweredIncomplete) {
  const std::vector<PacketPtr> slices = Slices(Pattern(2008));
  CIPCRecvBuffer message;
  EXPECT_EQ(message.OnRecvData(*slices[1]), CIPCRecvBuffer::INCOMPLETE);
  EXPECT_EQ(message.OnRecvData(*slices[1]), CIPCRecvBuffer::INCOMPLETE);
  EXPECT_EQ(message.OnRecvData(*slices[0]), CIPCRecvBuffer::INCOMPLETE);
  EXPECT_EQ(message.OnRecvData(*slices[2]), CIPCRecvBuffer::COMPLETE);
}

TEST(CIPCRecvBuffer, RefusesPacketsThatCannotBelongToAMessage) {
  struct Case {
    const char* what;
    uint16_t index;
    uint16_t flags;
    uint32_t messageLength;
    std::size_t dataLength;
  } cases[] = {
      {"no message length", 0, CIPCPacket::SINGLE, 0, 8},
      {"a single packet without data", 0, CIPCPacket::SINGLE, 8, 0},
      {"a single packet longer than its block", 0, CIPCPacket::SINGLE, 8, 16},
      {"a last packet at index 0", 0, CIPCPacket::LAST, 2001, 8},
      {"a last packet that fits no slice size", 2, CIPCPacket::LAST, 2001, 9},
      {"a last packet longer than its slice", 1, CIPCPacket::LAST, 20, 16},
      {"more fragments than 16-bit indexes", 0, 0, 0x80000, 1},
      {"a message past the longest accepted", 0, 0, CIPCRecvBuffer::MAX_MESSAGE_BYTES + 1, 1000},
      {"a datagram of 32 KB declaring 2 GB", 0, 0, 0x7FFFFFF0, 32000},
      {"a slice past the block", 5, 0, 40, 16},
  };
  for (const Case& c : cases) {
    CIPCRecvBuffer message;
    const PacketPtr packet = MakePacket(c.index, c.flags, c.messageLength, Pattern(c.dataLength));
    EXPECT_EQ(message.OnRecvData(*packet), CIPCRecvBuffer::REFUSED) << c.what;
    EXPECT_EQ(message.GetHeldBytes(), 0u) << c.what;
  }
}

TEST(CIPCRecvBuffer, HoldsWhatArrivedNotWhatTheHeadDeclares) {
  // One byte of data opening the most fragments a message can have: a 25-byte datagram.
  CIPCRecvBuffer tiny;
  const PacketPtr opener = MakePacket(0, 0, 0x10000, "x");
  ASSERT_EQ(tiny.OnRecvData(*opener), CIPCRecvBuffer::INCOMPLETE);
  EXPECT_LE(tiny.GetHeldBytes(), 100u);

  // The longest message in slices of 1000: what arrived until it is whole.
  const int length = CIPCRecvBuffer::MAX_MESSAGE_BYTES;
  const std::string padded = Pattern(static_cast<std::size_t>(length));
  CIPCRecvBuffer large;
  const int slices = (length + 999) / 1000;
  for (int index = slices - 1; index >= 0; --index) {
    const bool last = index == slices - 1;
    const std::string slice = padded.substr(static_cast<std::size_t>(index) * 1000, 1000);
    const PacketPtr packet = MakePacket(static_cast<uint16_t>(index), last ? CIPCPacket::LAST : 0, length, slice);
    const int result = large.OnRecvData(*packet);
    if (index == slices - 1) {
      EXPECT_LE(large.GetHeldBytes(), 1100u);
    }
    ASSERT_EQ(result, index == 0 ? CIPCRecvBuffer::COMPLETE : CIPCRecvBuffer::INCOMPLETE) << index;
  }
  EXPECT_EQ(std::string(large.GetData(), static_cast<std::size_t>(large.GetBlockSize())), padded);
  EXPECT_EQ(large.GetHeldBytes(), static_cast<std::size_t>(length));
}

TEST(CIPCRecvBuffer, RefusesAPacketOfAnotherMessageLength) {
  const std::vector<PacketPtr> slices = Slices(Pattern(2008));
  CIPCRecvBuffer message;
  ASSERT_EQ(message.OnRecvData(*slices[0]), CIPCRecvBuffer::INCOMPLETE);
  const PacketPtr other = MakePacket(1, 0, 3000, Pattern(1000));
  EXPECT_EQ(message.OnRecvData(*other), CIPCRecvBuffer::REFUSED);
}

}  // namespace
