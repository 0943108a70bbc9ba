#pragma once
// The exported functions of the UDP message channel (CIpcHandler.h). Nothing in the program
// calls them or sets g_funcInterMessage. One controlling thread starts, retries and stops it.

#include "clientinterface/CIpcHandler.h"

// Called on the watcher thread for every datagram: (peer name, data, length). Set it before
// IPC_Startup.
extern InterMessageFunc g_funcInterMessage;
// The handler while one exists (also after a start that failed before its bind).
extern CIpcHandler* g_pIpcHandler;

// Stops a running handler first, then makes a new one and starts it: 0; 1 the name has no port
// in section "IPCTab" of tableFile; -3 no socket; -4 no port; -1 no watcher thread. addressKind:
// 1 127.0.0.1, 2 broadcast, else the IPv4 address itself.
int IPC_Startup(const char* name, const char* tableFile, unsigned int addressKind);
// 0 never started; -1 running; else the result of a new start with the stored arguments.
int IPC_CheckIPC();
void IPC_Shutdown();
// Bytes sent; 0 when not started or the peer is unknown or has no port; -1 the send failed.
int SendInterMessage(const char* peer, const char* data, int length);
