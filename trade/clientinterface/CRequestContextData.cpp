#include "clientinterface/CRequestContextData.h"

#include <cstdio>

#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CModuleInterfaceBase.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "debug/TLDebug.h"
#include "thread/TLInterlocked.h"

long volatile CRequestContextData::m_dwRequestContextID = 1;

CRequestContextData::CRequestContextData(CModuleInterfaceBase* module, unsigned int contextId,
                                         unsigned int registerId, unsigned int created,
                                         const CQLBaseRequest& request)
    : m_module(module),
      m_dwContextID(contextId),
      m_dwRegisterID(registerId),
      m_dwCreated(created),
      m_request(request.CloneObject()) {}

CRequestContextData::~CRequestContextData() = default;

unsigned int CRequestContextData::NextContextID() {
  return static_cast<unsigned int>(pendrel::TL_InterlockedIncrement(&m_dwRequestContextID));
}

void CRequestContextData::AddStatistics(const CH_COMM_EVENT& event, const char* statModule, unsigned int now) {
  CResponseStat* node = nullptr;
  for (CResponseStat& stat : m_stats)
    if (stat.m_dwSessionID == event.m_dwSessionID) node = &stat;
  if (node == nullptr) {
    m_stats.emplace_back();
    node = &m_stats.back();
    node->m_dwSessionID = event.m_dwSessionID;
  }
  node->m_dwElapsed = now - m_dwCreated;
  if (event.IsDataEvent()) {
    node->m_dwSum1 += static_cast<unsigned int>(event.DataLength());
    node->m_dwSum2 += static_cast<unsigned int>(event.ReceiveParam());
  }
  node->m_strModule = statModule != nullptr ? statModule : "";
}

void CRequestContextData::SendStatReponse() {
  if (m_module == nullptr) return;
  CQLBaseResponse response(0, STAT_EVENT_KEY, m_request.get());
  response.m_dwContextID = m_dwContextID;
  if (m_stats.empty()) {
    m_module->HandleResponse(response);
    return;
  }
  for (const CResponseStat& stat : m_stats) {
    char normal[64];
    std::snprintf(normal, sizeof(normal), "%d,%d,%d,%d", static_cast<int>(stat.m_dwSessionID),
                  static_cast<int>(stat.m_dwElapsed), static_cast<int>(stat.m_dwSum1),
                  static_cast<int>(stat.m_dwSum2));
    response.SetValue("stat_normal", normal);
    response.SetValue("stat_module", stat.m_strModule);
    pendrel::TLTrace("%s %s\r\n", normal, stat.m_strModule.c_str());
    m_module->HandleResponse(response);
  }
}
