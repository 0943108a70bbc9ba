#pragma once
// One request parked on a request bus: the module it goes to, the request context of the request
// that is sent, and the contexts of the requests merged into it, in order of arrival. Holding
// the contexts keeps them alive after the engine dropped them from its map.

#include <vector>

#include "clientinterface/CRequestContextData.h"
#include "util/CTLRefPtr.h"

class CModuleInterfaceBase;

struct CBusPassenger {
  CModuleInterfaceBase* m_module;
  pendrel::CTLRefPtr<CRequestContextData> m_context;
  std::vector<pendrel::CTLRefPtr<CRequestContextData>> m_merged;
};
