// Loopback throughput of a TCP link: batches of 1 KiB and 1 MiB messages sent to the fake server
// and waited for until the server has read them all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "support/LoopbackServer.h"
#include "support/NetTestSetup.h"
#include "support/ThreadStartBarrier.h"
#include "util/xml/CTLClientNotify.h"

namespace {

constexpr std::size_t kBatchBytes = 4u << 20;

void BM_LinkThroughput(benchmark::State& state) {
  testsupport::NetTestSetup net("ThreadCount=2\n");
  testsupport::LoopbackServer server;
  pendrel::CTLClientNotify notify;
  testsupport::DetachOnExit detach(notify);
  if (net.result() != 0 || !server.Start(testsupport::LoopbackServer::Mode::Silent) ||
      notify.Connect("127.0.0.1", server.port(), nullptr) != 0 ||
      !testsupport::WaitUntil([&] { return notify.IsConnected(); })) {
    state.SkipWithError("no loopback link");
    return;
  }
  const std::string message(static_cast<std::size_t>(state.range(0)), 'x');
  const std::size_t batch = std::max<std::size_t>(1, kBatchBytes / message.size());
  std::size_t total = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < batch; ++i) notify.Send(message.data(), static_cast<int>(message.size()), 0);
    total += batch * message.size();
    if (!server.WaitForReceived(total, 0, std::chrono::seconds(60))) state.SkipWithError("server starved");
  }
  state.SetBytesProcessed(static_cast<int64_t>(total));
}

BENCHMARK(BM_LinkThroughput)->Arg(1024)->Arg(1 << 20)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
