#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserBeginViewLayout.h"

#include <QString>

class AddQsWindow;
class CustomInfo;
class Endpoints;
class JiaoYiWTLoginWindow;
class QLabel;
class TradeAndQuotaMutual;
class WTButton;
class servercfgManager;

// The real-account tab's start view, shown while no broker account is logged in: "立即登录"
// opens the broker login sheet, or, while no broker is configured, "添加开户券商" opens the
// add-broker sheet, after whose success the login sheet follows; the lower area opens the maker's
// account-opening page. The quote user's broker list is asked for once per quote user. A
// broker-customised build shows its own hint, no account opening and asks for no broker list.
// GUI thread only.
class JYUserShiPanBeginView : public QVBaseTradeView
{
    Q_OBJECT

public:
    static const QString LayoutName;
    static const QString LoginTitle;
    static const QString AddBrokerTitle;
    static const QString AddBrokerTip;
    static const QString KaihuTip;
    static const QString KaihuPath;

    // Null members take the shared ones.
    struct Collaborators
    {
        const UserManager* users = nullptr;
        TradeAndQuotaMutual* bridge = nullptr;
        servercfgManager* brokers = nullptr;
        const CustomInfo* customInfo = nullptr;
        const Endpoints* endpoints = nullptr;
        JiaoYiWTLoginWindow* loginWindow = nullptr;
        AddQsWindow* addBroker = nullptr;
    };

    explicit JYUserShiPanBeginView(QWidget* parent = nullptr);
    JYUserShiPanBeginView(const Collaborators& collaborators, QWidget* parent = nullptr);

    void didLoad() override;
    // Outside a customised build, a quote user not asked for before gets its broker list asked.
    void didAppear() override;
    void reloadThemes() override;

    // "立即登录" with a configured broker, else "添加开户券商".
    void setShowLoginQsWindowButtonTitle();
    void clickAShowLoginQsWindowButton();
    void clickAKaihuButton();

    // The quote user whose broker list was asked for last; empty before.
    const QString& aQuotaUserID() const { return m_aQuotaUserID; }

    QVBaseView* headBaseView() const { return m_parts.headBaseView; }
    QLabel* aAddQsTipTF() const { return m_parts.headTip; }
    WTButton* aShowLoginQsWindowButton() const { return m_parts.headButton; }
    QVBaseView* dowmBaseView() const { return m_parts.dowmBaseView; }
    QLabel* aKaihuTipTF() const { return m_parts.downTip; }
    WTButton* aKaihuButton() const { return m_parts.downButton; }

private:
    void showLoginWindow();
    void upThemes();

    TradeAndQuotaMutual& bridge() const;
    servercfgManager& brokers() const;
    const CustomInfo& customInfo() const;
    JiaoYiWTLoginWindow& loginWindow() const;

    const Collaborators m_with;
    const JYUserBeginViewLayout::Parts m_parts;
    QString m_aQuotaUserID;
};
