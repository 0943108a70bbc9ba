#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"

#include <QPointer>

// The window of the active account's bank-securities transfer history: one query table over the
// content view. Each showing makes the table restore the account's remembered range and query
// again. The opener creates the window once and shows it again on every later use. GUI thread
// only; the table takes its replies itself.
class JYStockAndBankSearchWindow : public QVBaseTradeWindow
{
    Q_OBJECT

public:
    // The table's; null members take the shared ones.
    using Collaborators = TradeQueryTemplate::Collaborators;

    JYStockAndBankSearchWindow();
    explicit JYStockAndBankSearchWindow(const Collaborators& collaborators);
    ~JYStockAndBankSearchWindow() override;

    void windowDidLoad() override;
    void jyWindowShouldReloadThemes() override;
    void upThemes();

    // Null until the window is built.
    TradeQueryTemplate* jyStockAndBankSearchView() const { return m_jyStockAndBankSearchView; }

protected:
    QWidget* loadWindow() override;

private:
    const Collaborators m_with;
    QPointer<TradeQueryTemplate> m_jyStockAndBankSearchView;
};
