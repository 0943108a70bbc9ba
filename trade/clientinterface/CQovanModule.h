#pragma once
// The client module of the system's own protocol family: a Qovan handle, and sessions whose
// links are framed TCP net handles.

#include "clientinterface/CClientModule.h"

class CQovanModule : public CClientModule {
 public:
  CClientHandle* CreateClientHandle() override;
  CClientSession* _CreateNewSession() override;
};
