#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/View/QueryTemplate/RememberedQueryPages.h"

#include <QPointer>

class JYPagesView;
class JYXinguBatchBuyView;
class QAbstractButton;
class QTextEdit;
class TradeLayoutRegistry;
class TradeQueryTemplate;
class WTButton;

// The new-share page of the trade tab: the batch subscription view and the subscription rules
// above, and below them three query tables (subscription orders, allotment numbers, winning
// results) under a row of buttons. Which table was shown last is remembered per account and
// shown again when the data reload for that account. The subviews are built from their layouts
// on the first appearance. GUI thread only.
class JYXinGuShenGou : public QVBaseTradeView
{
    Q_OBJECT

public:
    static const QString LayoutName;
    static const QString RuleText;

    // Null members take the shared ones.
    struct Collaborators
    {
        const UserManager* users = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
    };

    explicit JYXinGuShenGou(QWidget* parent = nullptr);
    JYXinGuShenGou(const Collaborators& collaborators, QWidget* parent = nullptr);
    ~JYXinGuShenGou() override;

    void didLoad() override;
    // Shows the table remembered for the active account; the first without one.
    void reloadClearTradeDataWithType(qint64 kind) override;
    void reloadThemes() override;
    // Shows the button's table and remembers it for the active account.
    void clickSelectToolMenuButton(QAbstractButton* sender);

    QVBaseTradeView* upBaseView() const { return m_upBaseView; }
    QVBaseTradeView* upLeftView() const { return m_upLeftView; }
    QVBaseTradeView* upRightView() const { return m_upRightView; }
    QVBaseTradeView* upRightContentView() const { return m_upRightContentView; }
    QVBaseTradeView* downBaseToolMenuView() const { return m_downBaseToolMenuView; }
    JYPagesView* downPagesView() const { return m_downPagesView; }
    WTButton* jySGWTButton() const { return m_jySGWTButton; }
    WTButton* jyPHCXButton() const { return m_jyPHCXButton; }
    WTButton* jyZQCXButton() const { return m_jyZQCXButton; }
    QTextEdit* xinguRuleTextView() const { return m_xinguRuleTextView; }
    JYXinguBatchBuyView* jyXinguBatchBuyView() const;
    TradeQueryTemplate* jySGWTQuery() const;
    TradeQueryTemplate* jyPHCXQuery() const;
    TradeQueryTemplate* jyZQCXQuery() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void layoutControls();
    TradeQueryTemplate* loadQuery(const QString& name);
    void upThemes();

    const Collaborators m_with;
    const RememberedQueryPages m_pages;
    QVBaseTradeView* m_upBaseView = nullptr;
    QVBaseTradeView* m_upLeftView = nullptr;
    QVBaseTradeView* m_upRightView = nullptr;
    QVBaseTradeView* m_upRightContentView = nullptr;
    QVBaseTradeView* m_downBaseToolMenuView = nullptr;
    JYPagesView* m_downPagesView = nullptr;
    WTButton* m_jySGWTButton = nullptr;
    WTButton* m_jyPHCXButton = nullptr;
    WTButton* m_jyZQCXButton = nullptr;
    QTextEdit* m_xinguRuleTextView = nullptr;
    QPointer<JYXinguBatchBuyView> m_jyXinguBatchBuyView;
    QPointer<TradeQueryTemplate> m_jySGWTQuery;
    QPointer<TradeQueryTemplate> m_jyPHCXQuery;
    QPointer<TradeQueryTemplate> m_jyZQCXQuery;
};
