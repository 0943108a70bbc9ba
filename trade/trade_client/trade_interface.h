#pragma once
// Registration of the trade module with the process-wide module engine.

inline constexpr const char* CI_TRADE_MODULE_NAME = "trade";

namespace trade_interface {

// Registers the "trade" factory (instances need a name); "trade", or null when the engine
// refuses (the name already taken among others).
const char* RegisterTradeModule();

}  // namespace trade_interface
