#pragma once
// The request context the engine keeps for a data request sent with a registration id and the
// context option, so that replies find the requester: the module, the context id, the
// registration id, the creation time (engine clock), an owned clone of the request and one
// statistics node per session that replied.
//
// Context ids come from one process-wide counter that starts at 1 and is incremented before use
// (the first id is 2); the engine skips 0 and ids still live when the counter wraps.
// Thread safety: shared through CTLRefPtr on any threads; the statistics are changed and read
// under the engine's context lock.

#include <memory>
#include <vector>

#include "file/CTLObject.h"
#include "util/CTLRefPtr.h"
#include "util/EnableRefPtr.h"
#include "util/mfcport/CString.h"

class CModuleInterfaceBase;
class CQLBaseRequest;
struct CH_COMM_EVENT;

struct CResponseStat {
  unsigned int m_dwSessionID = 0;
  unsigned int m_dwElapsed = 0;  // ms from the context's creation to the session's latest reply
  unsigned int m_dwSum1 = 0;
  unsigned int m_dwSum2 = 0;
  pendrel::CString m_strModule;  // "stat_module" of the latest reply
};

class CRequestContextData : public pendrel::CTLObject, public pendrel::EnableRefPtr<CRequestContextData*> {
 public:
  static constexpr unsigned int STAT_EVENT_KEY = 0x4001B;

  // module may be null (a module of another process); the request is cloned.
  CRequestContextData(CModuleInterfaceBase* module, unsigned int contextId, unsigned int registerId,
                      unsigned int created, const CQLBaseRequest& request);
  ~CRequestContextData() override;
  CRequestContextData(const CRequestContextData&) = delete;
  CRequestContextData& operator=(const CRequestContextData&) = delete;

  // The next value of the process-wide counter (0 may come back after a wrap).
  static unsigned int NextContextID();

  // Finds or appends the node of the event's session and records a reply at time now.
  void AddStatistics(const CH_COMM_EVENT& event, const char* statModule, unsigned int now);

  // One response of key 0x4001B per statistics node ("stat_normal", "stat_module", and a trace
  // line of both), or one without these keys when there are none, to the module's registry.
  void SendStatReponse();

  CModuleInterfaceBase* Module() const { return m_module; }
  unsigned int ContextID() const { return m_dwContextID; }
  unsigned int RegisterID() const { return m_dwRegisterID; }
  unsigned int Created() const { return m_dwCreated; }
  CQLBaseRequest* Request() const { return m_request.get(); }
  const std::vector<CResponseStat>& Statistics() const { return m_stats; }

  static long volatile m_dwRequestContextID;

 private:
  pendrel::CTLRefPtr<CModuleInterfaceBase> m_module;
  unsigned int m_dwContextID;
  unsigned int m_dwRegisterID;
  unsigned int m_dwCreated;
  std::unique_ptr<CQLBaseRequest> m_request;
  std::vector<CResponseStat> m_stats;
};
