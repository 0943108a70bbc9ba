#pragma once
// The exported functions of inter-process messaging over the process-wide CTLIPCNotify
// (g_pIpcNotify), made by IPC_Create or IPC_Register and never destroyed. Without it the send
// and query functions answer -6 and IPC_BindRecv is lost. Nothing in the program calls them.

#include "clientinterface/CTLIPCNotify.h"

extern CTLIPCNotify* g_pIpcNotify;

// Makes g_pIpcNotify when absent and opens its register: 0; -2.
int IPC_Create();
// Makes g_pIpcNotify when absent, then CTLIPCNotify::Register.
int IPC_Register(const char* productMark, unsigned int kind);
int IPC_Send(const char* productMark, const char* data, int length, unsigned int queryFlags);
int IPC_Send(unsigned int processKey, const char* data, int length);
// The keys under the mark (all for null or empty); -6 without object or register.
int IPC_QueryPID(const char* productMark, unsigned int* keys, int maxKeys);
// 1 when the key is registered by a living process, else 0.
int IPC_QueryPID(unsigned int processKey);
int IPC_QueryProductMark(unsigned int processKey, char* buffer, int size);
void IPC_Close();
void IPC_BindRecv(const IPCRecvCallback& callback);
