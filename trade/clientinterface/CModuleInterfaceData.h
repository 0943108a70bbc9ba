#pragma once
// One module instance of the engine: module and instance names (up to 31 characters each), the
// engine-clock time of its release (0 while loaded) and a counted reference to the module.

#include "clientinterface/CModuleInterfaceBase.h"
#include "util/CTLRefPtr.h"


struct CModuleInterfaceData {
  char m_szModuleName[32] = {};
  char m_szInstanceName[32] = {};
  unsigned int m_dwReleaseTime = 0;
  pendrel::CTLRefPtr<CModuleInterfaceBase> m_module;
};
