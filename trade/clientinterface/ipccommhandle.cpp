#include "clientinterface/ipccommhandle.h"

InterMessageFunc g_funcInterMessage;
CIpcHandler* g_pIpcHandler = nullptr;

int IPC_Startup(const char* name, const char* tableFile, unsigned int addressKind) {
  IPC_Shutdown();
  g_pIpcHandler = new CIpcHandler;
  return g_pIpcHandler->Startup(name, tableFile, addressKind);
}

int IPC_CheckIPC() { return g_pIpcHandler != nullptr ? g_pIpcHandler->CheckStartup() : 0; }

void IPC_Shutdown() {
  if (g_pIpcHandler == nullptr) return;
  g_pIpcHandler->Stop();
  delete g_pIpcHandler;
  g_pIpcHandler = nullptr;
}

int SendInterMessage(const char* peer, const char* data, int length) {
  return g_pIpcHandler != nullptr ? g_pIpcHandler->SendMessage(peer, data, length) : 0;
}
