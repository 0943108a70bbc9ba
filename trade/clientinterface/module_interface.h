#pragma once
// The exported functions of the module engine (CModuleInterfaceManager), each forwarding to the
// process-wide engine. Results are those of the engine's operations of the same names.

#include "clientinterface/CModuleInterfaceBase.h"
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

// Forwarders to one module (unknown handles: -1, 0 or empty texts).
pendrel::CString LoadString(void* handle, unsigned int id);
pendrel::CString LoadString(void* handle, const char* key);
pendrel::CString LoadErrorString(void* handle, unsigned int id);
pendrel::CString LoadErrorString(void* handle, const char* key);
unsigned int GetConfigValue(void* handle, const char* section, const char* key, unsigned int defaultValue);
pendrel::CString GetConfigValue(void* handle, const char* section, const char* key, const char* defaultValue);
int SetConfigValue(void* handle, const char* section, const char* key, unsigned int value, unsigned int flags);
int SetConfigValue(void* handle, const char* section, const char* key, const char* value, unsigned int flags);
int ForeachServerList(void* handle, const char* serverType, QLServerVisitor visitor);
int ReadConfigBuffer(void* handle, unsigned int level, const char* name, pendrel::CTLSmartBuffer& buffer);
int WriteConfigBuffer(void* handle, unsigned int level, const char* name, const char* data, int length);
int ReadConfigFileName(void* handle, unsigned int level, const char* name, pendrel::CString& fileName);
int WriteConfigToFile(void* handle, unsigned int level);
void CheckConfigModified(void* handle, QLConfigModified visitor);
int OnEnvVariableChanged(void* handle);
int GetConfigFileModifyTime(void* handle, unsigned int level, const char* name);
int RunModuleInterface(void* handle);
pendrel::CString GetModuleDomain(void* handle);

}  // namespace module_interface
