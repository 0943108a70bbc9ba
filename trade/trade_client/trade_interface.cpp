/*
 * Registers the trade module's factory with the module engine and returns its name, or null on
 * refusal.
 */
#include "trade_client/trade_interface.h"

#include "clientinterface/module_interface.h"
#include "trade_client/CTradeModuleInterface.h"

namespace trade_interface {

const char* RegisterTradeModule() {
  // Any negative engine result counts as refusal; zero or above returns the module name.
  return module_interface::RegisterModuleInterface(CI_TRADE_MODULE_NAME, QLModuleFactory(&_create_quota_module), 0) < 0
             ? nullptr
             : CI_TRADE_MODULE_NAME;
}

}  // namespace trade_interface
