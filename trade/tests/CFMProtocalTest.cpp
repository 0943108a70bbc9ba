#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "clientinterface/AnnouncedInflate.h"
#include "clientinterface/CFMProtocalCombin.h"
#include "clientinterface/CFMProtocalParse.h"
#include "support/LogTestSetup.h"
#include "support/PoolHookRecorder.h"
#include "util/CTLSmartBuffer.h"

namespace {

std::string Bytes(const pendrel::CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  return data == nullptr ? std::string() : std::string(data, static_cast<size_t>(length));
}

FMBodyHeader BodyHead(uint32_t length, uint8_t tag = 0x41) {
  FMBodyHeader head{};
  std::memset(head.abyUser, tag, sizeof head.abyUser);
  head.dwDataLength = length;
  return head;
}

std::string Text(size_t size) {
  std::string text;
  while (text.size() < size) text += "fund=000001&share=1000.00&";
  text.resize(size);
  return text;
}

// A combined packet of three compressible sub-packets.
CFMProtocalCombin& Build(CFMProtocalCombin& packet) {
  packet.InitCombinPacket(42);
  for (size_t size : {300u, 500u, 700u}) {
    const std::string data = Text(size);
    packet.AppendPacket(BodyHead(static_cast<uint32_t>(size)), data.data());
  }
  return packet;
}

std::string Zipped(const CFMProtocalCombin& packet) {
  pendrel::CTLSmartBuffer out;
  EXPECT_EQ(packet.ZipCombinPacket(out), 0);
  return Bytes(out);
}

std::string ReadLog(const testsupport::LogTestSetup& log) {
  using testsupport::LogTestSetup;
  return log.tree().Read("pendrel" + LogTestSetup::DateDigits(LogTestSetup::NoonOf(2024, 3, 9)) + "_000.log");
}

void SetHead(std::string& packet, const FMHeader& head) { FMWriteHeader(head, packet.data()); }

TEST(CFMProtocalCombin, OneSubPacketCountsItsHeadAndData) {
  CFMProtocalCombin packet;
  packet.InitCombinPacket(7);
  EXPECT_EQ(Bytes(packet).size(), 19u);
  EXPECT_EQ(packet.AppendPacket(BodyHead(4), "abcd"), 33);
  const FMHeader head = packet.GetHeader();
  EXPECT_EQ(+head.cStart, 0x02);
  EXPECT_EQ(+head.wHeadLength, 19);
  EXPECT_EQ(+head.dwTotalLength, 33u);
  EXPECT_EQ(+head.wCount, 1);
  EXPECT_EQ(+head.dwBodyLength, 14u);
  EXPECT_EQ(+head.bZip, 0);
  EXPECT_EQ(+head.dwPacketID, 7u);
  EXPECT_EQ(+head.cEnd, 0x03);
  // Little-endian on the wire: the total at byte 3, the id at byte 14.
  const std::string bytes = Bytes(packet);
  EXPECT_EQ(bytes.substr(3, 4), std::string("\x21\0\0\0", 4));
  EXPECT_EQ(bytes.substr(14, 4), std::string("\x07\0\0\0", 4));
  EXPECT_EQ(bytes.substr(19), std::string("AAAAAA\x04\0\0\0abcd", 14));
}

TEST(CFMProtocalCombin, OtherAppendsKeepTheHeadInStep) {
  CFMProtocalCombin packet;
  EXPECT_EQ(packet.AppendPacket(BodyHead(1), "x"), -1);  // no head yet
  packet.InitCombinPacket(1);
  EXPECT_EQ(packet.AppendPacket(BodyHead(9), nullptr), 29);  // a null data block has length 0
  pendrel::CTLSmartBuffer data;
  data.AppendDataEx("wxyz", 4);
  EXPECT_EQ(packet.AppendPacket(BodyHead(3), data), 42);
  EXPECT_EQ(packet.AppendPacket(BodyHead(5), data), -1);  // the buffer holds fewer
  EXPECT_EQ(packet.AppendPacket("0123456789abcdefghij", 20, 2), 62);
  const FMHeader head = packet.GetHeader();
  EXPECT_EQ(+head.dwTotalLength, 62u);
  EXPECT_EQ(+head.dwBodyLength, 43u);
  EXPECT_EQ(+head.wCount, 4);
  EXPECT_EQ(Bytes(packet).substr(19, 10), std::string("AAAAAA\0\0\0\0", 10));
  EXPECT_EQ(Bytes(packet).substr(29, 13), std::string("AAAAAA\x03\0\0\0wxy", 13));
}

TEST(CFMProtocalCombin, CompressedPacketExpandsBack) {
  CFMProtocalCombin packet;
  Build(packet);
  const std::string plain = Bytes(packet);
  const std::string zipped = Zipped(packet);
  const FMHeader head = FMReadHeader(zipped.data());
  EXPECT_EQ(+head.bZip, 1);
  EXPECT_EQ(+head.dwTotalLength, zipped.size());
  EXPECT_LT(zipped.size(), plain.size());
  EXPECT_EQ(+head.dwBodyLength, plain.size() - 19);

  pendrel::CTLSmartBuffer out;
  EXPECT_EQ(CFMProtocalParse::UnZipCombinPacket(zipped.data(), static_cast<int>(zipped.size()), out), 1);
  EXPECT_EQ(Bytes(out), plain);
}

TEST(CFMProtocalCombin, IncompressibleOrUncompressedPacketsStayAsTheyAre) {
  CFMProtocalCombin packet;
  packet.InitCombinPacket(3);
  packet.AppendPacket(BodyHead(2), "hi");
  const std::string plain = Bytes(packet);
  EXPECT_EQ(Zipped(packet), plain);  // compressing 12 bytes makes them longer

  pendrel::CTLSmartBuffer out;
  EXPECT_EQ(CFMProtocalParse::UnZipCombinPacket(plain.data(), static_cast<int>(plain.size()), out), 0);
  EXPECT_EQ(Bytes(out), plain);
}

TEST(CFMProtocalParse, FindsPacketsInAStream) {
  testsupport::LogTestSetup log;
  CFMProtocalParse parse;
  int length = -1;
  parse.AppendDataEx(std::string(18, '\x02').data(), 18);
  EXPECT_FALSE(parse.HeadEnough());
  EXPECT_EQ(parse.ParseData(length), nullptr);

  parse.InitParsePacket();
  CFMProtocalCombin first;
  Build(first);
  const std::string zipped = Zipped(first);
  CFMProtocalCombin second;
  second.InitCombinPacket(8);
  second.AppendPacket(BodyHead(3), "end");
  const std::string stream = "noise" + zipped + Bytes(second);

  parse.AppendDataEx(stream.data(), 30);
  EXPECT_TRUE(parse.HeadEnough());
  EXPECT_EQ(parse.ParseData(length), nullptr);  // the first packet is not complete yet
  parse.AppendDataEx(stream.data() + 30, static_cast<int>(stream.size()) - 30);

  const char* head = parse.ParseData(length);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(std::string(head, static_cast<size_t>(length)), zipped);
  pendrel::CTLSmartBuffer out;
  EXPECT_EQ(CFMProtocalParse::UnZipCombinPacket(head, length, out), 1);
  EXPECT_EQ(Bytes(out), Bytes(first));
  EXPECT_EQ(parse.ResetHeader(), static_cast<int>(Bytes(second).size()));

  head = parse.ParseData(length);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(std::string(head, static_cast<size_t>(length)), Bytes(second));
  EXPECT_EQ(parse.ResetHeader(), 0);
  EXPECT_EQ(parse.ParseData(length), nullptr);
  EXPECT_EQ(parse.ResetHeader(), 0);  // no head: logged, nothing removed
  EXPECT_NE(ReadLog(log).find("FMReset Error Head Empty!"), std::string::npos);
}

TEST(CFMProtocalParse, HeadWhoseTotalIsShorterThanAHeadIsPassedOver) {
  CFMProtocalCombin real;
  real.InitCombinPacket(5);
  std::string fake = Bytes(real);
  FMHeader head = FMReadHeader(fake.data());
  head.dwTotalLength = 0;
  SetHead(fake, head);
  const std::string stream = fake + Bytes(real);
  CFMProtocalParse parse;
  parse.AppendDataEx(stream.data(), static_cast<int>(stream.size()));
  int length = 0;
  const char* found = parse.ParseData(length);
  ASSERT_NE(found, nullptr);
  int buffered = 0;
  EXPECT_EQ(found, parse.GetDataBuffer(buffered) + 19);
  EXPECT_EQ(std::string(found, 19), Bytes(real));
  EXPECT_EQ(parse.ResetHeader(), 0);
}

TEST(CFMProtocalParse, PacketsThatDoNotExpandLeaveAnEmptyBuffer) {
  testsupport::LogTestSetup log;
  CFMProtocalCombin packet;
  Build(packet);
  const std::string zipped = Zipped(packet);
  const FMHeader good = FMReadHeader(zipped.data());

  std::string corrupt = zipped;
  corrupt[corrupt.size() / 2] ^= 0x5A;
  std::string longer = zipped;
  FMHeader head = good;
  head.dwBodyLength += 100;
  SetHead(longer, head);
  std::string huge = zipped;
  head = good;
  head.dwBodyLength = 0xFFFFFFFF;
  SetHead(huge, head);
  std::string beyondLimit = zipped;
  head = good;
  head.dwBodyLength = FM_MAX_BODY + 1;
  SetHead(beyondLimit, head);
  std::string cut = zipped.substr(0, zipped.size() - 1);

  testsupport::PoolHookRecorder pool;
  for (const std::string* bad : {&corrupt, &longer, &huge, &beyondLimit, &cut}) {
    pendrel::CTLSmartBuffer out;
    out.AppendDataEx("stale", 5);
    EXPECT_EQ(CFMProtocalParse::UnZipCombinPacket(bad->data(), static_cast<int>(bad->size()), out), 0);
    EXPECT_EQ(Bytes(out), "");
  }
  EXPECT_NE(ReadLog(log).find("unzip fail"), std::string::npos);
  for (const auto& record : pool.Records()) EXPECT_LT(record.size, 1 << 20);
}

}  // namespace

// A 34-byte packet announcing the largest body: the pool is asked for little, and the parser goes
// on to the next packet.
TEST(CFMProtocalParse, HostileCompressedPacketsCostLittleAndTheNextPacketStillExpands) {
  CFMProtocalCombin good;
  const std::string zipped = Zipped(Build(good));
  uLongf packedLength = compressBound(3);
  std::string packed(packedLength, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedLength, reinterpret_cast<const Bytef*>("abc"), 3);
  packed.resize(packedLength);
  std::string hostile = zipped.substr(0, FM_HEAD_LENGTH) + packed;
  FMHeader head = FMReadHeader(hostile.data());
  head.dwTotalLength = static_cast<uint32_t>(hostile.size());
  for (uint32_t announced : {FM_MAX_BODY, static_cast<uint32_t>(packed.size()) * TL_INFLATE_MAX_RATIO}) {
    SCOPED_TRACE(announced);
    head.dwBodyLength = announced;
    SetHead(hostile, head);
    CFMProtocalParse parse;
    const std::string bytes = hostile + zipped;
    parse.AppendDataEx(bytes.data(), static_cast<int>(bytes.size()));

    testsupport::PoolHookRecorder pool;
    int length = 0;
    const char* found = parse.ParseData(length);
    ASSERT_NE(found, nullptr);
    pendrel::CTLSmartBuffer out;
    EXPECT_EQ(CFMProtocalParse::UnZipCombinPacket(found, length, out), 0);
    for (const auto& record : pool.Records()) EXPECT_LE(record.size, static_cast<int>(TL_INFLATE_FIRST_STEP) + 1024);

    parse.ResetHeader();
    found = parse.ParseData(length);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(CFMProtocalParse::UnZipCombinPacket(found, length, out), 1);
    EXPECT_EQ(Bytes(out), Bytes(good));
  }
}
