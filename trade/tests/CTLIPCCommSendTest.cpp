#include <gtest/gtest.h>

#include <memory>

#include "IPCTestEnvironment.h"
#include "clientinterface/CTLIPCCommSend.h"
#include "clientinterface/IPCRecv_ShareMemory.h"
#include "clientinterface/IPCRecv_UDP.h"
#include "clientinterface/IPCSend_ShareMemory.h"
#include "clientinterface/IPCSend_UDP.h"

namespace {

class CTLIPCCommSend : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!env_.Unavailable().empty()) GTEST_SKIP() << env_.Unavailable();
  }

  IPCTestEnvironment env_;
};

TEST_F(CTLIPCCommSend, MakesTheSenderOfTheEndpointKind) {
  ::IPCRecv_UDP udp;
  ::IPCRecv_ShareMemory mailbox;
  ASSERT_EQ(udp.Start(), 0);
  ASSERT_EQ(mailbox.Start(), 0);
  std::unique_ptr<::CTLIPCCommSend> toUdp(
      ::CTLIPCCommSend::CreateForEndpoint(static_cast<unsigned int>(udp.GetEndpointID())));
  std::unique_ptr<::CTLIPCCommSend> toMailbox(
      ::CTLIPCCommSend::CreateForEndpoint(static_cast<unsigned int>(mailbox.GetEndpointID())));
  EXPECT_NE(dynamic_cast<IPCSend_UDP*>(toUdp.get()), nullptr);
  EXPECT_NE(dynamic_cast<IPCSend_ShareMemory*>(toMailbox.get()), nullptr);
}

TEST_F(CTLIPCCommSend, RefusesEndpointsWithoutTransportOrReceiver) {
  for (unsigned int endpoint : {0x20000000u, 0x20000000u | 256u, 0xFFFFFFFFu, 0x10000000u | 999u})
    EXPECT_EQ(::CTLIPCCommSend::CreateForEndpoint(endpoint), nullptr) << std::hex << endpoint;
}

TEST_F(CTLIPCCommSend, TheBaseRefusesEverything) {
  ::CTLIPCCommSend base;
  EXPECT_EQ(base.Create(8111), -1);
  EXPECT_EQ(base.IPC_Send("x", 1, 0), -1);
  EXPECT_EQ(base.GetMaxDataSize(), -1);
}

}  // namespace
