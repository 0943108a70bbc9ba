#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

#include <QPointer>
#include <QString>

class CustomInfo;
class JYPagesView;
class JYProgressIndicator;
class JYUserInfoItemView;
class JYUserInfoViewDelegate;
class JYUserMoNiBeginView;
class JYUserShiPanBeginView;
class JYWaitIndicator;
class NotificationCenter;
class QAbstractButton;
class TradeAndQuotaMutual;
class WTButton;
struct Notification;

// The account panel on the left of the trade page: a real-account tab and a simulated tab, each
// showing the account information view of its logged-in account or, without one, its start view;
// a refresh button that asks the active account for its funds, holdings and deals again, with the
// spinner in its place meanwhile. A tab switch makes that tab's account the active one, sets the
// bridge's real-or-simulated flag, tells the delegate (the trade page) and posts
// "wt_refresh_data". A broker-customised build offers the real tab only, titled "我的帐户".
//
// "update_useritem" comes on a trade-library thread and clearing may come on any: both only post
// their work to the GUI thread. Everything else runs on the GUI thread.
class JYUserInfoView : public QVBaseTradeView
{
    Q_OBJECT

public:
    static const QString LayoutName;
    static const QString MyAccountTitle;

    // Null members take the shared ones; the panel's inner views are made with the same.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        UserManager* users = nullptr;
        TradeAndQuotaMutual* bridge = nullptr;
        const CustomInfo* customInfo = nullptr;
        JYWaitIndicator* waitIndicator = nullptr;
    };

    explicit JYUserInfoView(QWidget* parent = nullptr);
    JYUserInfoView(const Collaborators& collaborators, QWidget* parent = nullptr);
    ~JYUserInfoView() override;

    // Builds both tabs, each on its start view, and shows the real tab.
    void didLoad() override;
    // Nothing at all while the trade page keeps the panel collapsed.
    void didAppear() override;
    // A logout shows the shown tab's start view; the application's close both start views and the
    // real tab. Later, on the GUI thread.
    void reloadClearTradeDataWithType(qint64 kind) override;
    void reloadThemes() override;

    // Without an active account nothing; on a lost session only the reconnect question.
    void clickRefreshButton();
    // The tab of the button's tag; null or the tab on show change nothing.
    void clickSelectToolMenuButton(QAbstractButton* sender);

    bool hiddenForFrame() const { return m_hiddenForFrame; }
    void setHiddenForFrame(bool hidden) { m_hiddenForFrame = hidden; }
    JYUserInfoViewDelegate* delegate() const { return m_delegate; }
    // Not owned; it outlives the panel or is unset first.
    void setDelegate(JYUserInfoViewDelegate* delegate) { m_delegate = delegate; }

    // Outlets; those the layout lacks are null.
    QVBaseTradeView* headToolView() const;
    JYPagesView* jyPagesView() const;
    WTButton* shipanBtn() const;
    WTButton* moniBtn() const;
    WTButton* refreshButton() const;
    JYProgressIndicator* jyProgressIndicator() const;
    // Null until didLoad.
    JYPagesView* aShiPanPagesView() const;
    JYPagesView* aMoniPagesView() const;
    JYUserInfoItemView* aShiPanUserInfoItemView() const;
    JYUserInfoItemView* aMoNiUserInfoItemView() const;
    JYUserShiPanBeginView* jyUserShiPanBeginView() const;
    JYUserMoNiBeginView* jyUserMoNiBeginView() const;

private:
    void findOutlets();
    void connectActions();
    void updateUserItem(const Notification& notification);
    void makeInnerViews();
    void buildPages();
    void showTab(quint64 tab);
    void offerRealTabOnly();
    void clearOnGuiThread(qint64 kind);
    void upThemes();
    // The pages view's height follows the rows and bars of the account view.
    void adjustPagesFrame();

    NotificationCenter& center() const;
    UserManager& users() const;
    TradeAndQuotaMutual& bridge() const;
    const CustomInfo& customInfo() const;
    JYWaitIndicator& waitIndicator() const;

    const Collaborators m_with;
    bool m_hiddenForFrame = false;
    JYUserInfoViewDelegate* m_delegate = nullptr;

    QPointer<QVBaseTradeView> m_headToolView;
    QPointer<JYPagesView> m_jyPagesView;
    QPointer<WTButton> m_shipanBtn;
    QPointer<WTButton> m_moniBtn;
    QPointer<WTButton> m_refreshButton;
    QPointer<JYProgressIndicator> m_jyProgressIndicator;
    QPointer<JYPagesView> m_aShiPanPagesView;
    QPointer<JYPagesView> m_aMoniPagesView;
    QPointer<JYUserInfoItemView> m_aShiPanUserInfoItemView;
    QPointer<JYUserInfoItemView> m_aMoNiUserInfoItemView;
    QPointer<JYUserShiPanBeginView> m_jyUserShiPanBeginView;
    QPointer<JYUserMoNiBeginView> m_jyUserMoNiBeginView;
};
