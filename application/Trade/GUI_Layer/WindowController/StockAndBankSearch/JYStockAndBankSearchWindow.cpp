/*
 * Builds the transfer history window from its registered layout and, once the window exists, lays
 * one query table named "JYStockAndBankSearchView" over the whole content view; theme reloads go
 * through the base class first, then upThemes.
 */
#include "Trade/GUI_Layer/WindowController/StockAndBankSearch/JYStockAndBankSearchWindow.h"

#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryLayout.h"
#include "Trade/GUI_Layer/WindowController/StockAndBankSearch/JYStockAndBankSearchWindowLayout.h"

namespace {

const QString HistoryName = QStringLiteral("JYStockAndBankSearchView");

} // namespace

// Empty collaborators leave every member null, so the shared ones are used.
JYStockAndBankSearchWindow::JYStockAndBankSearchWindow()
    : JYStockAndBankSearchWindow(Collaborators{})
{
}

JYStockAndBankSearchWindow::JYStockAndBankSearchWindow(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.center)
    , m_with(collaborators)
{
}

JYStockAndBankSearchWindow::~JYStockAndBankSearchWindow() = default;

QWidget* JYStockAndBankSearchWindow::loadWindow()
{
    return loadLayoutWindow(QString(JYStockAndBankSearchWindowLayout::Name), m_with.layouts);
}

// The table fills the content view.
void JYStockAndBankSearchWindow::windowDidLoad()
{
    QVBaseTradeWindow::windowDidLoad();
    upThemes();
    QVBaseTradeView* content = jyContentView();
    const TradeQueryLayout* layout = TradeQueryLayout::named(HistoryName);
    // Without a content view or a registered table layout, the window stays empty and
    // jyStockAndBankSearchView() keeps returning null.
    if (!content || !layout)
        return;
    auto* history = new TradeQueryTemplate(*layout, content, m_with);
    history->setViewName(HistoryName);
    // Sized once from the content view's rect, which the layout sets before the window first
    // shows.
    history->setGeometry(content->rect());
    m_jyStockAndBankSearchView = history;
}

void JYStockAndBankSearchWindow::jyWindowShouldReloadThemes()
{
    QVBaseTradeWindow::jyWindowShouldReloadThemes();
    upThemes();
}

void JYStockAndBankSearchWindow::upThemes()
{
    upWindowThemes();
}
