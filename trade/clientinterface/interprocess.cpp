#include "clientinterface/interprocess.h"

#include "clientinterface/CModuleInterfaceManager.h"

// The registry lives as long as the library: statics of the library go after the engine's close.
CRegisterReceive g_regIPC;

int _handle_ipc_response(CQLBaseResponse& response) { return g_regIPC.OnReceiveData(response); }

// Stand-in until inter-process messaging lands: no process is ever known.
bool CModuleInterfaceManager::IsIPCModule(const char*) { return false; }

// Stand-in until inter-process messaging lands: there is no transport to bind to.
void CModuleInterfaceManager::BindIPCTransport() {}

// Stand-in until inter-process messaging lands: nothing can be sent to another process.
int CModuleInterfaceManager::SendIPCRequest(CQLBaseRequest&, unsigned int) { return -1; }
