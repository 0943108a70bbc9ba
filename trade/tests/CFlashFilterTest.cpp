#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "clientinterface/AnnouncedInflate.h"
#include "clientinterface/CFlashFilter.h"
#include "support/FilterChunkFeeder.h"
#include "support/LogTestSetup.h"
#include "support/NetNotifyRecorder.h"
#include "util/CTLSmartBuffer.h"
#include "util/xml/CTLClientNotify.h"
#include "util/xml/TLNetCodes.h"

using testsupport::FilterChunkFeeder;

namespace {

constexpr int kPacket = pendrel::TL_FILTER_PACKET;
constexpr int kIncomplete = pendrel::TL_FILTER_INCOMPLETE;
constexpr int kLast = pendrel::TL_FILTER_LAST_PACKET;

std::string Digits(int value, int version) {
  char text[16];
  std::snprintf(text, sizeof text, version == 1 ? "%06d" : "%06x", value);
  return text;
}

std::string Frame(const std::string& body, char kind = 'a', int version = 2) {
  return std::string("[f0") + static_cast<char>('0' + version) + kind + Digits(static_cast<int>(body.size()), version) +
         body + "]";
}

std::string Deflate(const std::string& packet) {
  uLongf size = compressBound(packet.size());
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(packet.data()),
           packet.size());
  packed.resize(size);
  return packed;
}

// A 'z' frame announcing unpacked bytes for the packed ones.
std::string ZipFrame(int unpacked, const std::string& packed, int version = 2) {
  return Frame(Digits(unpacked, version) + Digits(static_cast<int>(packed.size()), version) + packed, 'z', version);
}

std::string Compressible(size_t size) {
  std::string text;
  while (text.size() < size) text += "code=600000&price=12.34&volume=100|";
  text.resize(size);
  return text;
}

std::string RandomBytes(size_t size) {
  std::mt19937 generator(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

std::string Write(CFlashFilter& filter, const std::string& packet, unsigned int flags = 0, int* answer = nullptr) {
  pendrel::CTLSmartBuffer out;
  const int result = filter.OnWriteData(packet.data(), static_cast<int>(packet.size()), flags, out);
  if (answer != nullptr) *answer = result;
  int length = 0;
  const char* bytes = out.GetDataBuffer(length);
  return bytes == nullptr ? std::string() : std::string(bytes, static_cast<size_t>(length));
}

TEST(CFlashFilter, TenBytePacketIsOnePlainVersion2Frame) {
  CFlashFilter filter;
  int answer = 0;
  EXPECT_EQ(Write(filter, "0123456789", 0, &answer), "[f02a00000a0123456789]");
  EXPECT_EQ(answer, kLast);
}

TEST(CFlashFilter, Version1FrameIsReadAndSettlesDecimalWriting) {
  CFlashFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed("[f01a000005hello]");
  EXPECT_EQ(feeder.answers(), (std::vector<int>{kLast}));
  EXPECT_EQ(feeder.packets(), (std::vector<std::string>{"hello"}));
  EXPECT_EQ(Write(filter, "twelve bytes"), "[f01a000012twelve bytes]");
}

TEST(CFlashFilter, FirstChunkBeginningWithAngleBracketPassesUnframed) {
  const std::string policy("<policy-file-request/>\0", 23);
  CFlashFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed(policy);
  EXPECT_EQ(feeder.answers(), (std::vector<int>{kLast}));
  EXPECT_EQ(feeder.packets(), (std::vector<std::string>{policy}));

  // Once bytes were buffered, "<" is just a byte of the stream.
  feeder.Clear();
  feeder.Feed("[f02a0000");
  feeder.Feed("<x");
  EXPECT_EQ(feeder.answers(), (std::vector<int>{kIncomplete, kIncomplete}));
  EXPECT_TRUE(feeder.packets().empty());

  filter.ResetFilter();
  feeder.Clear();
  feeder.Feed(policy);
  EXPECT_EQ(feeder.packets(), (std::vector<std::string>{policy}));
}

TEST(CFlashFilter, BrokenFramesDropTheBufferAndReadingGoesOn) {
  struct Case {
    const char* name;
    std::string bad;
  } cases[] = {
      {"version 03", "[f03a000005hello]"},
      {"no closing bracket", "[f02a000005helloX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFlashFilter filter;
    FilterChunkFeeder feeder(filter);
    feeder.Feed(c.bad);
    EXPECT_EQ(feeder.answers(), (std::vector<int>{kIncomplete}));
    EXPECT_EQ(filter.m_bufRecv.BufferedBytes(), 0);
    feeder.Feed(Frame("next"));
    EXPECT_EQ(feeder.packets(), (std::vector<std::string>{"next"}));
  }
}

TEST(CFlashFilter, LengthsOutOfRangeAreSkipped) {
  CFlashFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed("[f02a000000" "[f01a999999" "[f02affffff" + Frame("ok"));
  EXPECT_EQ(feeder.packets(), (std::vector<std::string>{"ok"}));
}

TEST(CFlashFilter, GarbageWithoutFramesDoesNotPileUp) {
  CFlashFilter filter;
  FilterChunkFeeder feeder(filter);
  for (int i = 0; i < 100; ++i) feeder.Feed(std::string(1000, 'g'));
  EXPECT_LT(filter.m_bufRecv.BufferedBytes(), FLASH_HEADER_LENGTH);
  feeder.Feed("gg" + Frame("after"));
  EXPECT_EQ(feeder.packets(), (std::vector<std::string>{"after"}));
}

TEST(CFlashFilter, LargePacketsGoOutCompressedAndReadBack) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    const std::string packet = Compressible(5000);
    CFlashFilter writer;
    if (version == 1) FilterChunkFeeder(writer).Feed("[f01a000001x]");
    const std::string frame = Write(writer, packet);
    ASSERT_EQ(frame.substr(0, 5), std::string("[f0") + static_cast<char>('0' + version) + 'z');
    EXPECT_LT(frame.size(), packet.size());
    EXPECT_EQ(frame.substr(FLASH_HEADER_LENGTH, 6), Digits(5000, version));

    CFlashFilter reader;
    FilterChunkFeeder feeder(reader);
    feeder.Feed(frame);
    EXPECT_EQ(feeder.packets(), (std::vector<std::string>{packet}));
  }
}

TEST(CFlashFilter, CompressionBorderAndNoZipFlag) {
  CFlashFilter filter;
  EXPECT_EQ(Write(filter, Compressible(1488))[4], 'a');
  EXPECT_EQ(Write(filter, Compressible(1489))[4], 'z');
  EXPECT_EQ(Write(filter, Compressible(3000), CFlashFilter::FLASH_SEND_NO_ZIP)[4], 'a');
  EXPECT_EQ(Write(filter, RandomBytes(3000))[4], 'a');
  EXPECT_EQ(Write(filter, "raw", CFlashFilter::FLASH_SEND_RAW), "raw");
}

TEST(CFlashFilter, EverySplitOfAStreamGivesTheSamePackets) {
  const std::string big = Compressible(2000);
  const std::vector<std::string> expected = {"one", "two two", big, "]]][f", "last"};
  const std::string stream = Frame("one") + "junk" + Frame("two two") + ZipFrame(2000, Deflate(big)) +
                             Frame("]]][f") + Frame("last", 'a', 1);
  for (const auto& split : FilterChunkFeeder::EveryTwoWaySplit(stream.size())) {
    CFlashFilter filter;
    FilterChunkFeeder feeder(filter);
    feeder.Feed(stream, split);
    ASSERT_EQ(feeder.packets(), expected) << "cut at " << split[0];
  }
  for (size_t size : {1, 2, 3, 11, 12, 100}) {
    CFlashFilter filter;
    FilterChunkFeeder feeder(filter);
    feeder.FeedInPieces(stream, size);
    ASSERT_EQ(feeder.packets(), expected) << "pieces of " << size;
  }
}

TEST(CFlashFilter, SeveralFramesInOneChunkAnswerOneThenThree) {
  CFlashFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed(Frame("first") + Frame("second"));
  EXPECT_EQ(feeder.answers(), (std::vector<int>{kPacket, kLast}));
  EXPECT_EQ(feeder.packets(), (std::vector<std::string>{"first", "second"}));
}

TEST(CFlashFilter, CompressedBodiesThatDoNotExpandExactlyAreDropped) {
  testsupport::LogTestSetup log;
  const std::string packet = Compressible(3000);
  std::string corrupt = Deflate(packet);
  corrupt[corrupt.size() / 2] ^= 0x55;
  struct Case {
    const char* name;
    std::string frame;
  } cases[] = {
      {"corrupt stream", ZipFrame(3000, corrupt)},
      {"announced longer than it expands", ZipFrame(4000, Deflate(packet))},
      {"announced shorter than it expands", ZipFrame(2000, Deflate(packet))},
      {"announced ffffff", Frame("ffffff" + Digits(static_cast<int>(Deflate(packet).size()), 2) + Deflate(packet), 'z')},
      {"packed length disagrees", Frame(Digits(3000, 2) + Digits(5, 2) + Deflate(packet), 'z')},
      {"body too short for lengths", Frame("000001", 'z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFlashFilter filter;
    FilterChunkFeeder feeder(filter);
    feeder.Feed(c.frame + Frame("next"));
    EXPECT_EQ(feeder.packets(), (std::vector<std::string>{"next"}));
  }
}

// Bodies announcing far more than their bytes hold: the packet buffer stays small.
TEST(CFlashFilter, HostileCompressedBodiesCostLittleAndTheNextFrameStillComesOut) {
  const std::string tiny = Deflate("tiny");
  const std::string junk = RandomBytes(1000);
  const struct {
    const char* what;
    std::string frame;
    int mostRoom;
  } cases[] = {
      {"16 MiB from a 12-byte stream", ZipFrame(0xFFFFFF, tiny), 0},
      {"within reach, ending early", ZipFrame(static_cast<int>(tiny.size() * TL_INFLATE_MAX_RATIO), tiny),
       static_cast<int>(TL_INFLATE_FIRST_STEP)},
      {"within reach, not a stream", ZipFrame(static_cast<int>(junk.size() * TL_INFLATE_MAX_RATIO), junk),
       static_cast<int>(TL_INFLATE_FIRST_STEP)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CFlashFilter filter;
    const std::string bytes = c.frame + Frame("next");
    pendrel::CTLSmartBuffer out;
    EXPECT_EQ(filter.OnReadData(bytes.data(), static_cast<int>(bytes.size()), out), kLast);
    int length = 0;
    const char* packet = out.GetDataBuffer(length);
    EXPECT_EQ(std::string(packet, static_cast<size_t>(length)), "next");
    EXPECT_LE(out.GetCapacity(), c.mostRoom + 1024);
  }
}

TEST(CFlashFilter, PacketTooLongForSixDigitsIsRefusedAndNothingWritten) {
  CFlashFilter filter;
  int answer = 0;
  const std::string huge(0xFFFFFF, 'x');
  EXPECT_EQ(Write(filter, huge, CFlashFilter::FLASH_SEND_NO_ZIP, &answer), "");
  EXPECT_EQ(answer, CFlashFilter::FLASH_REFUSED);
  EXPECT_EQ(Write(filter, huge, 0, &answer), "");  // the unpacked length needs the digits too
  EXPECT_EQ(answer, CFlashFilter::FLASH_REFUSED);
  EXPECT_EQ(Write(filter, huge.substr(1), CFlashFilter::FLASH_SEND_NO_ZIP).substr(0, 11), "[f02afffffe");

  CFlashFilter decimal;
  FilterChunkFeeder(decimal).Feed("[f01a000001x]");
  EXPECT_EQ(Write(decimal, std::string(999999, 'x'), CFlashFilter::FLASH_SEND_NO_ZIP, &answer), "");
  EXPECT_EQ(answer, CFlashFilter::FLASH_REFUSED);
  EXPECT_EQ(Write(decimal, std::string(999998, 'x'), CFlashFilter::FLASH_SEND_NO_ZIP).substr(0, 11), "[f01a999998");
}

TEST(CFlashFilter, LinkRefusesTheSendOfAPacketTooLongForAFrame) {
  testsupport::NetNotifyRecorder recorder;
  pendrel::CTLClientNotify notify;
  recorder.Bind(notify);
  notify.RegisteFilter(new CFlashFilter, 2);
  const std::string huge(0x1000000, 'x');
  EXPECT_EQ(notify.Send(huge.data(), static_cast<int>(huge.size()), CFlashFilter::FLASH_SEND_NO_ZIP),
            pendrel::TL_NET_FILTER_REFUSED_SEND);
  const auto errors = recorder.Events(testsupport::NetEvent::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].value2, pendrel::TL_NET_FILTER_REFUSED_SEND);
  // A frame that fits goes on to the link (there is none here).
  EXPECT_EQ(notify.Send("hello", 5, 0), pendrel::TL_NET_NO_LINK);
}

TEST(CFlashFilter, ConstructGivesAFreshFilterAndPropertiesAreZero) {
  CFlashFilter filter;
  FilterChunkFeeder(filter).Feed("[f01a000001x][f01a0000");
  std::unique_ptr<pendrel::CTLPackFilter> copy(filter.Construct());
  auto* fresh = dynamic_cast<CFlashFilter*>(copy.get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->m_bufRecv.BufferedBytes(), 0);
  EXPECT_EQ(Write(*fresh, "ab"), "[f02a000002ab]");
  for (int property : {1, 2, 3}) EXPECT_EQ(filter.GetProperty(property), 0);
  pendrel::CTLSmartBuffer out;
  EXPECT_EQ(filter.OnHandshake(out), 0);
}

}  // namespace
