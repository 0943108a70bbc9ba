// The hostile replies of the session's tests (a few hundred bytes on the wire that unpack to the
// largest tables and texts the caps let through), each decoded by a fresh session as a new link
// gets it: the time to refuse or read one. For a reply's peak memory, run one benchmark alone
// (--benchmark_filter) under /usr/bin/time -v.

#include <benchmark/benchmark.h>

#include <cstdint>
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

void HostileReply(benchmark::State& state, const std::string& (*packet)()) {
  const std::string& bytes = packet();
  for (auto _ : state) {
    pendrel::CTLRefPtr<CTradeSessionData> session(new CTradeSessionData);
    CTradeReplyData reply;
    benchmark::DoNotOptimize(session->HandleReceiveData(bytes.data(), static_cast<int>(bytes.size()), reply));
  }
  state.counters["packet_bytes"] = static_cast<double>(bytes.size());
}

BENCHMARK_CAPTURE(HostileReply, OneByteRowsAtTheCellCap, &OneByteRowsAtTheCellCap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileReply, TwoOneByteColumnsAtTheCellCap, &TwoOneByteColumnsAtTheCellCap)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileReply, SixteenThousandColumnsOfOneId, &SixteenThousandColumnsOfOneId)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostileReply, ALoginErrorTextAsLongAsTheReply, &ALoginErrorTextAsLongAsTheReply)
    ->Unit(benchmark::kMillisecond);

}  // namespace
