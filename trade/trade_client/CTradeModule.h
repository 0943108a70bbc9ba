#pragma once
// The client module of the trade module: Qovan sessions driven by a trade handle.

#include "clientinterface/CQovanModule.h"

class CTradeModule : public CQovanModule {
 public:
  CClientHandle* CreateClientHandle() override;
};
