#include "clientinterface/ipcnotify.h"

#include <mutex>

CTLIPCNotify* g_pIpcNotify = nullptr;

namespace {

std::mutex g_createLock;

CTLIPCNotify& TheNotify() {
  std::lock_guard<std::mutex> hold(g_createLock);
  if (g_pIpcNotify == nullptr) g_pIpcNotify = new CTLIPCNotify;
  return *g_pIpcNotify;
}

}  // namespace

int IPC_Create() { return TheNotify().Create(); }

int IPC_Register(const char* productMark, unsigned int kind) {
  return TheNotify().Register(productMark, kind);
}

int IPC_Send(const char* productMark, const char* data, int length, unsigned int queryFlags) {
  return g_pIpcNotify != nullptr ? g_pIpcNotify->Send(productMark, data, length, queryFlags) : -6;
}

int IPC_Send(unsigned int processKey, const char* data, int length) {
  return g_pIpcNotify != nullptr ? g_pIpcNotify->Send(processKey, data, length) : -6;
}

int IPC_QueryPID(const char* productMark, unsigned int* keys, int maxKeys) {
  return g_pIpcNotify != nullptr ? g_pIpcNotify->QueryProcessRegKey(productMark, keys, maxKeys) : -6;
}

int IPC_QueryPID(unsigned int processKey) {
  return g_pIpcNotify != nullptr && g_pIpcNotify->IsProcessRegKeyExist(processKey) ? 1 : 0;
}

int IPC_QueryProductMark(unsigned int processKey, char* buffer, int size) {
  return g_pIpcNotify != nullptr ? g_pIpcNotify->QueryProductMark(processKey, buffer, size) : -6;
}

void IPC_Close() {
  if (g_pIpcNotify != nullptr) g_pIpcNotify->ClearData();
}

void IPC_BindRecv(const IPCRecvCallback& callback) {
  if (g_pIpcNotify != nullptr) g_pIpcNotify->SetRecvCallback(callback);
}
