/*
 * Registers, under "JYStockAndBankSearchWindow", a builder that makes a fixed-size JYBaseWindow
 * titled for transfer queries, with an empty QVBaseTradeView as its content for the history window
 * to fill.
 */
#include "Trade/GUI_Layer/WindowController/StockAndBankSearch/JYStockAndBankSearchWindowLayout.h"

#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemeFrame.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/TradeLayoutRegistry.h"

namespace JYStockAndBankSearchWindowLayout {

namespace {

constexpr int ContentWidth = 640;
constexpr int ContentHeight = 360;

} // namespace

QWidget* build()
{
    auto* window = new JYBaseWindow;
    window->setTitle(QStringLiteral("转账查询"));
    // The title bar height is added so the content area keeps 640 by 360.
    window->setFixedSize(ContentWidth, ContentHeight + JYThemeFrame::TitleBarHeight);
    auto* content = new QVBaseTradeView;
    // The size the window's frame gives it, known before the window first shows.
    content->resize(ContentWidth, ContentHeight);
    window->setContentView(content);
    return window;
}

} // namespace JYStockAndBankSearchWindowLayout

namespace {

// Runs during this file's static initialization; the bool only gives the registration a place to
// run.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(QString(JYStockAndBankSearchWindowLayout::Name),
                                                         JYStockAndBankSearchWindowLayout::build);
    return true;
}();

} // namespace
