#include <gtest/gtest.h>

#include "clientinterface/IPCNames.h"

namespace {

TEST(IPCNames, DefaultsAndTheTestPrefix) {
  EXPECT_EQ(IPC_RegisterName(), "/dev/shm/qovan_ipc_register");
  EXPECT_EQ(IPC_MailboxName(256), "/dev/shm/sm_mem_256");
  EXPECT_EQ(IPC_MailboxReadEventName(256), "sm_read_event_256");
  EXPECT_EQ(IPC_MailboxWriteEventName(65534), "sm_write_event_65534");
  EXPECT_EQ(IPC_FirstUdpPort(), 8111u);
  IPC_SetTestNames("run7-", 23000);
  EXPECT_EQ(IPC_RegisterName(), "run7-/dev/shm/qovan_ipc_register");
  EXPECT_EQ(IPC_MailboxName(300), "run7-/dev/shm/sm_mem_300");
  EXPECT_EQ(IPC_MailboxReadEventName(300), "run7-sm_read_event_300");
  EXPECT_EQ(IPC_FirstUdpPort(), 23000u);
  IPC_SetTestNames(nullptr, 0);
  EXPECT_EQ(IPC_RegisterName(), "/dev/shm/qovan_ipc_register");
  EXPECT_EQ(IPC_FirstUdpPort(), 8111u);
}

}  // namespace
