/*
 * Implements the module engine behind the process-wide singleton: a registry of factories, the
 * loaded and released instance lists under the list lock, the context map under the context lock,
 * and the request bus. A request enters at SendRequestToEngine, which resolves the handle with
 * AcquireModule, may stamp a context with SetContextData, then queues it on the bus or dispatches
 * it through _SendRequest to the module's HTTP or data send, or to the inter-process transport.
 * Replies come back through OnReceive, bound as every module's receive step in CreateModule; it
 * finds the context (dropping it on a final reply), adds statistics and delivers through the bus
 * or the module's registry. InitModuleInterface must run first, because CreateModule takes the
 * base folder it stores, and the close step does its work once.
 */
#include "clientinterface/CModuleInterfaceManager.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "clientinterface/CClientEnvConfig.h"
#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "clientinterface/CRequestContextData.h"
#include "clientinterface/interprocess.h"
#include "debug/TLDebug.h"
#include "file/TLPathUtil.h"
#include "thread/CSingleLock.h"
#include "thread/TLInterlocked.h"
#include "thread/TLThread.h"
#include "trade_client/HcryptProviders.h"
#include "util/CTLSingleton.h"
#include "util/TLLogEvent.h"
#include "util/TLSysClock.h"
#include "util/xml/TLNetwork.h"

using pendrel::CSingleLock;
using pendrel::CString;
using pendrel::CTLRefPtr;

// A fixed pointer value used as the handle of a module of another process; RegisterResponse,
// UnRegisterResponse and SendRequestToEngine compare against it before any list lookup.
void* const CModuleInterfaceManager::IPC_MODULE = reinterpret_cast<void*>(100);

namespace {

// Size of the SpliteModuleDomain buffer, 127 characters plus the terminator; snprintf cuts a
// longer domain there.
constexpr int kDomainLength = 127;
// Tick 0 is a multiple too, so the first cycle already runs the deferred delete and the context
// expiry.
constexpr unsigned int kTimerTicks = 100;

// Keeps at most 31 characters and turns null into an empty name; two 40-character names that
// differ only after character 31 become the same name, so registering the second gives -13.
void CopyName(char (&target)[32], const char* name) {
  std::snprintf(target, sizeof(target), "%s", name != nullptr ? name : "");
}

bool IsEmpty(const char* text) { return text == nullptr || *text == 0; }

// Case-insensitive, so "Quote" and "quote" name one module.
bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// A module handle is simply the module's address, taken from the counted reference.
void* HandleOf(const CModuleInterfaceData& record) { return static_cast<CModuleInterfaceBase*>(record.m_module); }

// The check reads the clock before it takes the context lock, so a context stamped in between is
// newer than `now`: its age is negative, not four billion milliseconds.
bool OutlivedItsLifetime(unsigned int now, unsigned int created, unsigned int lifetime) {
  // The unsigned difference also survives the clock wrapping: created 0xFFFFFFF0 and now 5 give an
  // age of 21 ms; a lifetime of 60001 expires a context 60001 ms after its stamp.
  return static_cast<int>(now - created) >= static_cast<int>(lifetime);
}

}  // namespace

CModuleInterfaceManager::CModuleInterfaceManager() {
  // The bus calls back into _SendRequest when it flushes queued requests, so queued and direct
  // sends share one dispatcher.
  m_requestBus.m_fnSendRequest.bind(this, &CModuleInterfaceManager::_SendRequest);
}

CModuleInterfaceManager::~CModuleInterfaceManager() {
  // An engine that was never started has no thread and no network layer to stop.
  if (m_bStarted && !m_bClosed) CloseModuleInterface();
}

CModuleInterfaceManager* CModuleInterfaceManager::Instance() {
  return pendrel::CTLSingleton<CModuleInterfaceManager, 0>::Instance();
}

void CModuleInterfaceManager::CloseAtExit() {
  // Peek, not Instance, so exiting never creates an engine just to close it.
  if (CModuleInterfaceManager* engine = pendrel::CTLSingleton<CModuleInterfaceManager, 0>::Peek())
    engine->CloseModuleInterface();
  pendrel::TL_CloseLogEvent(-1);  // buffered log lines reach their files
}

int CModuleInterfaceManager::InitModuleInterface(const char* folder) {
  // m_bStarted is not cleared by the close step, so a closed engine cannot be started again.
  if (m_bStarted) return -3;
  if (IsEmpty(folder)) return -4;
  CString baseFolder(folder);
  pendrel::TL_RegulatePathString(baseFolder);
  const CString settings = baseFolder + "client_tcp.ini";
  const int netResult = pendrel::TL_NetInitialize(settings.c_str());
  if (netResult != 0) {
    pendrel::TLTrace("module engine: the network layer did not start (0x%08X)\r\n", static_cast<unsigned int>(netResult));
    // Nothing is stored or started yet, so a later call may retry.
    return -5;
  }
  m_strBaseFolder = baseFolder;
  BindIPCTransport();
  if (!m_bManualCycles) {
    m_hThread = pendrel::TL_CreateThread(&CModuleInterfaceManager::GlobalMainThreadProc, this, nullptr);
    if (m_hThread == nullptr) {
      // The network layer is undone when no thread starts; m_bStarted stays false, so the call can
      // be retried.
      pendrel::TL_NetClose();
      return -2;
    }
  }
  m_bStarted = true;
  // Only the singleton registers the exit step and loads the providers; other engines, such as
  // test instances, do not.
  if (this == pendrel::CTLSingleton<CModuleInterfaceManager, 0>::Peek()) {
    // Registered after the network layer's own state, the variables store the engine's thread
    // reads and the cryptographic library's clean-up, so it runs before any of them is torn down:
    // a link thread that ended after the library's clean-up would leak the library's state of
    // that thread (its error queue, its random generator).
    CClientEnvConfig::Instance();
    hcrypt::loadProviders();
    // The function-local static makes the atexit registration happen at most once per process.
    static const bool registered = (std::atexit(&CModuleInterfaceManager::CloseAtExit), true);
    (void)registered;
  }
  return 0;
}

int CModuleInterfaceManager::CloseModuleInterface() {
  // Clearing the flag first makes the thread's next cycle return -1 and end its loop; the wait has
  // no timeout.
  pendrel::TL_InterlockedExchange(&m_bRunning, 0);
  if (m_hThread != nullptr) {
    pendrel::TL_WaitThread(m_hThread, 0xFFFFFFFFu);
    m_hThread = nullptr;
  }
  // A second close returns 0 and does nothing more.
  if (m_bClosed) return 0;
  m_bClosed = true;
  std::vector<CModuleInterfaceData> modules;
  {
    CSingleLock lock(&m_csModules, 1);
    // Swapping leaves m_loaded empty, so every handle lookup from here on finds nothing and
    // returns -1 or null.
    modules.swap(m_loaded);
    for (CModuleInterfaceData& record : m_released) modules.push_back(record);
    m_released.clear();
  }
  for (CModuleInterfaceData& record : modules) record.m_module->CloseModuleInterface();
  // Links stop before the modules they may still call go.
  if (m_bStarted) pendrel::TL_NetClose();
  // DropModule removes each module's bus passengers and contexts; the references in the local
  // vector are let go when the function returns.
  for (CModuleInterfaceData& record : modules) DropModule(record.m_module);
  return 0;
}

void* CModuleInterfaceManager::GlobalMainThreadProc(void* engine) {
  auto* self = static_cast<CModuleInterfaceManager*>(engine);
  for (int tick = 0; self->_MainThreadProc(tick) == 0; ++tick) pendrel::TL_Sleep(10);
  return nullptr;
}

int CModuleInterfaceManager::_MainThreadProc(int tick) {
  // Compare-exchange of 1 with 1 reads the flag atomically without changing it.
  if (pendrel::TL_InterlockedCompareExchange(&m_bRunning, 1, 1) == 0) return -1;
  m_requestBus.CheckSendRequest();
  // LoadedModules hands back held references, so a module released during its OnTimer stays alive
  // for the call.
  for (const CTLRefPtr<CModuleInterfaceBase>& module : LoadedModules()) module->OnTimer(tick);
  if (tick % kTimerTicks == 0) {
    CheckDeleteModule(false);
    CheckContextData();
  }
  return 0;
}

int CModuleInterfaceManager::RegisterModuleInterface(const char* name, QLModuleFactory factory, unsigned int options) {
  if (IsEmpty(name)) return -11;
  if (factory.empty()) return -12;
  CRegisterModuleData record{};
  CopyName(record.m_szModuleName, name);
  record.m_fnFactory = factory;
  record.m_dwOptions = options;
  CSingleLock lock(&m_csModules, 1);
  // Checked with the truncated name, under the same lock as the append, so two concurrent
  // registrations of one name give one entry and one -13.
  if (FindRegistered(record.m_szModuleName) != nullptr) return -13;
  m_registry.push_back(record);
  return 0;
}

const CRegisterModuleData* CModuleInterfaceManager::FindRegistered(const char* name) const {
  for (const CRegisterModuleData& record : m_registry)
    if (SameName(record.m_szModuleName, name)) return &record;
  return nullptr;
}

int CModuleInterfaceManager::LoadModuleInterface(const char* name, const char* instance, unsigned int options,
                                                 void*& handle) {
  if (IsEmpty(name)) return -21;
  char moduleName[32];
  CopyName(moduleName, name);
  CSingleLock lock(&m_csModules, 1);
  const CRegisterModuleData* found = FindRegistered(moduleName);
  if (found == nullptr) return -21;
  // Copied so CreateModule works on a record that does not live in m_registry's storage.
  const CRegisterModuleData record = *found;
  char instanceName[32] = {};
  // A single-instance module ignores the instance argument and is keyed by its name with an empty
  // instance.
  if (!record.IsSingleInstance()) {
    if (IsEmpty(instance)) return -22;
    CopyName(instanceName, instance);
  }
  // With an empty instance FindLoaded matches the first loaded record of the name, which is how a
  // single-instance module is found again.
  if (void* loaded = FindLoaded(moduleName, instanceName)) {
    handle = loaded;
    return 1;
  }
  return CreateModule(record, instanceName, options, handle);
}

int CModuleInterfaceManager::CreateModule(const CRegisterModuleData& record, const char* instance,
                                          unsigned int options, void*& handle) {
  CTLRefPtr<CModuleInterfaceBase> module(record.m_fnFactory());
  if (module == nullptr) return -23;
  // Module "quote" with instance "main" gives domain "quote.main"; a single-instance module gets
  // "quote".
  const CString domain = MergeModuleDomain(record.m_szModuleName, instance);
  if (module->InitModuleInterface(m_strBaseFolder.c_str(), domain.c_str(), options) != 0) return -23;
  // Bound only after a successful initialisation; until then the module has no receive step and
  // its responses go to its own registry.
  module->m_fnReceive.bind(this, &CModuleInterfaceManager::OnReceive);
  CModuleInterfaceData data;
  CopyName(data.m_szModuleName, record.m_szModuleName);
  CopyName(data.m_szInstanceName, instance);
  data.m_module = module;
  m_loaded.push_back(data);
  handle = static_cast<CModuleInterfaceBase*>(module);
  return 0;
}

void* CModuleInterfaceManager::FindLoaded(const char* name, const char* instance) {
  CSingleLock lock(&m_csModules, 1);
  for (const CModuleInterfaceData& record : m_loaded) {
    // An empty name returns the first loaded module of any name; an empty instance returns the
    // first record of the name.
    if (IsEmpty(name)) return HandleOf(record);
    if (!SameName(record.m_szModuleName, name)) continue;
    if (IsEmpty(instance) || SameName(record.m_szInstanceName, instance)) return HandleOf(record);
  }
  return nullptr;
}

int CModuleInterfaceManager::ReleaseModuleInterface(void* handle) {
  CSingleLock lock(&m_csModules, 1);
  for (auto record = m_loaded.begin(); record != m_loaded.end(); ++record) {
    if (HandleOf(*record) != handle) continue;
    const unsigned int now = pendrel::TL_GetTickTime();
    // The clock value 0 is reserved, so a release at tick 0 is stored as 1.
    record->m_dwReleaseTime = now != 0 ? now : 1;  // 0 means "not released"
    // The copy keeps the module's reference, and AcquireModule still finds it in m_released during
    // the grace period.
    m_released.push_back(*record);
    m_loaded.erase(record);
    return 0;
  }
  return -1;
}

void CModuleInterfaceManager::CheckDeleteModule(bool force) {
  const unsigned int now = pendrel::TL_GetTickTime();
  std::vector<CModuleInterfaceData> due;
  {
    CSingleLock lock(&m_csModules, 1);
    for (auto record = m_released.begin(); record != m_released.end();) {
      const unsigned int released = record->m_dwReleaseTime;
      // A record waits while unstamped, while the clock has not passed its stamp, or within 300000
      // ms of it: released at 1000, it waits at 301000 and goes at 301001.
      const bool wait = released == 0 || now <= released || now - released <= RELEASE_GRACE_MS;
      if (!force && wait) {
        ++record;
        continue;
      }
      due.push_back(*record);
      record = m_released.erase(record);
    }
  }
  // Modules are closed and dropped after the list lock is let go.
  for (CModuleInterfaceData& record : due) {
    record.m_module->CloseModuleInterface();
    DropModule(record.m_module);
  }
}

void CModuleInterfaceManager::DropModule(CModuleInterfaceBase* module) {
  m_requestBus.RemoveModule(module);
  CSingleLock lock(&m_csContext, 1);
  for (int index = m_mapContext.GetCount() - 1; index >= 0; --index) {
    unsigned int id = 0;
    if (m_mapContext.GetAt(index, id)->Module() == module) m_mapContext.RemoveKey(id);
  }
}

// Only loaded modules are closed here; released ones are left to CheckDeleteModule.
void CModuleInterfaceManager::ClearModule() {
  std::vector<CModuleInterfaceData> modules;
  {
    CSingleLock lock(&m_csModules, 1);
    modules.swap(m_loaded);
  }
  for (CModuleInterfaceData& record : modules) {
    record.m_module->CloseModuleInterface();
    DropModule(record.m_module);
  }
}

std::vector<CTLRefPtr<CModuleInterfaceBase>> CModuleInterfaceManager::LoadedModules() {
  std::vector<CTLRefPtr<CModuleInterfaceBase>> modules;
  CSingleLock lock(&m_csModules, 1);
  modules.reserve(m_loaded.size());
  for (const CModuleInterfaceData& record : m_loaded) modules.push_back(record.m_module);
  return modules;
}

CTLRefPtr<CModuleInterfaceBase> CModuleInterfaceManager::AcquireModule(void* handle) {
  CSingleLock lock(&m_csModules, 1);
  // The released list is searched too, so a handle keeps working until its deferred delete.
  for (const std::vector<CModuleInterfaceData>* list : {&m_loaded, &m_released})
    for (const CModuleInterfaceData& record : *list)
      if (HandleOf(record) == handle) return record.m_module;
  return CTLRefPtr<CModuleInterfaceBase>();
}

void* CModuleInterfaceManager::FindModule(const char* name, const char* instance, unsigned int flags) {
  // Bit 0 of flags enables the inter-process lookup, and an inter-process name then wins over a
  // local module of the same name.
  if ((flags & 0x1) != 0 && !IsEmpty(name) && IsIPCModule(name)) return IPC_MODULE;
  char moduleName[32];
  char instanceName[32];
  CopyName(moduleName, name);
  CopyName(instanceName, instance);
  return FindLoaded(moduleName, instanceName);
}

void* CModuleInterfaceManager::FindModule(const char* domain, unsigned int flags) {
  CString name;
  CString instance;
  SpliteModuleDomain(domain, name, instance);
  return FindModule(name.c_str(), instance.c_str(), flags);
}

void CModuleInterfaceManager::ForeachModule(const char* name, ModuleVisitor visitor) {
  std::vector<CModuleInterfaceData> modules;
  {
    CSingleLock lock(&m_csModules, 1);
    // The visitor walks a copy, so it runs without the list lock and loads or releases during the
    // walk do not change what it sees.
    modules = m_loaded;
  }
  for (const CModuleInterfaceData& record : modules) {
    if (!IsEmpty(name) && !SameName(record.m_szModuleName, name)) continue;
    if (visitor(record.m_szModuleName, record.m_szInstanceName, HandleOf(record)) < 0) return;
  }
}

void CModuleInterfaceManager::LookupModule(InstanceVisitor visitor) {
  std::vector<CModuleInterfaceData> modules;
  {
    CSingleLock lock(&m_csModules, 1);
    modules = m_loaded;
  }
  for (int index = 0; index < static_cast<int>(modules.size()); ++index)
    if (visitor(index, modules[index]) < 0) return;
}

CString CModuleInterfaceManager::MergeModuleDomain(const char* name, const char* instance) {
  CString domain(name != nullptr ? name : "");
  if (!IsEmpty(instance)) {
    domain += ".";
    domain += instance;
  }
  return domain;
}

// "quote.main" splits into "quote" and "main", "a.b.c" into "a" and "b.c", and "quote" into
// "quote" with an empty instance.
void CModuleInterfaceManager::SpliteModuleDomain(const char* domain, CString& name, CString& instance) {
  char buffer[kDomainLength + 1];
  std::snprintf(buffer, sizeof(buffer), "%s", domain != nullptr ? domain : "");
  char* dot = std::strchr(buffer, '.');
  if (dot == nullptr) {
    name = buffer;
    instance.Empty();
    return;
  }
  *dot = 0;
  name = buffer;
  instance = dot + 1;
}

unsigned int CModuleInterfaceManager::RegisterResponse(void* handle, QLResponseCallback callback,
                                                       unsigned int eventKey) {
  // Inter-process registrations go to the process-wide registry g_regIPC, not to a module.
  if (handle == IPC_MODULE) return g_regIPC.RegistClient(callback, eventKey);
  CTLRefPtr<CModuleInterfaceBase> module = AcquireModule(handle);
  return module != nullptr ? module->RegisterResponse(callback, eventKey) : 0;
}

int CModuleInterfaceManager::UnRegisterResponse(void* handle, unsigned int registerId) {
  if (handle == IPC_MODULE) return g_regIPC.UnRegistClient(registerId);
  CTLRefPtr<CModuleInterfaceBase> module = AcquireModule(handle);
  return module != nullptr ? module->UnRegisterResponse(registerId) : -1;
}

int CModuleInterfaceManager::SendRequestToEngine(void* handle, CQLBaseRequest& request, unsigned int registerId) {
  CTLRefPtr<CModuleInterfaceBase> module;
  // For the inter-process handle the module stays empty, which later routes the request to
  // SendIPCRequest.
  if (handle != IPC_MODULE) {
    module = AcquireModule(handle);
    if (module == nullptr) return -1;
  }
  if (request.GetRequestType(CQLBaseRequest::REQUEST_CLASS_MASK) == CQLBaseRequest::REQUEST_MODULE_FUNCTION)
    return module != nullptr && module->CallModuleFunction(request) == 1 ? 0 : -1;
  const unsigned int options = request.GetRequestOptions(0xFFFFFFFFu);
  if ((options & CQLBaseRequest::OPTION_BUS_CLEAR) != 0) {
    m_requestBus.ClearRequestBus(options & CQLBaseRequest::OPTION_BUS_SELECTOR);
    return -1;
  }
  CTLRefPtr<CRequestContextData> context;
  // A context is kept only with a registration id and OPTION_CONTEXT; otherwise the context id is
  // 0 and replies are delivered without a context.
  if (registerId != 0 && (options & CQLBaseRequest::OPTION_CONTEXT) != 0)
    context = SetContextData(module, request, registerId);
  const unsigned int contextId = context != nullptr ? context->ContextID() : 0;
  // Joining the bus needs a context; without one the request is sent at once.
  if (context != nullptr && (options & CQLBaseRequest::OPTION_BUS_ADD) != 0) {
    m_requestBus.AddRequestBus(module, context);
    // A queued request returns its context id and goes out on a later flush, from the engine cycle
    // or SendRequestBus.
    if ((options & CQLBaseRequest::OPTION_BUS_SEND_NOW) == 0) return static_cast<int>(contextId);
    m_requestBus.SendRequestBus(options & CQLBaseRequest::OPTION_BUS_SELECTOR);
    return -1;
  }
  return _SendRequest(module, request, contextId) == 1 ? static_cast<int>(contextId) : -1;
}

int CModuleInterfaceManager::_SendRequest(CModuleInterfaceBase* module, CQLBaseRequest& request,
                                          unsigned int contextId) {
  if (module == nullptr) return SendIPCRequest(request, contextId);
  // Only data requests go to a module; OPTION_HTTP_WAIT without OPTION_HTTP is refused.
  if (request.GetRequestType(CQLBaseRequest::REQUEST_CLASS_MASK) != CQLBaseRequest::REQUEST_DATA) return -1;
  const unsigned int options = request.GetRequestOptions(0xFFFFFFFFu);
  if ((options & CQLBaseRequest::OPTION_HTTP) != 0) return module->SendHttpRequest(request, contextId);
  if ((options & CQLBaseRequest::OPTION_HTTP_WAIT) != 0) return -1;
  return module->SendModuleRequest(request, contextId);
}

int CModuleInterfaceManager::ClearRequestBus(unsigned int options) {
  m_requestBus.ClearRequestBus(options & CQLBaseRequest::OPTION_BUS_SELECTOR);
  return 0;
}

int CModuleInterfaceManager::SendRequestBus(unsigned int options) {
  m_requestBus.SendRequestBus(options & CQLBaseRequest::OPTION_BUS_SELECTOR);
  return 0;
}

CTLRefPtr<CRequestContextData> CModuleInterfaceManager::SetContextData(CModuleInterfaceBase* module,
                                                                       CQLBaseRequest& request,
                                                                       unsigned int registerId) {
  CSingleLock lock(&m_csContext, 1);
  unsigned int id = CRequestContextData::NextContextID();
  CTLRefPtr<CRequestContextData> live;
  while (id == 0 || m_mapContext.Lookup(id, live) != 0) id = CRequestContextData::NextContextID();
  CTLRefPtr<CRequestContextData> context(
      new CRequestContextData(module, id, registerId, pendrel::TL_GetTickTime(), request));
  m_mapContext.SetAt(id, context);
  return context;
}

CTLRefPtr<CRequestContextData> CModuleInterfaceManager::FindContextData(unsigned int contextId,
                                                                        unsigned int eventCode) {
  CTLRefPtr<CRequestContextData> context;
  if (contextId == 0) return context;
  CSingleLock lock(&m_csContext, 1);
  // Only a final reply removes the context; earlier parts of a reply keep it so later parts still
  // find it.
  if (m_mapContext.Lookup(contextId, context) != 0 && (eventCode & CH_COMM_EVENT::EVENT_FINAL_REPLY) != 0)
    m_mapContext.RemoveKey(contextId);
  return context;
}

int CModuleInterfaceManager::GetContextCount() {
  CSingleLock lock(&m_csContext, 1);
  return m_mapContext.GetCount();
}

void CModuleInterfaceManager::CheckContextData() {
  m_requestBus.CheckRequestBus();
  const unsigned int now = pendrel::TL_GetTickTime();
  std::vector<CTLRefPtr<CRequestContextData>> expired;
  {
    CSingleLock lock(&m_csContext, 1);
    for (int index = m_mapContext.GetCount() - 1; index >= 0; --index) {
      unsigned int id = 0;
      CTLRefPtr<CRequestContextData> context = m_mapContext.GetAt(index, id);
      if (!OutlivedItsLifetime(now, context->Created(), CONTEXT_LIFETIME_MS)) continue;
      // Inserting at the front undoes the backward walk, so the statistics go out in ascending map
      // index order.
      expired.insert(expired.begin(), context);
      m_mapContext.RemoveKey(id);
    }
  }
  for (const CTLRefPtr<CRequestContextData>& context : expired) {
    CSingleLock lock(&m_csContext, 1);  // the statistics are read under the context lock
    context->SendStatReponse();
  }
}

int CModuleInterfaceManager::OnReceive(CModuleInterfaceBase* module, CH_COMM_EVENT* event,
                                       CQLBaseResponse* response, int* result) {
  int delivered = 0;
  CTLRefPtr<CRequestContextData> context =
      event != nullptr ? FindContextData(event->m_dwContextID, event->m_dwEventCode) : CTLRefPtr<CRequestContextData>();
  if (context != nullptr) {
    {
      CSingleLock lock(&m_csContext, 1);
      // The response is dereferenced here and below, so the receive step requires a non-null
      // response.
      context->AddStatistics(*event, response->GetValueRef("stat_module"), pendrel::TL_GetTickTime());
    }
    const unsigned int options = context->Request()->GetRequestOptions(0xFFFFFFFFu);
    // Bus requests are answered through the bus, keyed by their context id.
    if ((options & CQLBaseRequest::OPTION_BUS_ADD) != 0)
      delivered = m_requestBus.HandleReceiveData(options, *response, context->ContextID());
    else
      delivered = _HandleReceiveData(module, *response, context);
  } else {
    delivered = _HandleReceiveData(module, *response, nullptr);
  }
  if (result != nullptr) *result = delivered;
  // OnReceive owns the response and frees it; returning 1 tells the caller it was taken over, and
  // the delivery's result goes out through result.
  delete response;
  return 1;
}

int CModuleInterfaceManager::_HandleReceiveData(CModuleInterfaceBase* module, CQLBaseResponse& response,
                                                CRequestContextData* context) {
  // Stamps the registration id, context id and request on the response so registrations can match
  // the reply to its request; without a context they are 0 and null.
  response.m_dwRegisterID = context != nullptr ? context->RegisterID() : 0;
  response.m_dwContextID = context != nullptr ? context->ContextID() : 0;
  response.SetRequest(context != nullptr ? context->Request() : nullptr);
  return module != nullptr ? module->HandleResponse(response) : 0;
}
