#pragma once

class CodeSelectView;
class JYTextField;
class QLabel;
class QVBaseTradeView;
class WTButton;

// The layout "JYMaiMaiView": the order form on the left (side switch, code and name, price with
// its steppers, lock and limit prices, the can-buy tip, amount with its steppers and lock, the
// total, reset and order buttons), the five-level panel's place in the middle and the chart
// area (index title over the intraday chart) filling the rest. Built into the view itself, so
// that every area is a direct trade-view child of it and hears the page's hooks.
namespace JYMaiMaiViewLayout {

inline constexpr int FormWidth = 250;
inline constexpr int WuDangWidth = 232;
inline constexpr int ChartMinimumWidth = 300;
inline constexpr int Height = 310;

struct Outlets
{
    QLabel* maiMaiChangeLabel = nullptr;
    QLabel* codeLabel = nullptr;
    QLabel* priceLabel = nullptr;
    QLabel* downLimitPriceLabel = nullptr;
    QLabel* upLimitPriceLabel = nullptr;
    QLabel* consultMoneyLabel = nullptr;
    QLabel* numberLabel = nullptr;
    QVBaseTradeView* fenshiBaseView = nullptr;
    QVBaseTradeView* fenshiIndexTitleView = nullptr;
    QVBaseTradeView* fenshiGraphBaseView = nullptr;
    QVBaseTradeView* wuDangBaseViewForWuDangView = nullptr;
    WTButton* maiMaiChangeBtn = nullptr;
    WTButton* clearButton = nullptr;
    WTButton* okMaiMaiButton = nullptr;
    WTButton* jiaGeAddButton = nullptr;
    WTButton* jiaGeSubButton = nullptr;
    WTButton* jiaGeLockButton = nullptr;
    WTButton* shuliangAddButton = nullptr;
    WTButton* shuliangSubButton = nullptr;
    WTButton* shuliangLockButton = nullptr;
    // The white rounded ground under the code field.
    CodeSelectView* codeSelectView = nullptr;
    JYTextField* stockCodeTextField = nullptr;
    JYTextField* stockNameLabel = nullptr;
    JYTextField* shuliangTextField = nullptr;
    JYTextField* jiaGeTextField = nullptr;
    WTButton* downLimitPrice = nullptr;
    WTButton* upLimitPrice = nullptr;
    JYTextField* allMoneyLabel = nullptr;
    WTButton* tfTipCanBuySell = nullptr;
};

// Fills the view with the layout's widgets, every one named after its outlet.
Outlets build(QVBaseTradeView* view);

} // namespace JYMaiMaiViewLayout
