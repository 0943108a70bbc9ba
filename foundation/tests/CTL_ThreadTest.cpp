#include "thread/CTL_Thread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "support/ThreadStartBarrier.h"
#include "thread/TLThread.h"

using namespace pendrel;
using testsupport::WaitUntil;

namespace {

class CountingThread : public CTL_Thread {
 public:
  std::atomic<unsigned int> idInRun{0};
  std::atomic<long> passes{0};

 protected:
  void Run() override {
    idInRun = TL_GetCurrentThreadId();
    while (IsRunning()) ++passes;
  }
};

}  // namespace

TEST(CTL_Thread, RunsUntilStopped) {
  CountingThread thread;
  EXPECT_FALSE(thread.IsRunning());
  ASSERT_EQ(thread.Start(), 0);
  EXPECT_TRUE(thread.IsRunning());
  ASSERT_TRUE(WaitUntil([&] { return thread.passes.load() > 0; }));
  EXPECT_FALSE(thread.IsFinished());
  EXPECT_EQ(thread.Stop(1000), 0);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_TRUE(thread.IsFinished());
  const long passes = thread.passes.load();
  EXPECT_EQ(thread.passes.load(), passes) << "the body has ended";
  EXPECT_NE(thread.Join(0), 0) << "already joined";
}

TEST(CTL_Thread, RunSeesItsOwnThreadId) {
  CountingThread first, second;
  ASSERT_EQ(first.Start(), 0);
  ASSERT_EQ(second.Start(), 0);
  ASSERT_TRUE(WaitUntil([&] { return first.idInRun.load() != 0 && second.idInRun.load() != 0; }));
  EXPECT_NE(first.idInRun.load(), second.idInRun.load());
  EXPECT_NE(first.idInRun.load(), TL_GetCurrentThreadId());
  first.Stop(0);
  second.Stop(0);
}
