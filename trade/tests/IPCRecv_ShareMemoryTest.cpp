#include <gtest/gtest.h>

#include <string>

#include "IPCTestEnvironment.h"
#include "clientinterface/IPCRecv_ShareMemory.h"
#include "clientinterface/IPCSend_ShareMemory.h"
#include "support/ForkRunner.h"
#include "support/ResultPipe.h"

namespace {

class IPCRecv_ShareMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!env_.Unavailable().empty()) GTEST_SKIP() << env_.Unavailable();
  }

  IPCTestEnvironment env_;
};

TEST_F(IPCRecv_ShareMemory, StartsOnTheFirstFreeMailboxWithItsCapacity) {
  ::IPCRecv_ShareMemory first, second;
  ASSERT_EQ(first.Start(), 0);
  ASSERT_EQ(second.Start(), 0);
  EXPECT_EQ(first.GetEndpointID(), 0x10000000 | 256);
  EXPECT_EQ(second.GetEndpointID(), 0x10000000 | 257);
  EXPECT_EQ(first.GetMaxDataSize(), 8182);
  EXPECT_EQ(first.Start(), -4);
}

TEST_F(IPCRecv_ShareMemory, TwoReceiversInTwoProcessesGetDifferentMailboxes) {
  ::IPCRecv_ShareMemory mine;
  ASSERT_EQ(mine.Start(), 0);
  testsupport::ResultPipe result;
  const testsupport::ChildResult child = testsupport::RunInChild([&result] {
    ::IPCRecv_ShareMemory theirs;
    const int started = theirs.Start();
    return result.SendValue(theirs.GetEndpointID()) && started == 0 ? 0 : 1;
  });
  ASSERT_EQ(child.ExitCode(), 0);
  int theirs = 0;
  ASSERT_TRUE(result.ReceiveValue(theirs));
  EXPECT_NE(theirs, mine.GetEndpointID());
}

TEST_F(IPCRecv_ShareMemory, AMailboxWhoseOwnerDiedIsTakenAgain) {
  testsupport::ResultPipe result;
  const testsupport::ChildResult child = testsupport::RunInChild([&result] {
    ::IPCRecv_ShareMemory dying;
    return dying.Start() == 0 && result.SendValue(dying.GetEndpointID()) ? 0 : 1;
  });
  ASSERT_EQ(child.ExitCode(), 0);
  int theirs = 0;
  ASSERT_TRUE(result.ReceiveValue(theirs));
  ::IPCRecv_ShareMemory mine;
  ASSERT_EQ(mine.Start(), 0);
  EXPECT_EQ(mine.GetEndpointID(), theirs);
}

TEST_F(IPCRecv_ShareMemory, ReceivesWhatASenderWrites) {
  ::IPCRecv_ShareMemory receiver;
  char buffer[8192];
  EXPECT_EQ(receiver.IPC_Recv(buffer, sizeof(buffer), 0), -5);
  ASSERT_EQ(receiver.Start(), 0);
  IPCSend_ShareMemory sender;
  ASSERT_EQ(sender.Create(static_cast<unsigned int>(receiver.GetEndpointID())), 0);
  EXPECT_EQ(sender.Create(static_cast<unsigned int>(receiver.GetEndpointID())), -4);
  EXPECT_EQ(sender.GetMaxDataSize(), 8182);
  EXPECT_EQ(sender.IPC_Send("packet", 6, 0), 6);
  ASSERT_EQ(receiver.IPC_Recv(buffer, sizeof(buffer), 1000), 6);
  EXPECT_EQ(std::string(buffer, 6), "packet");
  EXPECT_EQ(receiver.IPC_Recv(buffer, sizeof(buffer), 0), -41);
  receiver.Stop();
  EXPECT_EQ(receiver.IPC_Recv(buffer, sizeof(buffer), 0), 0);
}

TEST_F(IPCRecv_ShareMemory, ASenderRefusesEndpointsThatAreNoMailbox) {
  for (unsigned int endpoint : {8111u, 0x10000000u | 4000u, 0x20000000u | 256u}) {
    IPCSend_ShareMemory sender;
    EXPECT_EQ(sender.Create(endpoint), -5) << std::hex << endpoint;
    EXPECT_EQ(sender.GetMaxDataSize(), 0);
    EXPECT_EQ(sender.IPC_Send("x", 1, 0), -5);
  }
}

}  // namespace
