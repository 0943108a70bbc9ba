#pragma once
// The exported functions of the module engine (CModuleInterfaceManager), each forwarding to the
// process-wide engine. Results are those of the engine's operations of the same names.

#include "clientinterface/CModuleInterfaceManager.h"

namespace module_interface {

int InitModuleInterface(const char* folder);
int CloseModuleInterface();
int RegisterModuleInterface(const char* name, QLModuleFactory factory, unsigned int options);
int LoadModuleInterface(const char* name, const char* instance, unsigned int options, void*& handle);
int ReleaseModuleInterface(void* handle);
void* FindModule(const char* domain, unsigned int flags);
void* FindModule(const char* name, const char* instance, unsigned int flags);
void ForeachModule(const char* name, CModuleInterfaceManager::ModuleVisitor visitor);
unsigned int RegisterResponse(void* handle, QLResponseCallback callback, unsigned int eventKey);
int UnRegisterResponse(void* handle, unsigned int registerId);
int SendRequestToEngine(void* handle, CQLBaseRequest& request, unsigned int registerId);
int ClearRequestBus(unsigned int options);
int SendRequestBus(unsigned int options);

}  // namespace module_interface
