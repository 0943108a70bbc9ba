#include <gtest/gtest.h>

#include <string>

#include "IPCTestEnvironment.h"
#include "clientinterface/CIPCProcessEvent.h"
#include "support/ForkRunner.h"
#include "support/ResultPipe.h"
#include "support/ShareMemStoreGuard.h"

namespace {

class CIPCProcessEvent : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!env_.Unavailable().empty()) GTEST_SKIP() << env_.Unavailable();
  }

  IPCTestEnvironment env_;
  const std::string name_ = testsupport::UniqueBlockName("event");
};

TEST_F(CIPCProcessEvent, StartsClearAndLetsOneWaiterThroughPerSetting) {
  ::CIPCProcessEvent event(name_.c_str());
  ASSERT_TRUE(event.IsOpen());
  EXPECT_EQ(event.Lock(0), 0);
  event.SetEvent();
  event.SetEvent();
  EXPECT_EQ(event.Lock(0), 1);
  EXPECT_EQ(event.Lock(0), 0);
  event.SetEvent();
  event.ResetEvent();
  EXPECT_EQ(event.Lock(0), 0);
}

TEST_F(CIPCProcessEvent, ASettingInOneProcessReleasesAWaiterInAnother) {
  ::CIPCProcessEvent event(name_.c_str());
  testsupport::ResultPipe waiting;
  const std::string name = name_;
  const int child = testsupport::StartInChild([name, &waiting] {
    ::CIPCProcessEvent mine(name.c_str());
    if (!waiting.SendValue('w')) return 2;
    return mine.Lock(10000) == 1 ? 0 : 1;
  });
  char signal = 0;
  ASSERT_TRUE(waiting.ReceiveValue(signal));
  event.SetEvent();
  EXPECT_EQ(testsupport::WaitForChild(child).ExitCode(), 0);
  EXPECT_EQ(event.Lock(0), 0);
}

}  // namespace
