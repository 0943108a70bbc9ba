#pragma once

#include <QLatin1StringView>

class QWidget;

// The layout "JYStockAndBankTransWindow": a JYBaseWindow whose content view holds, on the left,
// the input panel (direction switch, bank and currency combo boxes, amount, fund and bank
// password, OK), each named as its outlet; the transfer list goes to its right.
namespace JYStockAndBankTransWindowLayout {

inline constexpr QLatin1StringView Name{"JYStockAndBankTransWindow"};

inline constexpr QLatin1StringView LeftBaseView{"leftBaseView"};
inline constexpr QLatin1StringView DirectionLabel{"directionLabel"};
inline constexpr QLatin1StringView BankLabel{"bankLabel"};
inline constexpr QLatin1StringView CodeLabel{"codeLabel"};
inline constexpr QLatin1StringView MoneyLabel{"moneyLabel"};
inline constexpr QLatin1StringView ZjPasswordLabel{"zjPasswordLabel"};
inline constexpr QLatin1StringView BankPasswordLabel{"bankPasswordLabel"};
inline constexpr QLatin1StringView BankOrQsChangeBtn{"bankOrQsChangeBtn"};
inline constexpr QLatin1StringView AllBankComboBox{"allBankComboBox"};
inline constexpr QLatin1StringView AllCurrencyComboBox{"allCurrencyComboBox"};
inline constexpr QLatin1StringView TransferMoney{"transferMoney"};
inline constexpr QLatin1StringView Password{"password"};
inline constexpr QLatin1StringView BankPassword{"bankPassword"};
inline constexpr QLatin1StringView OkButton{"okButton"};

// A new window tree, owned by the caller.
QWidget* build();

} // namespace JYStockAndBankTransWindowLayout
