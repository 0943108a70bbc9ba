#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "clientinterface/CIPCCommuDataHeader.h"
#include "clientinterface/CIPCPacketHelper.h"
#include "file/TLLittleEndian.h"

namespace {

std::string Build(const char* text, const std::string& payload) {
  CIPCPacketHelper helper;
  helper.m_dwReceiverID = 5;
  helper.m_dwContextID = 0x80000001u;
  helper.m_pText = text;
  helper.m_nTextLength = -1;
  helper.m_pPayload = payload.data();
  helper.m_nPayloadLength = static_cast<int>(payload.size());
  int length = 0;
  const char* packet = helper.PacketIPCSendData(length);
  return packet != nullptr ? std::string(packet, static_cast<std::size_t>(length)) : std::string();
}

unsigned int Word(const std::string& packet, int index) { return pendrel::TL_GetLE32(packet.data() + 4 * index); }

TEST(CIPCPacketHelper, PacksTextWithItsLanguageAndThePayload) {
  const std::string packet = Build("abc", "");
  ASSERT_EQ(packet.size(), 48u);
  EXPECT_EQ(std::string(packet.data(), 4), std::string("\xFD\xFC\xFB\xFA", 4));
  EXPECT_EQ(Word(packet, 1), 48u);
  EXPECT_EQ(Word(packet, 2), 28u);
  EXPECT_EQ(Word(packet, 3), 5u);
  EXPECT_EQ(Word(packet, 4), 0x80000001u);
  EXPECT_EQ(Word(packet, 5), 20u);
  EXPECT_EQ(Word(packet, 6), 0u);
  EXPECT_EQ(std::string(packet.data() + 44, 4), std::string("abc\0", 4));
  EXPECT_EQ(Build(nullptr, "xy").size(), 30u);
}

TEST(CIPCPacketHelper, UnpacksWhatItPacked) {
  const std::string packet = Build("hello", "PAYLOAD");
  CIPCPacketHelper helper;
  ASSERT_EQ(helper.UnpacketIPCReceiveData(packet.data(), static_cast<int>(packet.size())), 0);
  EXPECT_EQ(helper.m_dwReceiverID, 5u);
  EXPECT_EQ(helper.m_dwContextID, 0x80000001u);
  EXPECT_STREQ(helper.m_strReceivedText.c_str(), "hello");
  ASSERT_EQ(helper.m_nPayloadLength, 7);
  EXPECT_EQ(std::string(helper.m_pPayload, 7), "PAYLOAD");
}

TEST(CIPCPacketHelper, RefusesBrokenPacketsWithTheirCodes) {
  const std::string good = Build("abc", "12345678");
  std::string wrongMarker = good;
  std::memcpy(wrongMarker.data(), "\xFA\xFB\xFC\xFD", 4);
  std::string claimsHundred = good.substr(0, 60);
  pendrel::TL_PutLE32(claimsHundred.data() + 4, 100);
  std::string textPastTotal = good;
  pendrel::TL_PutLE32(textPastTotal.data() + 20, 100);
  std::string payloadPastTotal = good;
  pendrel::TL_PutLE32(payloadPastTotal.data() + 24, 9);
  std::string textWithoutRoom = good;
  pendrel::TL_PutLE32(textWithoutRoom.data() + 20, 10);
  struct Case {
    const char* what;
    const char* data;
    int length;
    int code;
  } cases[] = {
      {"null", nullptr, 10, -1},
      {"empty", good.data(), 0, -1},
      {"27 bytes", good.data(), 27, -100},
      {"wrong marker", wrongMarker.data(), static_cast<int>(wrongMarker.size()), -101},
      {"total 100 in 60 bytes", claimsHundred.data(), 60, -102},
      {"text past the total", textPastTotal.data(), static_cast<int>(textPastTotal.size()), -103},
      {"payload past the total", payloadPastTotal.data(), static_cast<int>(payloadPastTotal.size()), -103},
      {"text section without its language", textWithoutRoom.data(), static_cast<int>(textWithoutRoom.size()), -103},
  };
  for (const Case& c : cases) {
    CIPCPacketHelper helper;
    EXPECT_EQ(helper.UnpacketIPCReceiveData(c.data, c.length), c.code) << c.what;
  }
}

}  // namespace
