#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "clientinterface/AnnouncedInflate.h"
#include "clientinterface/CFDProtoFilter.h"
#include "config/lzp1/lzp1.h"
#include "support/FilterChunkFeeder.h"
#include "support/LogTestSetup.h"
#include "util/CTLSmartBuffer.h"
#include "util/xml/CTLPackFilter.h"

using testsupport::FilterChunkFeeder;

namespace {

constexpr int kBroken = -1;
const std::string kHandshake = std::string(4, '\xFD') + "00000004h000T";
const std::string kTrailer("\0\0\0T", 4);

std::string Header(const std::string& digits, char kind) { return std::string(4, '\xFD') + digits + kind; }

std::string Frame(char kind, const std::string& body) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(body.size()));
  return Header(digits, kind) + body;
}

std::string V1(const std::string& packet) { return Frame('\x09', packet); }
std::string V2(const std::string& packet) { return Frame('v', packet + kTrailer); }

std::string BigEndian(uint32_t value) {
  unsigned char bytes[4];
  putul(value, bytes);
  return std::string(reinterpret_cast<char*>(bytes), 4);
}

std::string Lzp1Stream(const std::string& packet) {
  unsigned char* out = nullptr;
  const uint32_t length =
      Zipup(reinterpret_cast<const unsigned char*>(packet.data()), static_cast<uint32_t>(packet.size()), &out);
  std::string stream(reinterpret_cast<char*>(out), length);
  FreeMiddle(&out);
  return stream;
}

std::string ZlibStream(const std::string& packet) {
  uLongf length = compressBound(static_cast<uLong>(packet.size()));
  std::string stream(length, '\0');
  compress(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(packet.data()),
           static_cast<uLong>(packet.size()));
  stream.resize(length);
  return stream;
}

std::string Compressible(size_t size) {
  std::string text;
  while (text.size() < size) text += "stock=600000&price=12.34&amount=100\n";
  text.resize(size);
  return text;
}

std::string RandomText(size_t size) {
  std::mt19937 generator(3);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(generator());
  return text;
}

std::string Write(CFDProtoFilter& filter, const std::string& packet, unsigned int flags = 0,
                  int* answer = nullptr) {
  pendrel::CTLSmartBuffer out;
  const int result = filter.OnWriteData(packet.data(), static_cast<int>(packet.size()), flags, out);
  if (answer != nullptr) *answer = result;
  int length = 0;
  const char* bytes = out.GetDataBuffer(length);
  return bytes == nullptr ? std::string() : std::string(bytes, static_cast<size_t>(length));
}

// A filter that received a first frame of the given kind, settling its version.
void Settle(CFDProtoFilter& filter, const std::string& firstFrame) {
  FilterChunkFeeder feeder(filter);
  feeder.Feed(firstFrame);
}

// Trade links start with the default version V1.
struct TradeFilter : CFDProtoFilter {
  TradeFilter() { SetDefaultProto(FD_PROTO_V1); }
};

// --- writing ---

TEST(CFDProtoFilter, FiveBytePacketOnATradeLinkIsOneV1Frame) {
  TradeFilter filter;
  int answer = 0;
  EXPECT_EQ(Write(filter, "hello", 0, &answer), Header("00000005", '\x09') + "hello");
  EXPECT_EQ(answer, pendrel::TL_FILTER_LAST_PACKET);
}

TEST(CFDProtoFilter, CompressionStartsAboveTheThreshold) {
  const struct {
    bool v2;
    size_t size;
    char kind;
  } cases[] = {{false, 1487, '\x09'}, {false, 1488, '\x0A'}, {true, 1483, 'v'}, {true, 1484, 'z'}};
  for (const auto& c : cases) {
    TradeFilter filter;
    if (c.v2) Settle(filter, kHandshake);
    const std::string frame = Write(filter, Compressible(c.size));
    ASSERT_GT(frame.size(), 13u);
    EXPECT_EQ(frame[12], c.kind) << c.size;
  }
}

TEST(CFDProtoFilter, CompressedFramesReadBackToThePacket) {
  const std::string packet = Compressible(5000);
  for (bool v2 : {false, true}) {
    TradeFilter writer;
    if (v2) Settle(writer, kHandshake);
    const std::string frame = Write(writer, packet);
    TradeFilter reader;
    FilterChunkFeeder feeder(reader);
    feeder.Feed(frame);
    ASSERT_EQ(feeder.packets().size(), 1u);
    EXPECT_EQ(feeder.packets()[0], packet);
    EXPECT_EQ(reader.GetProperty(3), static_cast<int>(packet.size() + 13 - frame.size()));
  }
}

TEST(CFDProtoFilter, NoZipFlagAndIncompressiblePacketsGoOutPlain) {
  TradeFilter filter;
  EXPECT_EQ(Write(filter, Compressible(3000), CFDProtoFilter::FD_SEND_NO_ZIP)[12], '\x09');
  const std::string noise = RandomText(3000);
  EXPECT_EQ(Write(filter, noise), V1(noise));
}

TEST(CFDProtoFilter, V2PlainFrameCountsItsTrailer) {
  TradeFilter filter;
  Settle(filter, V2("x"));
  EXPECT_EQ(Write(filter, "hello"), Header("00000009", 'v') + "hello" + kTrailer);
}

TEST(CFDProtoFilter, HandshakeGoesOutOnlyFromAnOpenOrV2DefaultAndOnce) {
  const struct {
    int defaultProto;
    bool handshake;
  } cases[] = {{CFDProtoFilter::FD_PROTO_DETECT, true}, {CFDProtoFilter::FD_PROTO_V2, true},
               {CFDProtoFilter::FD_PROTO_V1, false}, {CFDProtoFilter::FD_PROTO_3X, false}};
  for (const auto& c : cases) {
    CFDProtoFilter filter;
    filter.SetDefaultProto(c.defaultProto);
    const std::string first = Write(filter, "a");
    EXPECT_EQ(first.rfind(kHandshake, 0) == 0, c.handshake) << c.defaultProto;
    EXPECT_EQ(Write(filter, "b").find(kHandshake), std::string::npos);
    filter.ResetFilter();
    EXPECT_EQ(Write(filter, "c").rfind(kHandshake, 0) == 0, c.handshake);
  }
  CFDProtoFilter open;
  EXPECT_EQ(Write(open, "a"), kHandshake + V1("a"));  // V1 until the server's first frame
}

TEST(CFDProtoFilter, ThreeXEscapesEveryThirdMarkerByteBothWays) {
  CFDProtoFilter writer;
  writer.SetDefaultProto(CFDProtoFilter::FD_PROTO_3X);
  const std::string seven(7, '\xFD');
  const std::string frame = Write(writer, seven);
  EXPECT_EQ(frame, Header("00000007", '\0') + std::string("\xFD\xFD\xFD\0\xFD\xFD\xFD\0\xFD", 9));
  CFDProtoFilter reader;
  reader.SetDefaultProto(CFDProtoFilter::FD_PROTO_3X);
  FilterChunkFeeder feeder(reader);
  feeder.Feed(frame + frame);
  EXPECT_EQ(feeder.packets(), (std::vector<std::string>{seven, seven}));
  EXPECT_EQ(reader.GetProto(), CFDProtoFilter::FD_PROTO_3X);

  std::string six("\xFD\xFD\xFD\0\xFD\xFD\xFD\0", 8);
  EXPECT_EQ(Read3xPacket(six.data(), 8), 2);
  EXPECT_EQ(six.substr(0, 6), std::string(6, '\xFD'));
}

TEST(CFDProtoFilter, EscapedFrameWaitsForItsLastEscapeByte) {
  CFDProtoFilter writer;
  writer.SetDefaultProto(CFDProtoFilter::FD_PROTO_3X);
  const std::string frame = Write(writer, std::string(6, '\xFD'));
  for (const auto& split : FilterChunkFeeder::EveryTwoWaySplit(frame.size())) {
    CFDProtoFilter reader;
    FilterChunkFeeder feeder(reader);
    feeder.Feed(frame, split);
    EXPECT_EQ(feeder.packets(), std::vector<std::string>{std::string(6, '\xFD')}) << split[0];
    EXPECT_EQ(reader.GetProperty(2), 0);
  }
}

// --- reading ---

TEST(CFDProtoFilter, EverySplitOfAFrameAnswersTwoThenThePacket) {
  const std::string frame = V1("packet-body");
  for (const auto& split : FilterChunkFeeder::EveryTwoWaySplit(frame.size())) {
    TradeFilter filter;
    FilterChunkFeeder feeder(filter);
    feeder.Feed(frame, split);
    EXPECT_EQ(feeder.answers(), (std::vector<int>{2, 3})) << split[0];
    EXPECT_EQ(feeder.packets(), std::vector<std::string>{"packet-body"});
  }
}

TEST(CFDProtoFilter, AFirstFrameCutInItsHeaderStillSettlesV1) {
  const std::string frame = V1("first");
  for (size_t cut = 1; cut < 13; ++cut) {
    TradeFilter filter;
    FilterChunkFeeder feeder(filter);
    feeder.Feed(frame, {cut});
    EXPECT_EQ(feeder.packets(), std::vector<std::string>{"first"}) << cut;
    EXPECT_EQ(filter.GetProto(), CFDProtoFilter::FD_PROTO_V1) << cut;
    EXPECT_EQ(Write(filter, "p"), V1("p")) << cut;
  }
}

TEST(CFDProtoFilter, TwoFramesInOneChunkAnswerOneThenThree) {
  TradeFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed(V1("first") + V1("second"));
  EXPECT_EQ(feeder.answers(), (std::vector<int>{1, 3}));
  EXPECT_EQ(feeder.packets(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(filter.GetProto(), CFDProtoFilter::FD_PROTO_V1);
}

TEST(CFDProtoFilter, GarbageBeforeAFrameIsSkippedWithIt) {
  TradeFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed("junk" + V1("a"));
  feeder.Feed("\xFD\xFD" "zz" + V1("b"));
  EXPECT_EQ(feeder.packets(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(filter.GetProperty(2), 0);
}

TEST(CFDProtoFilter, FourteenBytesWithoutAMarkerDropTheBuffer) {
  TradeFilter filter;
  Settle(filter, V1("a"));
  FilterChunkFeeder feeder(filter);
  feeder.Feed("0123456789abc");
  EXPECT_EQ(feeder.answers(), std::vector<int>{kBroken});  // not a marker start
  feeder.Clear();
  feeder.Feed("\xFD\xFD");
  EXPECT_EQ(feeder.answers(), std::vector<int>{2});
  feeder.Clear();
  feeder.Feed("0123456789abcd");
  EXPECT_EQ(feeder.answers(), std::vector<int>{kBroken});
  EXPECT_EQ(filter.GetProperty(2), 0);
}

TEST(CFDProtoFilter, BrokenStreamKeepsATrailingPartialMarker) {
  const std::string next = V1("kept");
  for (size_t keep = 1; keep <= 3; ++keep) {
    TradeFilter filter;
    Settle(filter, V1("a"));
    FilterChunkFeeder feeder(filter);
    feeder.Feed("garbage-garbage-" + next.substr(0, keep));
    EXPECT_EQ(feeder.answers(), std::vector<int>{kBroken});
    EXPECT_EQ(filter.GetProperty(2), static_cast<int>(keep));
    feeder.Feed(next.substr(keep));
    EXPECT_EQ(feeder.packets(), std::vector<std::string>{"kept"}) << keep;
  }
}

TEST(CFDProtoFilter, BadLengthFieldsAreLoggedAndSkipped) {
  testsupport::LogTestSetup log;
  for (const char* digits : {"00000000", "06400000"}) {
    TradeFilter filter;
    FilterChunkFeeder feeder(filter);
    feeder.Feed(Header(digits, '\x09') + "xyz" + V1("good"));
    EXPECT_EQ(feeder.packets(), std::vector<std::string>{"good"}) << digits;
  }
  const std::string name = "pendrel" + testsupport::LogTestSetup::DateDigits(testsupport::LogTestSetup::NoonOf(2024, 3, 9)) + "_000.log";
  const std::string text = log.tree().Read(name);
  size_t count = 0;
  for (size_t at = text.find("Packet head error."); at != std::string::npos;
       at = text.find("Packet head error.", at + 1))
    ++count;
  EXPECT_GE(count, 2u);
}

std::string Repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// A peer's junk once wrote a log line a refused frame, about two bytes of log for each byte
// received. A run of refused frames writes its first line and, once a packet comes out again,
// its count; a flood of marker bytes is not even held, since no frame can start in it.
TEST(CFDProtoFilter, ARunOfRefusedFramesIsLoggedOnceWithItsCount) {
  const struct {
    const char* what;
    std::string junk;
    std::size_t chunk;  // the junk arrives in pieces of this size
    const char* firstLine;
    int count;
  } cases[] = {
      {"frames that fail to expand", Repeated(Frame('\x0A', "xy"), 10000), 16, "Packet expand error, kind 10.", 10000},
      {"markers with bad lengths", Repeated(Header("00000000", '\x09') + "x", 10000), 140000, "Packet head error.",
       10000},
      {"a flood of marker bytes", std::string(1 << 20, '\xFD'), 4096, "Packet head error.", 1 << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LogTestSetup log;
    TradeFilter filter;
    Settle(filter, V1("first"));
    FilterChunkFeeder feeder(filter);
    int mostHeld = 0;
    for (std::size_t at = 0; at < c.junk.size(); at += c.chunk) {
      feeder.Feed(c.junk.substr(at, c.chunk));
      // As the link reads on after a refusal while the filter holds fewer bytes each time.
      for (int held = filter.GetProperty(2); feeder.answers().back() == kBroken && held > 0;) {
        feeder.Feed(std::string());
        const int left = filter.GetProperty(2);
        held = left < held ? left : 0;
      }
      mostHeld = std::max(mostHeld, filter.GetProperty(2));
    }
    EXPECT_LE(mostHeld, static_cast<int>(c.chunk) + 13);
    feeder.Feed(V1("good"));
    EXPECT_EQ(feeder.packets(), std::vector<std::string>{"good"});
    const std::string name = "pendrel" + testsupport::LogTestSetup::DateDigits(testsupport::LogTestSetup::NoonOf(2024, 3, 9)) + "_000.log";
    const std::string text = log.tree().Read(name);
    const std::string countLine = std::to_string(c.count - 1) + " more refused frames.\r\n";
    EXPECT_NE(text.find(std::string(" ") + c.firstLine + "\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(c.firstLine), text.rfind(c.firstLine)) << "written once";
    EXPECT_NE(text.find(countLine), std::string::npos) << text;
    EXPECT_LT(text.size(), 300u);
  }
}

TEST(CFDProtoFilter, LengthDigitsReadInEitherCase) {
  TradeFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed(Header("0000000A", '\x09') + "0123456789" + Header("0000000a", '\x09') + "abcdefghij");
  EXPECT_EQ(feeder.packets(), (std::vector<std::string>{"0123456789", "abcdefghij"}));
}

TEST(CFDProtoFilter, V2TrailerWithoutTIsBroken) {
  TradeFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed(Frame('v', std::string("abc\0\0\0X", 7)));
  EXPECT_EQ(feeder.answers(), std::vector<int>{kBroken});
  EXPECT_TRUE(feeder.packets().empty());
}

TEST(CFDProtoFilter, AFirstHandshakeOrV2FrameSwitchesWritingToV2) {
  for (const std::string& first : {kHandshake, V2("x"), Frame('\x05', "ab000T")}) {
    TradeFilter filter;
    FilterChunkFeeder feeder(filter);
    feeder.Feed(first);
    EXPECT_EQ(filter.GetProto(), CFDProtoFilter::FD_PROTO_V2);
    EXPECT_EQ(Write(filter, "p"), V2("p"));
  }
  TradeFilter v1;
  Settle(v1, V1("x"));
  EXPECT_EQ(Write(v1, "p"), V1("p"));
}

TEST(CFDProtoFilter, HandshakeIsNeverHandedOutAsAPacket) {
  TradeFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed(kHandshake + V2("after"), {5});
  EXPECT_EQ(feeder.packets(), std::vector<std::string>{"after"});
}

TEST(CFDProtoFilter, FrameThatFailsToExpandIsAFilterErrorAndTheNextStillComesOut) {
  std::string badLzp1 = Lzp1Stream(Compressible(2000));
  putul(0xFFFFFFFF, reinterpret_cast<unsigned char*>(badLzp1.data()));
  const std::string zlibBody = "z" + BigEndian(100) + BigEndian(50) + std::string(40, 'q');
  const struct {
    const char* what;
    std::string first;
    std::string frame;
    std::string next;
  } cases[] = {
      {"0x0A announcing 4 GB", V1("x"), Frame('\x0A', badLzp1), V1("next")},
      {"0x0A cut short", V1("x"), Frame('\x0A', Lzp1Stream(Compressible(2000)).substr(0, 30)), V1("next")},
      {"0x0A one byte above the unpacked cap", V1("x"),
       Frame('\x0A', Lzp1Stream(std::string(FD_MAX_UNPACKED + 1, 'x'))), V1("next")},
      {"z with a wrong packed length", V2("x"), Frame('z', zlibBody + kTrailer), V2("next")},
      {"z with an unknown inner kind", V2("x"),
       Frame('z', "q" + BigEndian(4) + BigEndian(4) + "abcd" + kTrailer), V2("next")},
      {"z inflating to the wrong size", V2("x"),
       Frame('z', "l" + BigEndian(3000) + BigEndian(static_cast<uint32_t>(Lzp1Stream(Compressible(2000)).size())) +
                      Lzp1Stream(Compressible(2000)) + kTrailer),
       V2("next")},
  };
  for (const auto& c : cases) {
    TradeFilter filter;
    Settle(filter, c.first);
    FilterChunkFeeder feeder(filter);
    feeder.Feed(c.frame + c.next);
    EXPECT_EQ(feeder.answers(), std::vector<int>{kBroken}) << c.what;
    feeder.Feed(std::string());
    EXPECT_EQ(feeder.packets(), std::vector<std::string>{"next"}) << c.what;
    for (const std::string& packet : feeder.packets()) EXPECT_FALSE(packet.empty());
  }
}

// A packet's length never reads as the filter's answer: the 2-byte packet once stalled the link.
TEST(CFDProtoFilter, PacketsOfEveryShortLengthAreHandedOutOnceWholeAndTheNextFrameFollows) {
  const struct {
    const char* version;
    std::string settle;
    char kind;
    std::string trailer;
  } versions[] = {{"V1", "", '\x09', ""}, {"V2", kHandshake, 'v', kTrailer}, {"3.x", "", '\0', ""}};
  const std::string text = Compressible(1000);
  for (const auto& v : versions) {
    for (size_t length : {0, 1, 2, 3, 4, 5, 12, 13, 14, 100, 1000}) {
      SCOPED_TRACE(std::string(v.version) + " " + std::to_string(length));
      const std::string packet = text.substr(0, length);
      const std::string frame = Frame(v.kind, packet + v.trailer);
      const std::string next = Frame(v.kind, "next" + v.trailer);
      std::vector<std::string> expected{packet, "next"};
      if (length == 0) expected.erase(expected.begin());  // no empty packet is handed out
      for (const std::vector<size_t>& chunks : {std::vector<size_t>{}, {v.settle.size() + frame.size()}}) {
        TradeFilter filter;
        FilterChunkFeeder feeder(filter);
        feeder.Feed(v.settle + frame + next, chunks);
        EXPECT_EQ(feeder.packets(), expected);
        EXPECT_EQ(filter.GetProperty(pendrel::TL_FILTER_PROP_BUFFERED), 0);
      }
    }
  }
}

// zlib bodies announcing far more than they hold: little room is made and the next frame follows.
TEST(CFDProtoFilter, HostileZlibFramesCostLittleAndTheNextFrameStillComesOut) {
  const std::string tiny = ZlibStream("tiny");
  const std::string junk = RandomText(4000);
  const struct {
    const char* what;
    uint32_t announced;
    std::string stream;
    int mostRoom;
  } cases[] = {
      {"the largest body from a 12-byte stream", FD_MAX_BODY, tiny, 0},
      {"one byte above the unpacked cap, within reach", FD_MAX_UNPACKED + 1,
       ZlibStream(std::string(FD_MAX_UNPACKED + 1, 'x')), 0},
      {"just beyond deflate's reach", static_cast<uint32_t>(tiny.size()) * TL_INFLATE_MAX_RATIO + 1, tiny, 0},
      {"within reach, ending early", static_cast<uint32_t>(tiny.size()) * TL_INFLATE_MAX_RATIO, tiny,
       static_cast<int>(TL_INFLATE_FIRST_STEP)},
      {"within reach, not a stream", static_cast<uint32_t>(junk.size()) * TL_INFLATE_MAX_RATIO, junk,
       static_cast<int>(TL_INFLATE_FIRST_STEP)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TradeFilter filter;
    Settle(filter, kHandshake);
    const std::string body = "z" + BigEndian(c.announced) + BigEndian(static_cast<uint32_t>(c.stream.size())) + c.stream;
    const std::string frame = Frame('z', body + kTrailer) + V2("next");
    pendrel::CTLSmartBuffer out;
    EXPECT_EQ(filter.OnReadData(frame.data(), static_cast<int>(frame.size()), out), kBroken);
    EXPECT_LE(out.GetCapacity(), c.mostRoom);
    FilterChunkFeeder feeder(filter);
    feeder.Feed(std::string());
    EXPECT_EQ(feeder.packets(), std::vector<std::string>{"next"});
  }
}

// A 3.x header announcing the largest body made room for it on every read while it waited.
TEST(CFDProtoFilter, AnEscapedFrameMakesNoRoomBeforeItsBodyHasArrived) {
  CFDProtoFilter filter;
  filter.SetDefaultProto(CFDProtoFilter::FD_PROTO_3X);
  const std::string frame = Header("063fffff", '\0') + "first bytes";
  pendrel::CTLSmartBuffer out;
  for (int read = 0; read < 3; ++read) {
    EXPECT_EQ(filter.OnReadData(frame.data(), read == 0 ? static_cast<int>(frame.size()) : 0, out),
              pendrel::TL_FILTER_INCOMPLETE);
    EXPECT_EQ(out.GetCapacity(), 0);
  }
  const std::string packet = std::string(3, '\xFD') + "abc";
  CFDProtoFilter writer;
  writer.SetDefaultProto(CFDProtoFilter::FD_PROTO_3X);
  CFDProtoFilter reader;
  FilterChunkFeeder feeder(reader);
  feeder.FeedInPieces(Write(writer, packet), 1);
  EXPECT_EQ(feeder.packets(), std::vector<std::string>{packet});
}

TEST(CFDProtoFilter, NextMarkerMustFollowAV1FrameWithMoreBehindIt) {
  TradeFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed(V1("a") + "x" + V1("0123456789abcdef"));
  EXPECT_EQ(feeder.answers(), std::vector<int>{kBroken});
  EXPECT_TRUE(feeder.packets().empty());
}

int AlwaysRaw(const char*, int) { return 1; }

TEST(CFDProtoFilter, CheckDelegateCanSettleRawMode) {
  CFDProtoFilter filter{CFDProtoFilter::CheckProto(&AlwaysRaw)};
  FilterChunkFeeder feeder(filter);
  feeder.Feed("anything");
  EXPECT_EQ(feeder.answers(), std::vector<int>{0});
  EXPECT_EQ(filter.GetProperty(2), 0);
  int answer = -5;
  Write(filter, "x", 0, &answer);
  EXPECT_EQ(answer, 0);
  std::unique_ptr<pendrel::CTLPackFilter> copy(filter.Construct());
  FilterChunkFeeder copyFeeder(*copy);
  copyFeeder.Feed("more");
  EXPECT_EQ(copyFeeder.answers(), std::vector<int>{0});
}

TEST(CFDProtoFilter, PropertiesReportTheFrameInProgress) {
  TradeFilter filter;
  FilterChunkFeeder feeder(filter);
  feeder.Feed(V1("0123456789").substr(0, 15));
  EXPECT_EQ(filter.GetProperty(1), 23);
  EXPECT_EQ(filter.GetProperty(2), 15);
  EXPECT_EQ(filter.GetProperty(3), 0);
  EXPECT_EQ(filter.GetProperty(9), 0);
}

TEST(CFDProtoFilter, ZipLimitIsProcessWide) {
  const unsigned short previous = SetFDZipLimit(100);
  EXPECT_EQ(previous, 1500);
  TradeFilter filter;
  EXPECT_EQ(Write(filter, Compressible(200))[12], '\x0A');
  EXPECT_EQ(SetFDZipLimit(previous), 100);
}

}  // namespace
