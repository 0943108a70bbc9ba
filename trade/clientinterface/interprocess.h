#pragma once
// The engine's binding to modules of other processes: the registry of responses that arrive
// from other processes (callers register with module handle 100) and its delivery entry.

#include "clientinterface/CRegisterReceive.h"

class CQLBaseResponse;

extern CRegisterReceive g_regIPC;

// Hands a response to g_regIPC; the delivery's result.
int _handle_ipc_response(CQLBaseResponse& response);
