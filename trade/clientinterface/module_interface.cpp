#include "clientinterface/module_interface.h"

namespace module_interface {

namespace {
CModuleInterfaceManager& Engine() { return *CModuleInterfaceManager::Instance(); }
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

}  // namespace module_interface
