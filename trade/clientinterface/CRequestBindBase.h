#pragma once
// The application's handle on one registration with a module: it registers its own handler for
// an event key, hands every response to the response callback, and sends requests under its
// registration id so that their replies come back to it.
// Thread safety: registration and sending from one thread at a time; the callback runs on the
// thread that delivers (engine or network threads).

#include "clientinterface/CRegisterReceive.h"
#include "file/CTLObject.h"

class CQLBaseRequest;

class CRequestBindBase : public pendrel::CTLObject {
 public:
  CRequestBindBase();
  ~CRequestBindBase() override;
  CRequestBindBase(const CRequestBindBase&) = delete;
  CRequestBindBase& operator=(const CRequestBindBase&) = delete;

  // Unregisters a registration held before, registers with the module; the new id (0 when the
  // module is unknown).
  unsigned int Register(void* module, unsigned int eventKey);
  // Registers with the module the domain finds: 0, or -1 when a non-empty domain finds none (the
  // previous registration stays). An empty domain leaves the binding without a module.
  int InitRequestBind(const char* domain, unsigned int findFlags, unsigned int eventKey);
  void UnRegister();
  // The context id, 0, or -1 (module_interface::SendRequestToEngine).
  int SendRequest(CQLBaseRequest& request);

  void* GetModule() const { return m_hModule; }
  unsigned int GetRegisterID() const { return m_dwRegisterID; }
  unsigned int GetEventKey() const { return m_dwEventKey; }

  QLResponseCallback m_fnResponse;

 private:
  int _handle_response(CQLBaseResponse& response);
  void Bind(void* module, unsigned int eventKey);

  void* m_hModule = nullptr;
  unsigned int m_dwRegisterID = 0;
  unsigned int m_dwEventKey = 0;
};
