#include "clientinterface/module_interface.h"

namespace module_interface {

namespace {

CModuleInterfaceManager& Engine() { return *CModuleInterfaceManager::Instance(); }

// Calls act(module) for a known handle, else answers the fallback.
template <class Result, class Act>
Result WithModule(void* handle, Result fallback, Act act) {
  pendrel::CTLRefPtr<CModuleInterfaceBase> module = Engine().AcquireModule(handle);
  return module != nullptr ? act(*module) : fallback;
}

}  // namespace

int InitModuleInterface(const char* folder) { return Engine().InitModuleInterface(folder); }

int CloseModuleInterface() { return Engine().CloseModuleInterface(); }

int RegisterModuleInterface(const char* name, QLModuleFactory factory, unsigned int options) {
  return Engine().RegisterModuleInterface(name, factory, options);
}

int LoadModuleInterface(const char* name, const char* instance, unsigned int options, void*& handle) {
  return Engine().LoadModuleInterface(name, instance, options, handle);
}

int ReleaseModuleInterface(void* handle) { return Engine().ReleaseModuleInterface(handle); }

void* FindModule(const char* domain, unsigned int flags) { return Engine().FindModule(domain, flags); }

void* FindModule(const char* name, const char* instance, unsigned int flags) {
  return Engine().FindModule(name, instance, flags);
}

void ForeachModule(const char* name, CModuleInterfaceManager::ModuleVisitor visitor) {
  Engine().ForeachModule(name, visitor);
}

unsigned int RegisterResponse(void* handle, QLResponseCallback callback, unsigned int eventKey) {
  return Engine().RegisterResponse(handle, callback, eventKey);
}

int UnRegisterResponse(void* handle, unsigned int registerId) {
  return Engine().UnRegisterResponse(handle, registerId);
}

int SendRequestToEngine(void* handle, CQLBaseRequest& request, unsigned int registerId) {
  return Engine().SendRequestToEngine(handle, request, registerId);
}

int ClearRequestBus(unsigned int options) { return Engine().ClearRequestBus(options); }

int SendRequestBus(unsigned int options) { return Engine().SendRequestBus(options); }

pendrel::CString LoadString(void* handle, unsigned int id) {
  return WithModule(handle, pendrel::CString(), [&](CModuleInterfaceBase& m) { return m.LoadString(id); });
}

pendrel::CString LoadString(void* handle, const char* key) {
  return WithModule(handle, pendrel::CString(), [&](CModuleInterfaceBase& m) { return m.LoadString(key); });
}

pendrel::CString LoadErrorString(void* handle, unsigned int id) {
  return WithModule(handle, pendrel::CString(), [&](CModuleInterfaceBase& m) { return m.LoadErrorString(id); });
}

pendrel::CString LoadErrorString(void* handle, const char* key) {
  return WithModule(handle, pendrel::CString(), [&](CModuleInterfaceBase& m) { return m.LoadErrorString(key); });
}

unsigned int GetConfigValue(void* handle, const char* section, const char* key, unsigned int defaultValue) {
  return WithModule(handle, defaultValue,
                    [&](CModuleInterfaceBase& m) { return m.GetConfigValue(section, key, defaultValue); });
}

pendrel::CString GetConfigValue(void* handle, const char* section, const char* key, const char* defaultValue) {
  return WithModule(handle, pendrel::CString(defaultValue != nullptr ? defaultValue : ""),
                    [&](CModuleInterfaceBase& m) { return m.GetConfigValue(section, key, defaultValue); });
}

int SetConfigValue(void* handle, const char* section, const char* key, unsigned int value, unsigned int flags) {
  return WithModule(handle, -1, [&](CModuleInterfaceBase& m) { return m.SetConfigValue(section, key, value, flags); });
}

int SetConfigValue(void* handle, const char* section, const char* key, const char* value, unsigned int flags) {
  return WithModule(handle, -1, [&](CModuleInterfaceBase& m) { return m.SetConfigValue(section, key, value, flags); });
}

int ForeachServerList(void* handle, const char* serverType, QLServerVisitor visitor) {
  return WithModule(handle, -1, [&](CModuleInterfaceBase& m) { return m.ForeachServerList(serverType, visitor); });
}

int ReadConfigBuffer(void* handle, unsigned int level, const char* name, pendrel::CTLSmartBuffer& buffer) {
  return WithModule(handle, -1, [&](CModuleInterfaceBase& m) { return m.ReadConfigBuffer(level, name, buffer); });
}

int WriteConfigBuffer(void* handle, unsigned int level, const char* name, const char* data, int length) {
  return WithModule(handle, -1,
                    [&](CModuleInterfaceBase& m) { return m.WriteConfigBuffer(level, name, data, length); });
}

int ReadConfigFileName(void* handle, unsigned int level, const char* name, pendrel::CString& fileName) {
  return WithModule(handle, -1, [&](CModuleInterfaceBase& m) { return m.ReadConfigFileName(level, name, fileName); });
}

int WriteConfigToFile(void* handle, unsigned int level) {
  return WithModule(handle, -1, [&](CModuleInterfaceBase& m) { return m.WriteConfigToFile(level); });
}

void CheckConfigModified(void* handle, QLConfigModified visitor) {
  WithModule(handle, 0, [&](CModuleInterfaceBase& m) {
    m.CheckConfigModified(visitor);
    return 0;
  });
}

int OnEnvVariableChanged(void* handle) {
  return WithModule(handle, -1, [&](CModuleInterfaceBase& m) { return m.OnEnvVariableChanged(); });
}

int GetConfigFileModifyTime(void* handle, unsigned int level, const char* name) {
  return WithModule(handle, -1, [&](CModuleInterfaceBase& m) { return m.GetConfigFileModifyTime(level, name); });
}

int RunModuleInterface(void* handle) {
  return WithModule(handle, -1, [&](CModuleInterfaceBase& m) { return m.RunModuleInterface(); });
}

pendrel::CString GetModuleDomain(void* handle) {
  return WithModule(handle, pendrel::CString(), [&](CModuleInterfaceBase& m) { return m.GetModuleDomain(); });
}

}  // namespace module_interface
