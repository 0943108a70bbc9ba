// Replies a trade server (or anyone on its path) can send that would cost far more than their
// bytes: each goes through the link's frame filter and the session as on a live link, is refused
// or read within a few times its unpacked size of pool memory, and leaves filter and session
// reading the next reply as before.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TradeSessionTestKit.h"
#include "clientinterface/CFDProtoFilter.h"
#include "support/FilterChunkFeeder.h"
#include "support/Hd10Builder.h"
#include "support/HostileTradeReplies.h"
#include "support/PoolPeakMeter.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/Hd10TableLayout.h"

using testsupport::buildHd10;
using testsupport::Hd10Memo;
using testsupport::Hd10Row;
using testsupport::PackedReply;
using tradekit::SessionKit;

namespace {

constexpr unsigned short kLoginReply = 16;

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

constexpr std::uint32_t kCellCap = static_cast<std::uint32_t>(Hd10TableLayout::kMaxCells);

// The most a broker's message keeps.
constexpr std::size_t kMessageLimit = 9999;

// What the link carries, and the size of the reply inside once unframed and unpacked.
struct Wire {
  std::string stream;
  std::size_t unpacked;
};

Wire ThroughV1(const PackedReply& packed) {
  return {testsupport::V1Frame(testsupport::OuterZlibPacket(packed)), packed.size};
}

Wire ThroughV2(const PackedReply& packed) { return {testsupport::V2ZlibFrame(packed), packed.size}; }

// What the last reply of a refused packet says.
constexpr unsigned int kDecodeError = CTradeReplyData::RESULT_DECODE_ERROR;
constexpr unsigned int kServerError = CTradeReplyData::RESULT_SERVER_ERROR;

struct HostileInput {
  const char* name;
  int proto;  // the link's default version
  std::function<Wire()> wire;
  int packets;              // handed out by the filter
  int result;               // the session's answer to each
  int errorCode;            // the last reply's "errorcode"
  unsigned int outcome;     // the last reply's result option
  std::size_t errorMessage;  // the length of its "errormsg"
};

const HostileInput kHostileInputs[] = {
    {"OverlappingMemosInTheOuterForm", CFDProtoFilter::FD_PROTO_V1,
     [] { return ThroughV1(testsupport::PackReply(testsupport::ClearQueryReply(OverlappingMemos(1000, 1 << 20)))); },
     1, CTradeSessionData::DECODE_TOO_LARGE, CTradeSessionData::DECODE_TOO_LARGE, kDecodeError, 0},
    {"OneByteRowsThroughAV1Frame", CFDProtoFilter::FD_PROTO_V1,
     [] { return ThroughV1(testsupport::OneByteRowsReply(kRowsFillingTheCap)); }, 1,
     CTradeSessionData::DECODE_TOO_LARGE, CTradeSessionData::DECODE_TOO_LARGE, kDecodeError, 0},
    {"OneByteRowsThroughAV2Frame", CFDProtoFilter::FD_PROTO_DETECT,
     [] { return ThroughV2(testsupport::OneByteRowsReply(kRowsFillingTheCap)); }, 1,
     CTradeSessionData::DECODE_TOO_LARGE, CTradeSessionData::DECODE_TOO_LARGE, kDecodeError, 0},
    {"AV2FrameAnnouncing100MB", CFDProtoFilter::FD_PROTO_DETECT,
     [] { return Wire{testsupport::V2ZlibFrame(testsupport::OneByteRowsReply(kHundredMegabytes)), 0}; }, 0, 0, 0,
     0, 0},
    // Exactly the cells the cap allows, each a row of its own.
    {"OneByteRowsAtTheCellCap", CFDProtoFilter::FD_PROTO_V1,
     [] { return ThroughV1(testsupport::OneByteRowsReply(kCellCap)); }, 1, CTradeSessionData::DECODE_TOO_LARGE,
     CTradeSessionData::DECODE_TOO_LARGE, kDecodeError, 0},
    {"TwoOneByteColumnsAtTheCellCap", CFDProtoFilter::FD_PROTO_V1,
     [] { return ThroughV1(testsupport::OneByteRowsReply(kCellCap / 2, 2)); }, 1,
     CTradeSessionData::DECODE_TOO_LARGE, CTradeSessionData::DECODE_TOO_LARGE, kDecodeError, 0},
    // As many columns as the table's head has room for, all with one id.
    {"SixteenThousandColumnsOfOneId", CFDProtoFilter::FD_PROTO_V1,
     [] { return ThroughV1(testsupport::PackReply(testsupport::ColumnsOfOneIdReply(16379))); }, 1,
     CTradeSessionData::DECODE_TOO_LARGE, CTradeSessionData::DECODE_TOO_LARGE, kDecodeError, 0},
    // A login refusal whose message runs to the end of a reply as large as the cap allows.
    {"ALoginErrorTextAsLongAsTheReply", CFDProtoFilter::FD_PROTO_V1,
     [] { return ThroughV1(testsupport::ErrorTextReply(kLoginReply, CTradeSessionData::REPLY_LIMIT)); }, 1, 0, -1,
     kServerError, kMessageLimit},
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

std::size_t ErrorMessageLength(const CTradeReplyData& reply) {
  const char* message = reply.GetValueRef("errormsg");
  return message != nullptr ? std::strlen(message) : 0;
}

TEST_P(CTradeSessionDataHostileReplies, IsRefusedWithinAFewTimesItsSizeAndTheLinkReadsOn) {
  const HostileInput& input = GetParam();
  const Wire wire = input.wire();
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
      feeder.Feed(wire.stream);
      const std::vector<int> results = Decode(kit, feeder.packets(), reply);
      EXPECT_EQ(results, std::vector<int>(static_cast<std::size_t>(input.packets), input.result));
      EXPECT_LE(meter.Peak(), static_cast<long long>(4 * wire.unpacked + wire.stream.size() + (1 << 20)));
    }
    if (input.packets > 0) {
      EXPECT_EQ(reply.GetReplyLong("errorcode"), input.errorCode);
      EXPECT_EQ(reply.GetReplyOption(CTradeReplyData::OPTION_RESULT_MASK), input.outcome);
      EXPECT_EQ(ErrorMessageLength(reply), input.errorMessage);
      EXPECT_EQ(reply.GetTable().GetRowCount(), 0);
    }
    feeder.Clear();
    const std::string next = testsupport::ClearQueryReply(GoodTable());
    feeder.Feed(filter.GetProto() == CFDProtoFilter::FD_PROTO_V2
                    ? testsupport::LinkFrame('v', next + testsupport::V2Trailer())
                    : testsupport::V1Frame(testsupport::OuterZlibPacket(testsupport::PackReply(next))));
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
  std::string packet = testsupport::ClearQueryReply(GoodTable());
  packet.resize(CTradeSessionData::REPLY_LIMIT + 1);
  CTradeReplyData reply;
  testsupport::PoolPeakMeter meter;
  EXPECT_EQ(kit->HandleReceiveData(packet.data(), static_cast<int>(packet.size()), reply),
            CTradeSessionData::DECODE_TOO_LARGE);
  EXPECT_LT(meter.Peak(), 1 << 16);
}

}  // namespace
