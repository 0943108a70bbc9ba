// The hostile replies of the session's tests (a few hundred bytes on the wire that unpack to the
// largest tables and texts the caps let through), each decoded by a fresh session as a new link
// gets it: the time to refuse or read one. Each run first checks that the session answers its
// reply as the tests expect, so a reply refused for another reason, or read whole, fails the run
// instead of timing something else. For a reply's peak memory, run one benchmark alone
// (--benchmark_filter) under /usr/bin/time -v.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "support/HostileTradeReplies.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeSessionData.h"
#include "trade_client/Hd10TableLayout.h"
#include "util/CTLRefPtr.h"

namespace {

using testsupport::OuterZlibPacket;

constexpr std::uint32_t kCellCap = static_cast<std::uint32_t>(Hd10TableLayout::kMaxCells);
constexpr unsigned short kLoginReply = 16;
// The most a broker's message keeps.
constexpr std::size_t kMessageLimit = 9999;

const std::string& OneByteRowsAtTheCellCap() {
  static const std::string packet = OuterZlibPacket(testsupport::OneByteRowsReply(kCellCap));
  return packet;
}

const std::string& TwoOneByteColumnsAtTheCellCap() {
  static const std::string packet = OuterZlibPacket(testsupport::OneByteRowsReply(kCellCap / 2, 2));
  return packet;
}

const std::string& SixteenThousandColumnsOfOneId() {
  static const std::string packet =
      OuterZlibPacket(testsupport::PackReply(testsupport::ColumnsOfOneIdReply(16379)));
  return packet;
}

const std::string& ALoginErrorTextAsLongAsTheReply() {
  static const std::string packet =
      OuterZlibPacket(testsupport::ErrorTextReply(kLoginReply, CTradeSessionData::REPLY_LIMIT));
  return packet;
}

// A reply and what a fresh session makes of it: its answer, and the reply's error code, result
// option and message length, never a table.
struct HostileCase {
  const std::string& (*packet)();
  int result;
  long errorCode;
  unsigned int outcome;
  std::size_t messageLength;
};

constexpr int kRefused = CTradeSessionData::DECODE_TOO_LARGE;
constexpr unsigned int kDecodeError = CTradeReplyData::RESULT_DECODE_ERROR;

const HostileCase kRefusedRows{&OneByteRowsAtTheCellCap, kRefused, kRefused, kDecodeError, 0};
const HostileCase kRefusedColumns{&TwoOneByteColumnsAtTheCellCap, kRefused, kRefused, kDecodeError, 0};
const HostileCase kRefusedHead{&SixteenThousandColumnsOfOneId, kRefused, kRefused, kDecodeError, 0};
const HostileCase kCutText{&ALoginErrorTextAsLongAsTheReply, 0, -1, CTradeReplyData::RESULT_SERVER_ERROR,
                           kMessageLimit};

int Decode(const std::string& bytes, CTradeReplyData& reply) {
  pendrel::CTLRefPtr<CTradeSessionData> session(new CTradeSessionData);
  return session->HandleReceiveData(bytes.data(), static_cast<int>(bytes.size()), reply);
}

std::size_t MessageLength(const CTradeReplyData& reply) {
  const char* message = reply.GetValueRef("errormsg");
  return message != nullptr ? std::strlen(message) : 0;
}

bool DecodesAsExpected(const HostileCase& expected) {
  CTradeReplyData reply;
  return Decode(expected.packet(), reply) == expected.result && reply.GetReplyLong("errorcode") == expected.errorCode &&
         reply.GetReplyOption(CTradeReplyData::OPTION_RESULT_MASK) == expected.outcome &&
         MessageLength(reply) == expected.messageLength && reply.GetTable().GetRowCount() == 0;
}

void HostileReply(benchmark::State& state, const HostileCase& expected) {
  if (!DecodesAsExpected(expected)) {
    state.SkipWithError("the session no longer answers this reply as its tests expect");
    return;
  }
  const std::string& bytes = expected.packet();
  for (auto _ : state) {
    CTradeReplyData reply;
    benchmark::DoNotOptimize(Decode(bytes, reply));
  }
  state.counters["packet_bytes"] = static_cast<double>(bytes.size());
}

BENCHMARK_CAPTURE(HostileReply, OneByteRowsAtTheCellCap, kRefusedRows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileReply, TwoOneByteColumnsAtTheCellCap, kRefusedColumns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileReply, SixteenThousandColumnsOfOneId, kRefusedHead)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileReply, ALoginErrorTextAsLongAsTheReply, kCutText)->Unit(benchmark::kMillisecond);

}  // namespace
