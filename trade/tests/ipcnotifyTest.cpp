#include <gtest/gtest.h>

#include "IPCMessageRecorder.h"
#include "IPCTestEnvironment.h"
#include "clientinterface/ipcnotify.h"

namespace {

class ipcnotify : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!env_.Unavailable().empty()) GTEST_SKIP() << env_.Unavailable();
  }
  void TearDown() override {
    IPC_BindRecv(IPCRecvCallback());
    IPC_Close();
  }

  IPCTestEnvironment env_;
};

TEST_F(ipcnotify, BeforeCreateOrRegisterTheFunctionsAnswerMinusSix) {
  // As in a process where nothing made the object yet (another test may have).
  CTLIPCNotify* const made = g_pIpcNotify;
  g_pIpcNotify = nullptr;
  unsigned int keys[2];
  char mark[16];
  EXPECT_EQ(IPC_Send("x", "data", 4, 0), -6);
  EXPECT_EQ(IPC_Send(1u, "data", 4), -6);
  EXPECT_EQ(IPC_QueryPID("x", keys, 2), -6);
  EXPECT_EQ(IPC_QueryPID(1u), 0);
  EXPECT_EQ(IPC_QueryProductMark(1, mark, sizeof(mark)), -6);
  IPC_BindRecv(IPCRecvCallback());
  IPC_Close();
  EXPECT_EQ(g_pIpcNotify, nullptr);
  g_pIpcNotify = made;
}

TEST_F(ipcnotify, TheProcessWideObjectRegistersReceivesAndCloses) {
  ASSERT_EQ(IPC_Create(), 0);
  EXPECT_EQ(IPC_QueryPID("pad", nullptr, 0), 0);
  ASSERT_EQ(IPC_Register("pad", 0), 0);
  IPCMessageRecorder recorder;
  IPC_BindRecv(recorder.Callback());
  unsigned int keys[4] = {};
  ASSERT_EQ(IPC_QueryPID("pad", keys, 4), 1);
  EXPECT_EQ(IPC_QueryPID(keys[0]), 1);
  char mark[20];
  EXPECT_EQ(IPC_QueryProductMark(keys[0], mark, sizeof(mark)), 16);
  EXPECT_STREQ(mark, "pad");
  CTLIPCNotify other;
  ASSERT_EQ(other.Register("pen", 2), 0);
  ASSERT_EQ(IPC_Send("pen", "to pen", 6, 0), 0);
  ASSERT_EQ(other.Send(keys[0], "to pad", 6), 0);
  ASSERT_TRUE(recorder.WaitFor(1));
  EXPECT_EQ(recorder.Messages()[0].data, "to pad");
  EXPECT_EQ(recorder.Messages()[0].sender, other.GetProcessKey());
  IPC_Close();
  EXPECT_EQ(IPC_QueryPID(keys[0]), 0);
  EXPECT_EQ(IPC_Send(other.GetProcessKey(), "closed", 6), -6);
}

}  // namespace
