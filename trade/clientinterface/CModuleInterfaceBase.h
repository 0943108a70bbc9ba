#pragma once
// The base of every module the engine creates. A module owns one client handle (CQovanHandle)
// and one client module (CClientModule), which keep its configuration, server lists and
// sessions; the base turns requests into calls on them, turns their events and data into
// responses for the engine's receive step (or, without one, its own registry), and carries the
// module functions: named commands ("func_name") run at once on the caller's thread with their
// results written into the request. A connect resolves host names synchronously, so callers keep
// module functions off their interface thread.
//
// A derived module creates its client handle and client module in _CreateClientModule and
// deletes them in _DeleteClientModule. Modules are reference-counted so the engine keeps one
// alive while a cycle or a dispatch uses it.
// Thread safety: the base holds no lock of its own and relies on the client objects' locks;
// events and data arrive on network threads and the engine thread, module functions and requests
// on the caller's thread.

#include "clientinterface/CRegisterReceive.h"
#include "file/CTLObject.h"
#include "util/EnableRefPtr.h"
#include "util/FastDelegate.h"
#include "util/mfcport/CString.h"

namespace pendrel {
class CTLSmartBuffer;
}
class CQLBaseRequest;
class CQLBaseResponse;
class CQovanHandle;
class CClientModule;
struct CH_COMM_EVENT;
struct CAddressInfo;
class CModuleInterfaceBase;

// (module, event, response taken over by the callee, out result) -> 1 when it took the response
using QLModuleReceive =
    fastdelegate::FastDelegate4<CModuleInterfaceBase*, CH_COMM_EVENT*, CQLBaseResponse*, int*, int>;
// (level word, file name) -> a negative answer ends the walk
using QLConfigModified = fastdelegate::FastDelegate2<unsigned int, const char*, int>;
// (server name, address, option word) -> int
using QLServerVisitor = fastdelegate::FastDelegate3<const char*, const CAddressInfo&, unsigned int, int>;

class CModuleInterfaceBase : public pendrel::EnableRefPtr<CModuleInterfaceBase*>, public pendrel::CTLObject {
 public:
  static constexpr unsigned int LEVEL_MODULE_CONFIG = 0x5000457;
  static constexpr unsigned int ERROR_CONNECT = 2;
  static constexpr unsigned int ERROR_DISCONNECT = 3;
  static constexpr unsigned int ERROR_SEND = 4;
  static constexpr unsigned int ERROR_HTTP = 5;

  CModuleInterfaceBase();
  // Closes the client handle and client module (a derived module deletes them).
  ~CModuleInterfaceBase() override;
  CModuleInterfaceBase(const CModuleInterfaceBase&) = delete;
  CModuleInterfaceBase& operator=(const CModuleInterfaceBase&) = delete;

  // 0; -1 started before; -2 base folder null or empty; -3 no client objects; -4 the client
  // module's initialisation failed.
  int InitModuleInterface(const char* baseFolder, const char* domain, unsigned int options);
  void InitModuleMember();
  int RunModuleInterface();
  pendrel::CString GetModuleDomain() const;
  void CloseModule();
  void SetRequsetErrorCode(unsigned int code, CQLBaseRequest& request);

  unsigned int RegisterResponse(QLResponseCallback callback, unsigned int eventKey) {
    return m_regReceive.RegistClient(callback, eventKey);
  }
  int UnRegisterResponse(unsigned int registerId) { return m_regReceive.UnRegistClient(registerId); }
  int HandleResponse(CQLBaseResponse& response) { return m_regReceive.OnReceiveData(response); }

  pendrel::CString LoadString(unsigned int id);
  pendrel::CString LoadString(const char* key);
  pendrel::CString LoadErrorString(unsigned int id);
  pendrel::CString LoadErrorString(const char* key);
  unsigned int GetConfigValue(const char* section, const char* key, unsigned int defaultValue);
  pendrel::CString GetConfigValue(const char* section, const char* key, const char* defaultValue);
  int SetConfigValue(const char* section, const char* key, unsigned int value, unsigned int flags);
  int SetConfigValue(const char* section, const char* key, const char* value, unsigned int flags);
  int ForeachServerList(const char* serverType, QLServerVisitor visitor);
  int WriteConfigToFile(unsigned int level);
  void CheckConfigModified(QLConfigModified visitor);

  // The event and data paths (installed as the client handle's callbacks).
  int HandleSessionEvent(CH_COMM_EVENT* event, unsigned int word, void* pointer);
  int HandleReceiveData(CH_COMM_EVENT* event, const char* data, int length);
  // Hands a response built by the module to the receive callback (which takes it over) or, with
  // none installed, to the module's registry and frees it; returns the delivery's result.
  int _HandleReceive(CH_COMM_EVENT* event, CQLBaseResponse* response);

  virtual int OnTimer(int tick);
  virtual void CloseModuleInterface();
  virtual int ReadConfigBuffer(unsigned int, const char*, pendrel::CTLSmartBuffer&) { return -1; }
  virtual int WriteConfigBuffer(unsigned int, const char*, const char*, int) { return -1; }
  virtual int ReadConfigFileName(unsigned int, const char*, pendrel::CString&) { return -1; }
  virtual int OnEnvVariableChanged() { return -1; }
  virtual int GetConfigFileModifyTime(unsigned int, const char*) { return -1; }
  virtual int SendHttpRequest(CQLBaseRequest& request, unsigned int contextId);
  virtual int CallModuleFunction(CQLBaseRequest& request);
  virtual int SendModuleRequest(CQLBaseRequest& request, unsigned int contextId);
  virtual CQLBaseResponse* PacketHttpResponse(CH_COMM_EVENT* event, const char* data, int length);
  virtual CQLBaseResponse* PacketModuleResponse(CH_COMM_EVENT* event, const char* data, int length);
  virtual int PacketEventResponse(unsigned int eventCode, unsigned int word, void* pointer, CQLBaseResponse& response);
  virtual int _CreateClientModule(unsigned int options, unsigned int& flags, unsigned int& value) = 0;
  virtual void _DeleteClientModule() = 0;

  CQovanHandle* GetClientHandle() const { return m_pClientHandle; }
  CClientModule* GetClientModule() const { return m_pClientModule; }
  unsigned int GetCurrentCommID() const { return m_dwCurrentCommID; }

  QLModuleReceive m_fnReceive;

 protected:
  CQLBaseResponse* PacketNormalResponse(CH_COMM_EVENT* event, const char* data, int length, unsigned int eventKey);
  void SetRetCode(CQLBaseResponse& response, unsigned int code);

  CRegisterReceive m_regReceive;
  unsigned int m_dwCurrentCommID = 0;
  CQovanHandle* m_pClientHandle = nullptr;
  CClientModule* m_pClientModule = nullptr;

 private:
  friend class CModuleFunctionsAccess;
};
