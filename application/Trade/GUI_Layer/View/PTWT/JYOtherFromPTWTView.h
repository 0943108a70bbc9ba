#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/View/QueryTemplate/RememberedQueryPages.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplateDelegate.h"

#include <QPointer>

class CustomInfo;
class JYMaiMaiView;
class JYPagesView;
class QAbstractButton;
class TradeLayoutRegistry;
class TradeQueryTemplate;
class WTButton;

// The ordinary-order page of the trade tab: the order view on the upper left, the holdings table
// beside it, and below them three query tables (orders, deals, fund details) under a row of
// buttons. Which lower table was shown last is remembered per account and shown again when the
// data reload for that account; the page opens on the orders table. A double-clicked holding
// becomes a sell order in the order view. The subviews are built from their layouts on the first
// appearance and follow the page's size. GUI thread only.
class JYOtherFromPTWTView : public QVBaseTradeView, public TradeQueryTemplateDelegate
{
    Q_OBJECT

public:
    static const QString LayoutName;

    // Null members take the shared ones.
    struct Collaborators
    {
        const UserManager* users = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
        const CustomInfo* customInfo = nullptr;
    };

    explicit JYOtherFromPTWTView(QWidget* parent = nullptr);
    JYOtherFromPTWTView(const Collaborators& collaborators, QWidget* parent = nullptr);
    ~JYOtherFromPTWTView() override;

    void didLoad() override;
    // Shows the lower table remembered for the active account; the first without one.
    void reloadClearTradeDataWithType(qint64 kind) override;
    void reloadThemes() override;
    // Shows the button's table and remembers it for the active account.
    void clickSelectToolMenuButton(QAbstractButton* sender);
    // The order view turns to selling and queries the code.
    void doubleClickTableViewRowWithStockCode(const QString& stockCode) override;

    QVBaseTradeView* leftBaseView() const { return m_leftBaseView; }
    QVBaseTradeView* upRightView() const { return m_upRightView; }
    QVBaseTradeView* downBaseView() const { return m_downBaseView; }
    QVBaseTradeView* downBaseToolMenuView() const { return m_downBaseToolMenuView; }
    JYPagesView* downPagesView() const { return m_downPagesView; }
    WTButton* jyPTWTButton() const { return m_jyPTWTButton; }
    WTButton* jyPTCJButton() const { return m_jyPTCJButton; }
    WTButton* jyPTZJMXButton() const { return m_jyPTZJMXButton; }
    JYMaiMaiView* jyMaiMaiView() const;
    TradeQueryTemplate* jyChiCangView() const;
    TradeQueryTemplate* jyPTWTSearchView() const;
    TradeQueryTemplate* jyPTCJSearchView() const;
    TradeQueryTemplate* jyPTZJMXSearchView() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void layoutControls();
    void loadMaiMaiView();
    void loadChiCangView();
    void loadSearchViews();
    TradeQueryTemplate* loadQuery(const QString& name) const;
    const CustomInfo& customInfo() const;
    void upThemes();

    const Collaborators m_with;
    const RememberedQueryPages m_pages;
    QVBaseTradeView* m_leftBaseView = nullptr;
    QVBaseTradeView* m_upRightView = nullptr;
    QVBaseTradeView* m_downBaseView = nullptr;
    QVBaseTradeView* m_downBaseToolMenuView = nullptr;
    JYPagesView* m_downPagesView = nullptr;
    WTButton* m_jyPTWTButton = nullptr;
    WTButton* m_jyPTCJButton = nullptr;
    WTButton* m_jyPTZJMXButton = nullptr;
    QPointer<JYMaiMaiView> m_jyMaiMaiView;
    QPointer<TradeQueryTemplate> m_jyChiCangView;
    QPointer<TradeQueryTemplate> m_jyPTWTSearchView;
    QPointer<TradeQueryTemplate> m_jyPTCJSearchView;
    QPointer<TradeQueryTemplate> m_jyPTZJMXSearchView;
};
