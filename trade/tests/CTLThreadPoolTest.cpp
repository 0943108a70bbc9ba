/*
 * Checks how the thread pool counts started, running and joined threads, and that stopping a pool
 * ends work in flight. TestPool's Run counts each call. When asked, it then blocks on the stop
 * event until Stop raises it, with a bound of 10000 passed to Lock, and its destructor stops the
 * pool. The last test sends an asynchronous HTTP request to a loopback server that never answers,
 * then times how long deleting the request takes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "clientinterface/CTLHttpRequest.h"
#include "clientinterface/CTLThreadPool.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingHttpEvents.h"
#include "support/ThreadStartBarrier.h"

namespace {

using testsupport::WaitUntil;

// Threads that end at once, or wait for the stop event.
class TestPool : public ::CTLThreadPool {
 public:
  explicit TestPool(bool waitForStop) : ::CTLThreadPool("test"), waitForStop_(waitForStop) {}
  // Stop(0) runs in the derived destructor's body, so any thread a test left running is joined
  // before runs and waitForStop_ are destroyed.
  ~TestPool() override { Stop(0); }
  void Run() override {
    ++runs;
    // Holding the thread here keeps it counted by RunningCount, which lets the second test see all
    // three threads at once.
    if (waitForStop_) StopEvent().Lock(10000);
  }
  std::atomic<int> runs{0};

 private:
  bool waitForStop_;
};

TEST(CTLThreadPool, ThreadsThatEndAtOnceStillRemoveTheirEntries) {
  TestPool pool(false);
  pool.Start(8);
  // Eight runs with a running count of zero shows that each thread which returned at once removed
  // its own entry.
  ASSERT_TRUE(WaitUntil([&] { return pool.runs == 8 && pool.RunningCount() == 0; }));
  EXPECT_EQ(pool.StartedCount(), 8);
  pool.Start(2);
  EXPECT_EQ(pool.Stop(0), 2) << "the first eight were joined by the second Start";
  EXPECT_EQ(pool.runs, 10);
}

TEST(CTLThreadPool, StopRaisesTheEventAndJoinsEveryThread) {
  TestPool pool(true);
  EXPECT_EQ(pool.Start(3), 3);
  ASSERT_TRUE(WaitUntil([&] { return pool.runs == 3; }));
  EXPECT_EQ(pool.RunningCount(), 3);
  EXPECT_EQ(pool.Stop(0), 3);
  EXPECT_EQ(pool.RunningCount(), 0);
  EXPECT_FALSE(pool.IsStopping()) << "the flag falls once everything is joined";
  EXPECT_EQ(pool.GetThreadHandleFromID(1, false), nullptr);
}

TEST(CTLThreadPool, StopEndsATransferInFlight) {
  testsupport::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  testsupport::LoopbackHttpServer::Route silent;
  silent.silent = true;
  server.SetRoute("/silent", silent);
  testsupport::RecordingHttpEvents events;
  auto* request = new ::CTLHttpRequest;
  request->SetEventHandler(&events);
  ASSERT_EQ(request->Request(server.Url("/silent").c_str(), nullptr, 0, ::CTLHttpRequest::FLAG_ASYNC, 0), 0);
  ASSERT_TRUE(server.WaitForRequests(1));
  EXPECT_FALSE(request->IsCanDelete());

  // Its pool is stopped and joined; the silent server would hold the transfer for its whole
  // default time-out of 15 s.
  const auto start = std::chrono::steady_clock::now();
  delete request;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(server.WaitForClientClose("/silent"));
  // Only one event reaches the handler, and no end is reported for the transfer that was cut
  // short.
  EXPECT_EQ(events.Events(), std::vector<unsigned int>{100});
  EXPECT_EQ(events.Ends(), 0);
}

}  // namespace
