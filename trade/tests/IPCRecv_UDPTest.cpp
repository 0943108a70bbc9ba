#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IPCTestEnvironment.h"
#include "clientinterface/IPCRecv_UDP.h"
#include "clientinterface/IPCSend_UDP.h"
#include "clientinterface/IPCUdpLimits.h"
#include "support/BoundSocketAddress.h"

namespace {

using testsupport::BoundAddressesOfPort;
using Addresses = std::vector<std::string>;

class IPCRecv_UDP : public ::testing::Test {
 protected:
  IPCTestEnvironment env_;
};

TEST_F(IPCRecv_UDP, TwoReceiversTakeTheFirstFreePortsOnLoopbackOnly) {
  ::IPCRecv_UDP first, second;
  ASSERT_EQ(first.Start(), 0);
  ASSERT_EQ(second.Start(), 0);
  EXPECT_GE(first.GetEndpointID(), static_cast<int>(env_.FirstPort()));
  EXPECT_GT(second.GetEndpointID(), first.GetEndpointID());
  EXPECT_EQ(BoundAddressesOfPort(first.GetEndpointID()), Addresses{"127.0.0.1"});
  EXPECT_EQ(BoundAddressesOfPort(second.GetEndpointID()), Addresses{"127.0.0.1"});
  EXPECT_GT(first.GetMaxDataSize(), 0);
  EXPECT_LE(first.GetMaxDataSize(), IPC_UDP_MAX_DATAGRAM);
  EXPECT_EQ(first.Start(), -2);
}

TEST_F(IPCRecv_UDP, AReceiveWithNothingSentGivesZero) {
  ::IPCRecv_UDP receiver;
  ASSERT_EQ(receiver.Start(), 0);
  char buffer[64];
  EXPECT_EQ(receiver.IPC_Recv(buffer, sizeof(buffer), 2000), 0);
}

TEST_F(IPCRecv_UDP, ADatagramFromASenderArrivesWhole) {
  ::IPCRecv_UDP receiver;
  ASSERT_EQ(receiver.Start(), 0);
  IPCSend_UDP sender;
  ASSERT_EQ(sender.Create(static_cast<unsigned int>(receiver.GetEndpointID()) | 0xABCD0000u), 0);
  EXPECT_EQ(sender.Create(1), -2);
  EXPECT_GT(sender.GetMaxDataSize(), 0);
  EXPECT_LE(sender.GetMaxDataSize(), IPC_UDP_MAX_DATAGRAM);
  EXPECT_EQ(sender.IPC_Send("hello", 5, 0), 5);
  char buffer[64];
  ASSERT_EQ(receiver.IPC_Recv(buffer, sizeof(buffer), 5000000), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
}

TEST_F(IPCRecv_UDP, AReceiverNotStartedOrStoppedAnswersMinusOne) {
  ::IPCRecv_UDP receiver;
  char buffer[8];
  EXPECT_EQ(receiver.IPC_Recv(buffer, sizeof(buffer), 0), -1);
  ASSERT_EQ(receiver.Start(), 0);
  receiver.Stop();
  EXPECT_EQ(receiver.IPC_Recv(buffer, sizeof(buffer), 0), -1);
}

}  // namespace
