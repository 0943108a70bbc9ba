#pragma once

#include "Trade/GUI_Layer/Base/JYBaseViewController.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoViewDelegate.h"
#include "Trade/GUI_Layer/ViewController/JiaoYiViewControllerLayout.h"
#include "Trade/NewStockListRequest.h"

#include <QPointer>

#include <chrono>

class JYPlistManage;
class JYUserInfoView;
class QAbstractButton;
class TradeAndQuotaMutual;
class TradeLayoutRegistry;
class UserManager;

// The trade tab's page: the account panel on the left, which its switch button collapses and
// restores with an animation; on the right the pages of the bundle's menu "JYPagesViewMainMenu"
// ("普通委托" the ordinary-order page, "新股申购" the new-share page) under their buttons. Each
// account gets back the page it showed last; while the panel shows its simulated tab the page is
// the ordinary-order one and the new-share button is hidden. The trade bridge knows while the page
// is on screen, and the day's new-share calendar is fetched once a day into the active account's
// cache (again on every data refresh). Having no active account is an ordinary state.
// GUI thread only.
class JiaoYiViewController : public JYBaseViewController, public JYUserInfoViewDelegate
{
    Q_OBJECT

public:
    static constexpr quint64 NoOrdinaryPage = 9999;
    static constexpr std::chrono::milliseconds SwitchAnimationDuration{600};

    // Null members take the shared ones.
    struct Collaborators
    {
        const UserManager* users = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
        const JYPlistManage* plist = nullptr;
        NewStockListRequest::Collaborators calendar;
        std::chrono::milliseconds switchAnimationDuration = SwitchAnimationDuration;
    };

    // Null centre and bridge mean the shared ones.
    JiaoYiViewController(QObject* parent, NotificationCenter* center, TradeAndQuotaMutual* bridge = nullptr);
    JiaoYiViewController(QObject* parent, NotificationCenter* center, TradeAndQuotaMutual* bridge,
                         const Collaborators& collaborators);
    ~JiaoYiViewController() override;

    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;

    void shouldReloadQuotaData() override;
    void shouldReloadTradeData() override;
    void shouldReloadThemes() override;
    void shouldClearTradeDataWithTradeLogin() override;

    // The sender's tag is the page's index, remembered for the active account.
    void clickSelectToolMenuButton(QAbstractButton* sender);
    // Ignored while the panel moves.
    void clickSwitchUserInfoViewButton();
    // 2: the simulated tab shows; any other type: the real one.
    void changeSelectedToolMenuWithType(qint64 type) override;
    void upPageViewSelectedIndexForActiveUser();
    void upThemes();

    const JiaoYiViewControllerLayout::Outlets& outlets() const { return m_outlets; }
    JYUserInfoView* jyUserInfoView() const;
    // The menu position of "普通委托"; NoOrdinaryPage without one.
    quint64 ordinaryPageIndex() const { return m_ordinaryPageIndex; }
    double deltaX() const { return m_deltaX; }
    bool isDuringAnimation() const { return m_isDuringAnimation; }
    // deltaX turns negative while the panel is collapsed.
    bool isCollapsed() const { return m_deltaX < 0; }
    const NewStockListRequest& newStockList() const { return m_newStockList; }

protected:
    QWidget* loadView() override;

private:
    void loadUserInfoView();
    void titleButtons(const QStringList& menu);
    QList<QVBaseTradeView*> pagesOf(const QStringList& menu) const;
    qint64 rememberedIndex() const;
    void selectPage(qint64 index);
    void animateSwitch();
    void showSwitchState();
    void showSwitchImage();
    const UserManager& users() const;

    TradeAndQuotaMutual& m_bridge;
    const Collaborators m_with;
    JiaoYiViewControllerLayout::Outlets m_outlets;
    QPointer<JYUserInfoView> m_jyUserInfoView;
    NewStockListRequest m_newStockList;
    quint64 m_ordinaryPageIndex = NoOrdinaryPage;
    double m_deltaX = 0;
    bool m_isDuringAnimation = false;
};
