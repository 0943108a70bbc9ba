#pragma once
// Names and the first UDP port of the inter-process channel. Every name is a block name of the
// foundation's shared memory (TL_AllocShareMem), not a file.
//
// Tests set a prefix and a first port of their own (IPC_SetTestNames) so that runs side by side
// never meet in one register, mailbox or port. Set them before the channel is used; the values
// are read under a lock and are inherited by forked children.

#include <string>

inline constexpr unsigned int IPC_DEFAULT_FIRST_PORT = 8111;
inline constexpr unsigned int IPC_LAST_PORT = 65534;

// "/dev/shm/qovan_ipc_register", after the prefix.
std::string IPC_RegisterName();
// "/dev/shm/sm_mem_<number>", after the prefix.
std::string IPC_MailboxName(unsigned int number);
// "sm_read_event_<number>" and "sm_write_event_<number>", after the prefix.
std::string IPC_MailboxReadEventName(unsigned int number);
std::string IPC_MailboxWriteEventName(unsigned int number);
// The port UDP receivers try first: 8111 unless a test set another.
unsigned int IPC_FirstUdpPort();

// Test only: a prefix for every name (null: none) and the first UDP port (0: 8111).
void IPC_SetTestNames(const char* prefix, unsigned int firstPort);
