/*
 * Gives the Qovan module a trade handle as its client handle.
 */
#include "trade_client/CTradeModule.h"

#include "trade_client/CTradeHandle.h"

CClientHandle* CTradeModule::CreateClientHandle() { return new CTradeHandle; }
