#pragma once
// The module engine: one process-wide object behind the module_interface functions. It keeps the
// registry of module factories, creates module instances on demand (one per module name and
// instance name), runs the engine thread (10 ms cycles: request-bus flush, module timers, and
// every 100th cycle the deferred delete of released modules and the expiry of request contexts),
// routes requests to modules and hands every response a module produces to its registrations,
// with the request context of the reply attached.
//
// Module handles are the modules' addresses; 100 stands for a module of another process. Every
// handle is checked against the loaded and released modules (an unknown one gives -1 and does
// nothing) and the module is held by a counted reference while a call or a cycle uses it. A
// released module is deleted more than 300000 ms after its release; its contexts and bus
// passengers go with it.
// Thread safety: any thread. The module lists are guarded by the list lock, the context map by
// the context lock (both re-entrant). A new module is made and started under the list lock (so
// two loads of one name make one instance); other calls into modules run with neither lock held,
// except the statistics responses of expired contexts, delivered on the engine thread under the
// context lock.

#include "clientinterface/CModuleInterfaceData.h"
#include "clientinterface/CRegisterModuleData.h"
#include "clientinterface/CRegisterReceive.h"
#include "clientinterface/CRequestBusArray.h"
#include "file/CTLObject.h"
#include "thread/CCriticalSection.h"
#include "util/CTLMapDWORDToRefPtr.h"
#include "util/mfcport/CString.h"

#include <vector>

class CQLBaseRequest;
class CQLBaseResponse;
class CRequestContextData;
struct CH_COMM_EVENT;

class CModuleInterfaceManager : public pendrel::CTLObject {
 public:
  // (module name, instance name, handle) -> negative to stop
  using ModuleVisitor = fastdelegate::FastDelegate3<const char*, const char*, void*, int>;
  // (index, instance record) -> negative to stop
  using InstanceVisitor = fastdelegate::FastDelegate2<int, const CModuleInterfaceData&, int>;

  static void* const IPC_MODULE;  // the handle of a module of another process
  static constexpr unsigned int RELEASE_GRACE_MS = 300000;
  static constexpr unsigned int CONTEXT_LIFETIME_MS = 60001;

  CModuleInterfaceManager();
  // Runs the close step when the engine was started and not closed.
  ~CModuleInterfaceManager() override;
  CModuleInterfaceManager(const CModuleInterfaceManager&) = delete;
  CModuleInterfaceManager& operator=(const CModuleInterfaceManager&) = delete;

  // The process-wide engine, made on first use; at process exit it is closed and the log
  // channels are written out.
  static CModuleInterfaceManager* Instance();

  // 0 started; -3 started before (also after a close); -4 folder null or empty; -5 the network
  // layer did not start (nothing started, a later call may retry); -2 no engine thread.
  int InitModuleInterface(const char* folder);
  // Stops the engine thread, closes every module, stops the network layer, then deletes the
  // modules. 0.
  int CloseModuleInterface();

  // 0; -11 name null or empty; -12 empty factory; -13 name taken (any letter case).
  int RegisterModuleInterface(const char* name, QLModuleFactory factory, unsigned int options);
  // 0 created; 1 already loaded; -21 unknown name; -22 instance missing for a multi-instance
  // module; -23 not created or not initialised. handle is set on 0 and 1.
  int LoadModuleInterface(const char* name, const char* instance, unsigned int options, void*& handle);
  // 0 released; -1 not loaded.
  int ReleaseModuleInterface(void* handle);
  void* FindModule(const char* domain, unsigned int flags);
  void* FindModule(const char* name, const char* instance, unsigned int flags);
  void ForeachModule(const char* name, ModuleVisitor visitor);
  void LookupModule(InstanceVisitor visitor);

  // The registration id; 0 for an unknown handle.
  unsigned int RegisterResponse(void* handle, QLResponseCallback callback, unsigned int eventKey);
  // 0 removed; -1 unknown id or handle.
  int UnRegisterResponse(void* handle, unsigned int registerId);

  // Module function: 0 when the module ran it, else -1. Data request: the context id (0 when
  // none was kept) when the module accepted it, else -1; -1 also for a bus clear or a bus sent
  // at once, and for an unknown handle.
  int SendRequestToEngine(void* handle, CQLBaseRequest& request, unsigned int registerId);
  int ClearRequestBus(unsigned int options);
  int SendRequestBus(unsigned int options);

  // The receive step every module gets: matches the reply to its context, delivers it and frees
  // it. Always 1.
  int OnReceive(CModuleInterfaceBase* module, CH_COMM_EVENT* event, CQLBaseResponse* response, int* result);
  int _HandleReceiveData(CModuleInterfaceBase* module, CQLBaseResponse& response, CRequestContextData* context);

  // One engine cycle; -1 when the engine is not running, else 0.
  int _MainThreadProc(int tick);
  void CheckDeleteModule(bool force);
  void CheckContextData();
  void ClearModule();

  pendrel::CTLRefPtr<CRequestContextData> FindContextData(unsigned int contextId, unsigned int eventCode);
  // The loaded or released module of the handle, held; empty for any other handle.
  pendrel::CTLRefPtr<CModuleInterfaceBase> AcquireModule(void* handle);
  int GetContextCount();

  static pendrel::CString MergeModuleDomain(const char* name, const char* instance);
  // Before the first '.': the module name; after it: the instance name. Domains of at most 127
  // characters; a longer one splits its first 127.
  static void SpliteModuleDomain(const char* domain, pendrel::CString& name, pendrel::CString& instance);

  // Test seam: with manual cycles the engine thread is not started and tests run the cycles
  // themselves (_MainThreadProc).
  void SetManualCycles(bool manual) { m_bManualCycles = manual; }

 private:
  static void* GlobalMainThreadProc(void* engine);
  static void CloseAtExit();

  std::vector<pendrel::CTLRefPtr<CModuleInterfaceBase>> LoadedModules();
  const CRegisterModuleData* FindRegistered(const char* name) const;
  void* FindLoaded(const char* name, const char* instance);
  int CreateModule(const CRegisterModuleData& record, const char* instance, unsigned int options, void*& handle);
  pendrel::CTLRefPtr<CRequestContextData> SetContextData(CModuleInterfaceBase* module, CQLBaseRequest& request,
                                                         unsigned int registerId);
  void DropModule(CModuleInterfaceBase* module);
  int _SendRequest(CModuleInterfaceBase* module, CQLBaseRequest& request, unsigned int contextId);

  // The inter-process binding (interprocess source).
  bool IsIPCModule(const char* name);
  void BindIPCTransport();
  int SendIPCRequest(CQLBaseRequest& request, unsigned int contextId);
  void BindIPCReceiveData(unsigned int senderKey, const char* data, unsigned int length);

  void* m_hThread = nullptr;
  volatile long m_bRunning = 1;
  bool m_bStarted = false;
  bool m_bClosed = false;
  bool m_bManualCycles = false;
  pendrel::CCriticalSection m_csContext;
  pendrel::CTLMapDWORDToRefPtr<CRequestContextData> m_mapContext;
  CRequestBusArray m_requestBus;
  pendrel::CCriticalSection m_csModules;
  std::vector<CModuleInterfaceData> m_loaded;
  std::vector<CModuleInterfaceData> m_released;
  pendrel::CString m_strBaseFolder;
  std::vector<CRegisterModuleData> m_registry;
};
