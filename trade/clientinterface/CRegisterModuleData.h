#pragma once
// One module factory of the engine's registry: the module name (cut to 31 characters, compared
// without regard to case), the factory and the options (bit 0: single-instance module).

#include "util/FastDelegate.h"

class CModuleInterfaceBase;

using QLModuleFactory = fastdelegate::FastDelegate0<CModuleInterfaceBase*>;

struct CRegisterModuleData {
  static constexpr unsigned int OPTION_SINGLE_INSTANCE = 0x1;

  char m_szModuleName[32];
  QLModuleFactory m_fnFactory;
  unsigned int m_dwOptions;

  bool IsSingleInstance() const { return (m_dwOptions & OPTION_SINGLE_INSTANCE) != 0; }
};
