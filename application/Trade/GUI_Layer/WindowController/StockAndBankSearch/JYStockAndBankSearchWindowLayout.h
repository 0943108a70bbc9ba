#pragma once

#include <QLatin1StringView>

class QWidget;

// The layout "JYStockAndBankSearchWindow": a JYBaseWindow with an empty content view, which the
// transfer history fills.
namespace JYStockAndBankSearchWindowLayout {

inline constexpr QLatin1StringView Name{"JYStockAndBankSearchWindow"};

// A new window tree, owned by the caller.
QWidget* build();

} // namespace JYStockAndBankSearchWindowLayout
