#include "clientinterface/IPCNames.h"

#include <mutex>

namespace {

std::mutex g_namesLock;
std::string g_prefix;
unsigned int g_firstPort = IPC_DEFAULT_FIRST_PORT;

std::string Prefixed(const std::string& name) {
  std::lock_guard<std::mutex> hold(g_namesLock);
  return g_prefix + name;
}

}  // namespace

std::string IPC_RegisterName() { return Prefixed("/dev/shm/qovan_ipc_register"); }

std::string IPC_MailboxName(unsigned int number) {
  return Prefixed("/dev/shm/sm_mem_" + std::to_string(number));
}

std::string IPC_MailboxReadEventName(unsigned int number) {
  return Prefixed("sm_read_event_" + std::to_string(number));
}

std::string IPC_MailboxWriteEventName(unsigned int number) {
  return Prefixed("sm_write_event_" + std::to_string(number));
}

unsigned int IPC_FirstUdpPort() {
  std::lock_guard<std::mutex> hold(g_namesLock);
  return g_firstPort;
}

void IPC_SetTestNames(const char* prefix, unsigned int firstPort) {
  std::lock_guard<std::mutex> hold(g_namesLock);
  g_prefix = prefix != nullptr ? prefix : "";
  g_firstPort = firstPort != 0 ? firstPort : IPC_DEFAULT_FIRST_PORT;
}
