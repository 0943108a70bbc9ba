#pragma once
// Stand-in until the module base lands: only what the module engine touches.
//
// The base of every module the engine creates: its response registry, the receive callback the
// engine installs (its receive step), and the virtual slots the engine calls. Modules are
// reference-counted so the engine keeps one alive while a cycle or a dispatch uses it.
// Thread safety: the registry locks itself; the other members belong to the engine's calls.

#include "clientinterface/CRegisterReceive.h"
#include "file/CTLObject.h"
#include "util/EnableRefPtr.h"
#include "util/FastDelegate.h"
#include "util/mfcport/CString.h"

class CQLBaseRequest;
class CQLBaseResponse;
struct CH_COMM_EVENT;
class CModuleInterfaceBase;

// (module, event, response taken over by the callee, out result) -> 1 when it took the response
using QLModuleReceive =
    fastdelegate::FastDelegate4<CModuleInterfaceBase*, CH_COMM_EVENT*, CQLBaseResponse*, int*, int>;

class CModuleInterfaceBase : public pendrel::CTLObject, public pendrel::EnableRefPtr<CModuleInterfaceBase*> {
 public:
  CModuleInterfaceBase();
  ~CModuleInterfaceBase() override;
  CModuleInterfaceBase(const CModuleInterfaceBase&) = delete;
  CModuleInterfaceBase& operator=(const CModuleInterfaceBase&) = delete;

  // 0; -1 started before; -2 base folder null or empty. Keeps the domain.
  int InitModuleInterface(const char* baseFolder, const char* domain, unsigned int options);
  pendrel::CString GetModuleDomain() const { return m_strDomain; }

  unsigned int RegisterResponse(QLResponseCallback callback, unsigned int eventKey) {
    return m_regReceive.RegistClient(callback, eventKey);
  }
  int UnRegisterResponse(unsigned int registerId) { return m_regReceive.UnRegistClient(registerId); }
  int HandleResponse(CQLBaseResponse& response) { return m_regReceive.OnReceiveData(response); }

  // Hands a response built by the module to the receive callback (which takes it over) or, with
  // none installed, to the module's registry and frees it; returns the delivery's result.
  int _HandleReceive(CH_COMM_EVENT* event, CQLBaseResponse* response);

  virtual int OnTimer(int tick) { return tick; }
  virtual void CloseModuleInterface();
  virtual int CallModuleFunction(CQLBaseRequest& request);
  virtual int SendModuleRequest(CQLBaseRequest& request, unsigned int contextId);
  virtual int SendHttpRequest(CQLBaseRequest& request, unsigned int contextId);

  QLModuleReceive m_fnReceive;

 protected:
  CRegisterReceive m_regReceive;
  unsigned int m_dwCurrentCommID = 0;
  pendrel::CString m_strDomain;
  bool m_bStarted = false;
};
