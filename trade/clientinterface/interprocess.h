#pragma once
// The engine's binding to modules of other processes. A module of another process is addressed
// with handle 100: FindModule (flag 0x1) answers it when the inter-process register knows a
// process under the module name; requests to it go out as inter-process module packets
// (CIPCPacketHelper.h) through the messaging of ipcnotify.h to the process named by "ipc_pid"
// (its process key) or to the processes of "ipc_mark" under "ipc_option". Packets from other
// processes become responses with event key 0x20000 ("sessionid" the sender's process key,
// "commid" its context id, "recestring" the text, "ipc_sendmark" the sender's mark, the payload)
// handed to g_regIPC, where callers register with handle 100. A callback that answers an odd
// value keeps the response (and deletes it); otherwise it is deleted after the delivery.

#include "clientinterface/CRegisterReceive.h"

class CQLBaseResponse;

inline constexpr unsigned int IPC_EVENT_KEY = 0x20000;

extern CRegisterReceive g_regIPC;

// Hands a response to g_regIPC; the delivery's result.
int _handle_ipc_response(CQLBaseResponse& response);
