// Replies a trade server (or anyone on its path) can send that would cost far more than their
// bytes: each goes through the link's frame filter and the session as on a live link, is refused
// or read within a few times its unpacked size of pool memory, and leaves filter and session
// reading the next reply as before.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "TradeSessionTestKit.h"
#include "clientinterface/CFDProtoFilter.h"
#include "support/FilterChunkFeeder.h"
#include "support/Hd10Builder.h"
#include "support/PoolPeakMeter.h"
#include "support/TradeReplyBuilder.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/TradePacketLayout.h"

#include <zlib.h>

using testsupport::buildHd10;
using testsupport::Hd10Column;
using testsupport::Hd10Memo;
using testsupport::Hd10Row;
using tradekit::SessionKit;

namespace {

constexpr unsigned short kQueryReply = 0x600 | 0x21;
constexpr unsigned short kNotEnciphered = 0x4000;
constexpr unsigned short kOuterZlib = 0x1000;
constexpr unsigned int kWord = 0x11223344;
constexpr char kTrailer[] = {0, 0, 0, 'T'};

std::string Le32(std::uint32_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

std::string Be32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string Frame(char kind, const std::string& body) {
  char header[14];
  std::snprintf(header, sizeof header, "\xFD\xFD\xFD\xFD%08x", static_cast<unsigned int>(body.size()));
  return std::string(header, 12) + kind + body;
}

std::string V1Frame(const std::string& packet) { return Frame('\x09', packet); }

// A query reply holding the table, its type word marked not enciphered.
std::string ClearReply(const std::string& table) {
  return testsupport::buildReply(kQueryReply | kNotEnciphered, 0, 0, std::string(), 0, table);
}

// A reply's zlib stream and its size once inflated.
struct Packed {
  std::string stream;
  std::uint32_t size;
};

Packed Pack(const std::string& reply) {
  return {testsupport::Deflate(reply), static_cast<std::uint32_t>(reply.size())};
}

// A query reply of rows one-byte rows (one text column of width 1: every byte a row), packed
// piece by piece so that the test never holds the whole reply.
Packed OneByteRows(std::uint32_t rows) {
  std::string table = buildHd10({{0x2000 | 1, 0, 0x01}}, {{std::string("x")}});
  table.replace(testsupport::kHd10RowCountOffset, 4, Le32(rows));
  std::string head = ClearReply(table);
  const std::uint32_t tableSize = static_cast<std::uint32_t>(table.size()) + rows - 1;
  head.replace(tradepacket::kDataLengthAt, 4, Le32(tableSize));
  z_stream z{};
  deflateInit(&z, Z_BEST_SPEED);
  const std::string piece(1 << 20, 'x');
  std::string out(1 << 16, '\0');
  Packed packed{std::string(), static_cast<std::uint32_t>(head.size()) + rows - 1};
  const auto put = [&](const std::string& bytes, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      packed.stream.append(out.data(), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  put(head, Z_NO_FLUSH);
  for (std::uint32_t left = rows - 1; left > 0;) {
    const std::uint32_t now = left < piece.size() ? left : static_cast<std::uint32_t>(piece.size());
    left -= now;
    put(piece.substr(0, now), left == 0 ? Z_FINISH : Z_NO_FLUSH);
  }
  deflateEnd(&z);
  return packed;
}

// The outer form, not enciphered, zlib inside: what a fresh session reads as well. Bytes after
// the stream pad the packet to the thousandth of the reply that the form asks for.
std::string OuterZlib(const Packed& packed) {
  std::string body = Le32(packed.size) + packed.stream;
  if (body.size() < packed.size / 1000 + 1) body.resize(packed.size / 1000 + 1, '\0');
  return testsupport::outerPacket(kWord, kNotEnciphered | kOuterZlib, body);
}

std::string V2ZlibFrame(const Packed& packed) {
  return Frame('z', "z" + Be32(packed.size) + Be32(static_cast<std::uint32_t>(packed.stream.size())) +
                        packed.stream + std::string(kTrailer, 4));
}

// Every row's memo names the whole memo area.
std::string OverlappingMemos(int rows, std::uint32_t area) {
  const std::vector<Hd10Row> cells(static_cast<std::size_t>(rows), Hd10Row{Hd10Memo{0, area}});
  return buildHd10({{0x6000 | 1, 0, 0x50}}, cells, std::string(area, 'm'));
}

std::string GoodTable() {
  return buildHd10({{0x2000 | 2102, 0x21, 0x07, "code"}, {0x3000 | 2117, 0x01, 0x80, "amount"}},
                   {{std::string("600036"), 300}, {std::string("000001"), 500}});
}

// One-byte rows that make a reply of just under the reply cap.
constexpr std::uint32_t kRowsFillingTheCap = CTradeSessionData::REPLY_LIMIT - 400;

// One-byte rows of a reply of 100 MB: within a frame's largest body, far above the reply cap.
constexpr std::uint32_t kHundredMegabytes = 100000000;

struct HostileInput {
  const char* name;
  int proto;                  // the link's default version
  std::function<std::string()> stream;
  std::size_t unpacked;       // the reply's size once unframed and unpacked
  int packets;                // handed out by the filter
  int result;                 // the session's answer to each
};

const HostileInput kHostileInputs[] = {
    {"OverlappingMemosInTheOuterForm", CFDProtoFilter::FD_PROTO_V1,
     [] { return V1Frame(OuterZlib(Pack(ClearReply(OverlappingMemos(1000, 1 << 20))))); }, (1 << 20) + 9000, 1,
     CTradeSessionData::DECODE_TOO_LARGE},
    {"OneByteRowsThroughAV1Frame", CFDProtoFilter::FD_PROTO_V1,
     [] { return V1Frame(OuterZlib(OneByteRows(kRowsFillingTheCap))); }, 16777216, 1,
     CTradeSessionData::DECODE_TOO_LARGE},
    {"OneByteRowsThroughAV2Frame", CFDProtoFilter::FD_PROTO_DETECT,
     [] { return V2ZlibFrame(OneByteRows(kRowsFillingTheCap)); },
     16777216, 1, CTradeSessionData::DECODE_TOO_LARGE},
    {"AV2FrameAnnouncing100MB", CFDProtoFilter::FD_PROTO_DETECT,
     [] { return V2ZlibFrame(OneByteRows(kHundredMegabytes)); },
     0, 0, 0},
};

class CTradeSessionDataHostileReplies : public ::testing::TestWithParam<HostileInput> {};

// Each packet the filter hands out, decoded by the session: the answers and the last reply.
std::vector<int> Decode(SessionKit& kit, const std::vector<std::string>& packets, CTradeReplyData& last) {
  std::vector<int> results;
  for (const std::string& packet : packets) {
    last.RemoveAll();
    last.Empty();
    results.push_back(kit->HandleReceiveData(packet.data(), static_cast<int>(packet.size()), last));
  }
  return results;
}

TEST_P(CTradeSessionDataHostileReplies, IsRefusedWithinAFewTimesItsSizeAndTheLinkReadsOn) {
  const HostileInput& input = GetParam();
  const std::string stream = input.stream();
  for (const bool loggedIn : {false, true}) {
    SCOPED_TRACE(loggedIn ? "logged in" : "fresh");
    SessionKit kit;
    if (loggedIn) kit.LogIn();
    CFDProtoFilter filter;
    filter.SetDefaultProto(input.proto);
    testsupport::FilterChunkFeeder feeder(filter);
    CTradeReplyData reply;
    {
      testsupport::PoolPeakMeter meter;
      feeder.Feed(stream);
      const std::vector<int> results = Decode(kit, feeder.packets(), reply);
      EXPECT_EQ(results, std::vector<int>(static_cast<std::size_t>(input.packets), input.result));
      EXPECT_LE(meter.Peak(), static_cast<long long>(4 * input.unpacked + stream.size() + (1 << 20)));
    }
    if (input.packets > 0) {
      EXPECT_EQ(reply.GetReplyLong("errorcode"), input.result);
      EXPECT_EQ(reply.GetReplyOption(CTradeReplyData::OPTION_RESULT_MASK), CTradeReplyData::RESULT_DECODE_ERROR);
      EXPECT_EQ(reply.GetTable().GetRowCount(), 0);
    }
    feeder.Clear();
    const std::string next = ClearReply(GoodTable());
    feeder.Feed(filter.GetProto() == CFDProtoFilter::FD_PROTO_V2 ? Frame('v', next + std::string(kTrailer, 4))
                                                                  : V1Frame(OuterZlib(Pack(next))));
    EXPECT_EQ(Decode(kit, feeder.packets(), reply), std::vector<int>{0});
    EXPECT_EQ(reply.GetTable().GetRowCount(), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(CTradeSessionData, CTradeSessionDataHostileReplies, ::testing::ValuesIn(kHostileInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A packet above the reply cap is refused whole, however it came to be that large.
TEST(CTradeSessionDataHostileRepliesCap, APacketAboveTheReplyCapIsRefusedBeforeAnyCopy) {
  SessionKit kit;
  kit.LogIn();
  std::string packet = ClearReply(GoodTable());
  packet.resize(CTradeSessionData::REPLY_LIMIT + 1);
  CTradeReplyData reply;
  testsupport::PoolPeakMeter meter;
  EXPECT_EQ(kit->HandleReceiveData(packet.data(), static_cast<int>(packet.size()), reply),
            CTradeSessionData::DECODE_TOO_LARGE);
  EXPECT_LT(meter.Peak(), 1 << 16);
}

}  // namespace
