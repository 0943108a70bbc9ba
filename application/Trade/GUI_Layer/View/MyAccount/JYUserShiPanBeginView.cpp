/*
 * The real-account start view, built on the same begin-view layout as the simulated one but with
 * broker outlets and titles. didLoad sets the two tips. In a broker-customised build, it replaces
 * the head tip with the customised hint when that holds real text, and hides the lower area.
 * didAppear either only retitles the head button (customised build) or asks servercfgManager once
 * per quote user for its brokers, retitling when the request ends either way. The head button
 * opens the login sheet when brokers exist; otherwise it opens the add-broker sheet, and a success
 * there retitles the button and opens the login sheet.
 */
#include "Trade/GUI_Layer/View/MyAccount/JYUserShiPanBeginView.h"

#include "Platform/Endpoints.h"
#include "Platform/InjectedOrShared.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Controls/ShownText.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsWindow.h"
#include "Trade/GUI_Layer/WindowController/WTLogin/JiaoYiWTLoginWindow.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/servercfgManager.h"
#include "Trade/tools.h"

#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;
namespace Layout = JYUserBeginViewLayout;

const QString JYUserShiPanBeginView::LayoutName = u"JYUserShiPanBeginView"_s;
const QString JYUserShiPanBeginView::LoginTitle = u"立即登录"_s;
const QString JYUserShiPanBeginView::AddBrokerTitle = u"添加开户券商"_s;
const QString JYUserShiPanBeginView::AddBrokerTip = u"已经在某证券公司开立股票账户，交易前请添加开户券商。"_s;
const QString JYUserShiPanBeginView::KaihuTip = u"从未在任何一家证券公司开户，立马享受Lumeo开户服务。"_s;
// Appended to the endpoints' activity host in clickAKaihuButton to form the account-opening page's
// address.
const QString JYUserShiPanBeginView::KaihuPath = u"/html/khb/luodiye/pc20150806/"_s;

namespace {

[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(JYUserShiPanBeginView::LayoutName,
                                                         [] { return new JYUserShiPanBeginView; });
    return true;
}();

} // namespace

JYUserShiPanBeginView::JYUserShiPanBeginView(QWidget* parent)
    : JYUserShiPanBeginView(Collaborators{}, parent)
{
}

JYUserShiPanBeginView::JYUserShiPanBeginView(const Collaborators& collaborators, QWidget* parent)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
    , m_parts(Layout::build(*this, {QLatin1StringView("aAddQsTipTF"), QLatin1StringView("aShowLoginQsWindowButton"),
                                    LoginTitle, QLatin1StringView("aKaihuTipTF"),
                                    QLatin1StringView("aKaihuButton"), u"立即开户"_s}))
{
    connect(m_parts.headButton, &QAbstractButton::clicked, this, &JYUserShiPanBeginView::clickAShowLoginQsWindowButton);
    connect(m_parts.downButton, &QAbstractButton::clicked, this, &JYUserShiPanBeginView::clickAKaihuButton);
}

TradeAndQuotaMutual& JYUserShiPanBeginView::bridge() const
{
    return injectedOrShared(m_with.bridge, &TradeAndQuotaMutual::shareInstance);
}

servercfgManager& JYUserShiPanBeginView::brokers() const
{
    return injectedOrShared(m_with.brokers, &servercfgManager::shareInstance);
}

const CustomInfo& JYUserShiPanBeginView::customInfo() const
{
    return injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
}

JiaoYiWTLoginWindow& JYUserShiPanBeginView::loginWindow() const
{
    return injectedOrShared(m_with.loginWindow, &JiaoYiWTLoginWindow::shareInstance);
}

void JYUserShiPanBeginView::didLoad()
{
    QVBaseTradeView::didLoad();
    m_parts.headTip->setText(AddBrokerTip);
    m_parts.downTip->setText(KaihuTip);
    if (customInfo().isQSCustomizedVersion()) {
        // setIfReal leaves the default AddBrokerTip when the customised value is not real text.
        ShownText::setIfReal(m_parts.headTip, customInfo().getValueOfKey(u"LOGINWTTIPTEXT"_s).toString());
        m_parts.dowmBaseView->hide();
    }
    upThemes();
}

void JYUserShiPanBeginView::didAppear()
{
    QVBaseTradeView::didAppear();
    if (customInfo().isQSCustomizedVersion()) {
        setShowLoginQsWindowButtonTitle();
        return;
    }
    const QString userId = bridge().aQuotaUserID();
    // An unchanged quote user returns early: reappearing asks nothing, while switching quote users
    // asks again.
    if (tools::isNilOrEmpty(userId) || userId == m_aQuotaUserID)
        return;
    // Recorded before the request is sent, so an appearance while the request is still running
    // does not send it again.
    m_aQuotaUserID = userId;
    // The broker reply may arrive after the view is destroyed; the QPointer turns the callback
    // into a no-op then.
    const QPointer<JYUserShiPanBeginView> self(this);
    const auto retitle = [self] {
        if (self)
            self->setShowLoginQsWindowButtonTitle();
    };
    // The failure callback ignores its error text and retitles as well, so the title follows
    // whatever broker list is held after either outcome.
    brokers().requestBrokerWithUserid(userId, retitle, [retitle](const QString&) { retitle(); });
}

void JYUserShiPanBeginView::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    upThemes();
}

void JYUserShiPanBeginView::setShowLoginQsWindowButtonTitle()
{
    // An empty broker name list counts as no configured broker. For example, no brokers gives
    // "添加开户券商", and one or more gives "立即登录".
    const QString title = brokers().getBrokerNameListArray().isEmpty() ? AddBrokerTitle : LoginTitle;
    if (m_parts.headButton->text() != title)
        m_parts.headButton->setText(title);
}

// The login window's showing refills its lists.
void JYUserShiPanBeginView::showLoginWindow()
{
    loginWindow().beginSheet(this);
}

void JYUserShiPanBeginView::clickAShowLoginQsWindowButton()
{
    // With a configured broker the login sheet opens at once, and no add-broker sheet is involved.
    if (!brokers().getBrokerNameListArray().isEmpty()) {
        showLoginWindow();
        return;
    }
    AddQsWindow& adding = injectedOrShared(m_with.addBroker, &AddQsWindow::shareInstance);
    adding.beginSheet(this);
    const QPointer<JYUserShiPanBeginView> self(this);
    // Registered after the sheet begins; the string handed to the block is ignored. The block sets
    // the login title directly, without reading the broker list again.
    adding.shouldReloadDataWithAddSucceedBlock([self](const QString&) {
        // The view may be destroyed before the broker is added; the guard then skips both the
        // retitle and the login sheet.
        if (!self)
            return;
        self->m_parts.headButton->setText(LoginTitle);
        self->showLoginWindow();
    });
}

void JYUserShiPanBeginView::clickAKaihuButton()
{
    const Endpoints& endpoints = injectedOrShared(m_with.endpoints, &Endpoints::sharedInstance);
    // The address is the activity host followed by KaihuPath.
    tools::openURLToSafariWithURLStr(endpoints.activityHost() + KaihuPath);
}

void JYUserShiPanBeginView::upThemes()
{
    // The flag is false exactly in a customised build, the same case in which didLoad hid the
    // lower area.
    Layout::upThemes(*this, m_parts, !customInfo().isQSCustomizedVersion());
}
