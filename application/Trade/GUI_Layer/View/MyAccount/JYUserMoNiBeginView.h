#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserBeginViewLayout.h"

#include <QString>

class Endpoints;
class JYMoniLoginWindowController;
class QLabel;
class TradeAndQuotaMutual;
class WTButton;

// The simulated tab's start view, shown while no simulated account is logged in: its button opens
// the simulated login sheet, the lower area the registration page of the maker's passport service.
// The first time it comes on screen while the trade page is visible, for a registered quote user,
// it logs the simulated account in by itself with the quote user's account and password, which it
// hands over and neither keeps, shows nor logs; once more only after the application's close.
// GUI thread only.
class JYUserMoNiBeginView : public QVBaseTradeView
{
    Q_OBJECT

public:
    static const QString LayoutName;
    static const QString MoniTip;
    static const QString FreeRegisterTip;

    // Null members take the shared ones.
    struct Collaborators
    {
        const UserManager* users = nullptr;
        TradeAndQuotaMutual* bridge = nullptr;
        const Endpoints* endpoints = nullptr;
        JYMoniLoginWindowController* moniLogin = nullptr;
    };

    explicit JYUserMoNiBeginView(QWidget* parent = nullptr);
    JYUserMoNiBeginView(const Collaborators& collaborators, QWidget* parent = nullptr);

    void didLoad() override;
    // While the trade page is visible, tries the automatic login.
    void didAppear() override;
    // The application's close allows one more automatic login.
    void reloadClearTradeDataWithType(qint64 kind) override;
    void reloadThemes() override;

    void moniTradeAutoLogin();
    void clickAShowMoniLoginbutton();
    void clickAFreeRegisterButton();

    bool isNeedAutoLoginMoni() const { return m_isNeedAutoLoginMoni; }

    QVBaseView* headBaseView() const { return m_parts.headBaseView; }
    QLabel* aMoniTipTF() const { return m_parts.headTip; }
    WTButton* aShowMoniLoginButton() const { return m_parts.headButton; }
    QVBaseView* dowmBaseView() const { return m_parts.dowmBaseView; }
    QLabel* aFreeRegisterTF() const { return m_parts.downTip; }
    WTButton* aFreeRegisterButton() const { return m_parts.downButton; }

private:
    void upThemes();
    TradeAndQuotaMutual& bridge() const;
    JYMoniLoginWindowController& moniLogin() const;

    const Collaborators m_with;
    const JYUserBeginViewLayout::Parts m_parts;
    bool m_isNeedAutoLoginMoni = true;
};
