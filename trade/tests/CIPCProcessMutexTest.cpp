#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "IPCTestEnvironment.h"
#include "clientinterface/CIPCProcessMutex.h"
#include "support/ForkRunner.h"
#include "support/ShareMemStoreGuard.h"

namespace {

class CIPCProcessMutex : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!env_.Unavailable().empty()) GTEST_SKIP() << env_.Unavailable();
  }

  IPCTestEnvironment env_;
  const std::string name_ = testsupport::UniqueBlockName("lock");
};

TEST_F(CIPCProcessMutex, ExcludesAnotherProcessUntilReleased) {
  ::CIPCProcessMutex lock(name_.c_str());
  ASSERT_TRUE(lock.IsOpen());
  ASSERT_EQ(lock.Lock(0), 1);
  const std::string name = name_;
  auto tryOnce = [name] {
    ::CIPCProcessMutex other(name.c_str());
    if (!other.IsOpen()) return 2;
    const int got = other.Lock(0);
    if (got != 0) other.Unlock();
    return got;
  };
  EXPECT_EQ(testsupport::RunInChild(tryOnce).ExitCode(), 0);
  lock.Unlock();
  EXPECT_EQ(testsupport::RunInChild(tryOnce).ExitCode(), 1);
}

TEST_F(CIPCProcessMutex, ExcludesAnotherObjectOfTheSameNameInOneProcess) {
  ::CIPCProcessMutex first(name_.c_str());
  ::CIPCProcessMutex second(name_.c_str());
  ASSERT_EQ(first.Lock(0), 1);
  EXPECT_EQ(second.Lock(0), 0);
  first.Unlock();
  EXPECT_EQ(second.Lock(0), 1);
  second.Unlock();
}

TEST_F(CIPCProcessMutex, AHolderThatDiesHandsTheLockOn) {
  ::CIPCProcessMutex lock(name_.c_str());
  const std::string name = name_;
  const testsupport::ChildResult child = testsupport::RunInChild([name] {
    ::CIPCProcessMutex held(name.c_str());
    // Ends as a crash would: still holding the lock, still attached.
    _exit(held.Lock(0) == 1 ? 0 : 1);
    return 1;
  });
  ASSERT_EQ(child.ExitCode(), 0);
  EXPECT_EQ(lock.Lock(1000), 1);
  lock.Unlock();
}

TEST_F(CIPCProcessMutex, AnEmptyNameOpensNothingAndNeverLocks) {
  ::CIPCProcessMutex lock("");
  EXPECT_FALSE(lock.IsOpen());
  EXPECT_EQ(lock.Lock(0), 0);
}

}  // namespace
