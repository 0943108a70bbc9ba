/*
 * The simulated-account start view. Its constructor builds the shared begin-view layout with its
 * own outlet names and button titles and wires the two buttons, and didLoad fills in the tips and
 * the theme. Collaborators left null are resolved to the shared instances through injectedOrShared
 * on each use, never stored. On each appearance while the trade page is visible, an automatic
 * login is tried. m_isNeedAutoLoginMoni guards it: a login that is handed off clears the flag, and
 * a clear of kind ClearKindAppClose sets it again.
 */
#include "Trade/GUI_Layer/View/MyAccount/JYUserMoNiBeginView.h"

#include "Platform/Endpoints.h"
#include "Platform/InjectedOrShared.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/WindowController/MoniLogin/JYMoniLoginWindowController.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/tools.h"

#include <QLabel>

using namespace Qt::StringLiterals;

const QString JYUserMoNiBeginView::LayoutName = u"JYUserMoNiBeginView"_s;
const QString JYUserMoNiBeginView::MoniTip = u"您还未登录Lumeo账号，登录Lumeo账号即可进行模拟炒股。"_s;
const QString JYUserMoNiBeginView::FreeRegisterTip = u"没有Lumeo账号？"_s;

namespace {

// Registers a factory under LayoutName during static initialisation, so the layout registry can
// create this view by name. The bool exists only to run the lambda.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(JYUserMoNiBeginView::LayoutName,
                                                         [] { return new JYUserMoNiBeginView; });
    return true;
}();

} // namespace

JYUserMoNiBeginView::JYUserMoNiBeginView(QWidget* parent)
    : JYUserMoNiBeginView(Collaborators{}, parent)
{
}

JYUserMoNiBeginView::JYUserMoNiBeginView(const Collaborators& collaborators, QWidget* parent)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
    , m_parts(JYUserBeginViewLayout::build(
          *this, {QLatin1StringView("aMoniTipTF"), QLatin1StringView("aShowMoniLoginButton"), u"立即登录"_s,
                  QLatin1StringView("aFreeRegisterTF"), QLatin1StringView("aFreeRegisterButton"), u"免费注册"_s}))
{
    connect(m_parts.headButton, &QAbstractButton::clicked, this, &JYUserMoNiBeginView::clickAShowMoniLoginbutton);
    connect(m_parts.downButton, &QAbstractButton::clicked, this, &JYUserMoNiBeginView::clickAFreeRegisterButton);
}

TradeAndQuotaMutual& JYUserMoNiBeginView::bridge() const
{
    return injectedOrShared(m_with.bridge, &TradeAndQuotaMutual::shareInstance);
}

JYMoniLoginWindowController& JYUserMoNiBeginView::moniLogin() const
{
    return injectedOrShared(m_with.moniLogin, &JYMoniLoginWindowController::shareInstance);
}

void JYUserMoNiBeginView::didLoad()
{
    QVBaseTradeView::didLoad();
    m_parts.headTip->setText(MoniTip);
    m_parts.downTip->setText(FreeRegisterTip);
    upThemes();
}

void JYUserMoNiBeginView::didAppear()
{
    QVBaseTradeView::didAppear();
    if (bridge().isTradeVisible())
        moniTradeAutoLogin();
}

void JYUserMoNiBeginView::moniTradeAutoLogin()
{
    // Once the flag is down, appearances do nothing until an application-close clear raises it
    // again.
    if (!m_isNeedAutoLoginMoni)
        return;
    const QString account = bridge().aQuotaAccount();
    const QString password = bridge().aQuotaPassword();
    // Missing credentials or a tourist quote user leave the flag up, so a later appearance tries
    // again.
    if (tools::isNilOrEmpty(account) || tools::isNilOrEmpty(password) || bridge().isTouristQuotaUser())
        return;
    // The flag is lowered before the call, whatever the login's outcome, so at most one automatic
    // login is handed off per arming.
    m_isNeedAutoLoginMoni = false;
    moniLogin().moniTradeLoginWithAccount(account, password);
}

void JYUserMoNiBeginView::reloadClearTradeDataWithType(qint64 kind)
{
    QVBaseTradeView::reloadClearTradeDataWithType(kind);
    // Only ClearKindAppClose re-arms the login; every other clear kind leaves the flag as it is.
    if (kind == ClearKindAppClose)
        m_isNeedAutoLoginMoni = true;
}

void JYUserMoNiBeginView::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    upThemes();
}

void JYUserMoNiBeginView::clickAShowMoniLoginbutton()
{
    moniLogin().beginSheet(this);
}

void JYUserMoNiBeginView::clickAFreeRegisterButton()
{
    // The endpoints are resolved at click time, like the other collaborators.
    const Endpoints& endpoints = injectedOrShared(m_with.endpoints, &Endpoints::sharedInstance);
    tools::openURLToSafariWithURLStr(endpoints.registrationPage());
}

void JYUserMoNiBeginView::upThemes()
{
    // Passes true unconditionally, where the real-account view passes false in a broker-customised
    // build.
    JYUserBeginViewLayout::upThemes(*this, m_parts, true);
}
