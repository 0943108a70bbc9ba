/*
 * Builds the account panel from its layout, finds its widgets by name and wires the tab and
 * refresh buttons; a static registration lets the layout registry create it by LayoutName. didLoad
 * nests two inner pages views, real and simulated, inside the outer pages view, whose tab 0 is the
 * real one. Each inner pages view holds an account information view at page 0 and a start view at
 * page 1. Collaborators come from the injected set or, where null, from the shared instances, and
 * the inner views get the same set. Work from other threads reaches the widgets only through
 * MainQueue posts that first check the panel still exists.
 */
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoView.h"

#include "Platform/BundleImage.h"
#include "Platform/FrameConversion.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/ToolMenuBarSkin.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"
#include "Trade/GUI_Layer/Controls/JYWaitIndicator.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemView.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemViewLayout.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoViewDelegate.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoViewLayout.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserMoNiBeginView.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserShiPanBeginView.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/commumodule.h"

using namespace Qt::StringLiterals;
namespace Layout = JYUserInfoViewLayout;

const QString JYUserInfoView::LayoutName = u"JYUserInfoView"_s;
const QString JYUserInfoView::MyAccountTitle = u"我的帐户"_s;

namespace {

// Inner pages of each tab.
constexpr quint64 AccountPage = 0;
constexpr quint64 StartPage = 1;
// Outer pages.
constexpr quint64 RealTab = 0;
// The asset row an account view drops when today's profit is hidden, and the risk row it adds.
constexpr int TodayProfitRowHeight = JYUserInfoItemViewLayout::RowHeight;
constexpr int RiskRowHeight = 24;

// Runs at static initialisation so the registry can build the panel by its layout name; the flag
// is kept only for that side effect.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(JYUserInfoView::LayoutName, [] { return new JYUserInfoView; });
    return true;
}();

} // namespace

JYUserInfoView::JYUserInfoView(QWidget* parent)
    : JYUserInfoView(Collaborators{}, parent)
{
}

JYUserInfoView::JYUserInfoView(const Collaborators& collaborators, QWidget* parent)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
{
    // Order matters: outlets are looked up among the widgets the layout has just built, and the
    // actions need those outlets.
    Layout::build(*this);
    findOutlets();
    connectActions();
    center().addObserver(this, QString(AppNotification::update_useritem),
                         [this](const Notification& notification) { updateUserItem(notification); });
}

// Before the members go: a trade-library thread may be posting "update_useritem".
JYUserInfoView::~JYUserInfoView()
{
    center().removeObserver(this);
}

NotificationCenter& JYUserInfoView::center() const
{
    return injectedOrShared(m_with.center, &NotificationCenter::sharedInstance);
}

UserManager& JYUserInfoView::users() const
{
    return injectedOrShared(m_with.users, &UserManager::shareInstance);
}

TradeAndQuotaMutual& JYUserInfoView::bridge() const
{
    return injectedOrShared(m_with.bridge, &TradeAndQuotaMutual::shareInstance);
}

const CustomInfo& JYUserInfoView::customInfo() const
{
    return injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
}

JYWaitIndicator& JYUserInfoView::waitIndicator() const
{
    return injectedOrShared(m_with.waitIndicator, &JYWaitIndicator::shareInstance);
}

void JYUserInfoView::findOutlets()
{
    // findChild searches all descendants by object name; a widget the layout lacks stays null,
    // which is why later code checks each outlet.
    const auto button = [this](QLatin1StringView name) { return findChild<WTButton*>(QString(name)); };
    m_headToolView = findChild<QVBaseTradeView*>(QString(Layout::HeadToolView));
    m_jyPagesView = findChild<JYPagesView*>(QString(Layout::JyPagesView));
    m_shipanBtn = button(Layout::ShipanBtn);
    m_moniBtn = button(Layout::MoniBtn);
    m_refreshButton = button(Layout::RefreshButton);
    m_jyProgressIndicator = findChild<JYProgressIndicator*>(QString(Layout::JyProgressIndicator));
}

void JYUserInfoView::connectActions()
{
    // Both tab buttons share one handler; the lambda passes the clicked button so its tag can
    // select the tab.
    for (WTButton* tab : {m_shipanBtn.data(), m_moniBtn.data()}) {
        if (tab)
            connect(tab, &QAbstractButton::clicked, this, [this, tab] { clickSelectToolMenuButton(tab); });
    }
    if (m_refreshButton)
        connect(m_refreshButton, &QAbstractButton::clicked, this, &JYUserInfoView::clickRefreshButton);
}

void JYUserInfoView::didLoad()
{
    QVBaseTradeView::didLoad();
    m_hiddenForFrame = false;
    // Hands the spinner and the refresh button to the wait indicator before any refresh can start.
    waitIndicator().setProgressIndicator(m_jyProgressIndicator, m_refreshButton);
    // The inner views must exist before buildPages, which uses both inner pages views without null
    // checks.
    makeInnerViews();
    buildPages();
    bridge().setIsShipanTradeVisible(true);
    if (m_jyPagesView)
        m_jyPagesView->setSelectedIndex(RealTab);
    if (m_delegate)
        m_delegate->changeSelectedToolMenuWithType(JYUserInfoViewDelegate::RealAccountShown);
    offerRealTabOnly();
    upThemes();
    adjustPagesFrame();
}

void JYUserInfoView::makeInnerViews()
{
    const auto pagesView = [this] {
        auto* pages = new JYPagesView(nullptr, m_with.users);
        pages->setGeometry(rect());
        return pages;
    };
    // Each inner view is made only while its pointer is null, so a repeated didLoad reuses the
    // existing ones.
    if (!m_aShiPanPagesView)
        m_aShiPanPagesView = pagesView();
    if (!m_aMoniPagesView)
        m_aMoniPagesView = pagesView();
    JYUserInfoItemView::Collaborators itemWith;
    itemWith.center = m_with.center;
    itemWith.users = m_with.users;
    itemWith.customInfo = m_with.customInfo;
    itemWith.waitIndicator = m_with.waitIndicator;
    if (!m_aShiPanUserInfoItemView) {
        // Only the real account's view may carry the risk row, and only where HasRiskTest is set;
        // the simulated view never does.
        m_aShiPanUserInfoItemView =
            new JYUserInfoItemView(itemWith, customInfo().getBooleanValueOfKey(u"HasRiskTest"_s, false));
        m_aShiPanUserInfoItemView->didLoad();
    }
    if (!m_aMoNiUserInfoItemView) {
        m_aMoNiUserInfoItemView = new JYUserInfoItemView(itemWith, false);
        m_aMoNiUserInfoItemView->setIsMoniInfoItem(true);
        m_aMoNiUserInfoItemView->didLoad();
    }
    if (!m_jyUserShiPanBeginView)
        m_jyUserShiPanBeginView = new JYUserShiPanBeginView(
            {.users = m_with.users, .bridge = m_with.bridge, .customInfo = m_with.customInfo});
    if (!m_jyUserMoNiBeginView)
        m_jyUserMoNiBeginView = new JYUserMoNiBeginView({.users = m_with.users, .bridge = m_with.bridge});
}

void JYUserInfoView::buildPages()
{
    // List order fixes the indexes: account view 0 (AccountPage) and start view 1 (StartPage); in
    // the outer view, tab 0 is real (RealTab).
    m_aShiPanPagesView->setPageViews({m_aShiPanUserInfoItemView, m_jyUserShiPanBeginView});
    m_aMoniPagesView->setPageViews({m_aMoNiUserInfoItemView, m_jyUserMoNiBeginView});
    if (m_jyPagesView) {
        m_jyPagesView->setPageViews({m_aShiPanPagesView, m_aMoniPagesView});
        m_jyPagesView->setToolBarButtons({m_shipanBtn, m_moniBtn});
    }
    m_aShiPanPagesView->setSelectedIndex(StartPage);
    m_aMoniPagesView->setSelectedIndex(StartPage);
}

void JYUserInfoView::offerRealTabOnly()
{
    // Applies only to a broker-customised build with both buttons present.
    if (!m_shipanBtn || !m_moniBtn || !customInfo().isQSCustomizedVersion())
        return;
    m_moniBtn->hide();
    // The real button grows by the width of the hidden button.
    m_shipanBtn->resize(m_shipanBtn->width() + m_moniBtn->width(), m_shipanBtn->height());
    m_shipanBtn->setText(MyAccountTitle);
}

// In the parent's unflipped frame: the bottom edge moves, the top edge stays.
void JYUserInfoView::adjustPagesFrame()
{
    if (!m_jyPagesView)
        return;
    // adjust's second value moves the bottom edge, so the height changes while the top stays put.
    // With y 0 and height 400, a hidden today's profit gives y 22 and height 378. The risk row
    // then gives y −2 and height 402.
    QRectF frame = FrameConversion::frame(m_jyPagesView);
    if (!customInfo().getBooleanValueOfKey(u"ShowDRYK"_s, true))
        frame.adjust(0, TodayProfitRowHeight, 0, 0);
    if (customInfo().getBooleanValueOfKey(u"HasRiskTest"_s, false))
        frame.adjust(0, -RiskRowHeight, 0, 0);
    FrameConversion::place(m_jyPagesView, frame);
}

void JYUserInfoView::didAppear()
{
    if (m_hiddenForFrame)
        return;
    QVBaseTradeView::didAppear();
}

void JYUserInfoView::clickSelectToolMenuButton(QAbstractButton* sender)
{
    if (!sender || !m_jyPagesView)
        return;
    // The tag is read as the tab index and compared first, so a click on the shown tab neither
    // switches nor posts a refresh.
    const quint64 tab = sender->property(JYPagesView::TagProperty).toULongLong();
    if (tab == m_jyPagesView->selectedIndex())
        return;
    showTab(tab);
    // Posted with the panel as its object, after showTab has already changed the active account.
    center().post(QString(AppNotification::wt_refresh_data), QVariant::fromValue(static_cast<QObject*>(this)));
}

void JYUserInfoView::showTab(quint64 tab)
{
    // The active account follows the tab: the shown item view's account becomes active only when
    // it differs, and a missing item view sets null.
    const std::shared_ptr<UserModel> active = users().getActiveUser();
    const bool real = tab == RealTab;
    bridge().setIsShipanTradeVisible(real);
    JYUserInfoItemView* itemView = real ? m_aShiPanUserInfoItemView : m_aMoNiUserInfoItemView;
    const std::shared_ptr<UserModel> shown = itemView ? itemView->getNowUserModel() : nullptr;
    if (shown != active)
        users().setActiveUser(shown);
    if (m_delegate)
        m_delegate->changeSelectedToolMenuWithType(real ? JYUserInfoViewDelegate::RealAccountShown
                                                        : JYUserInfoViewDelegate::SimulatedAccountShown);
    m_jyPagesView->setSelectedIndex(tab);
}

void JYUserInfoView::updateUserItem(const Notification& notification)
{
    // A notification without an account is ignored.
    const auto account = notification.object.value<std::shared_ptr<UserModel>>();
    if (!account)
        return;
    // Runs later on the GUI thread. The QPointer skips a destroyed panel. The weak_ptr does not
    // keep the account alive meanwhile and skips it once it is gone.
    MainQueue::post([self = QPointer(this), weakAccount = std::weak_ptr(account)] {
        const std::shared_ptr<UserModel> account = weakAccount.lock();
        if (!self || !account)
            return;
        const bool simulated = account->isMoniUser();
        // The account's kind picks the tab; that tab's inner pages then turn from the start view
        // to the account view.
        JYUserInfoItemView* itemView = simulated ? self->m_aMoNiUserInfoItemView : self->m_aShiPanUserInfoItemView;
        JYPagesView* pages = simulated ? self->m_aMoniPagesView : self->m_aShiPanPagesView;
        if (itemView)
            itemView->updateUserData(account);
        if (pages)
            pages->setSelectedIndex(AccountPage);
    });
}

void JYUserInfoView::reloadClearTradeDataWithType(qint64 kind)
{
    // The base runs first on the caller's thread; only the widget changes are posted.
    QVBaseTradeView::reloadClearTradeDataWithType(kind);
    MainQueue::post([self = QPointer(this), kind] {
        if (self)
            self->clearOnGuiThread(kind);
    });
}

void JYUserInfoView::clearOnGuiThread(qint64 kind)
{
    // Closing restores the didLoad state: both start views, the real flag and the real tab.
    if (kind == ClearKindAppClose) {
        for (JYPagesView* pages : {m_aShiPanPagesView.data(), m_aMoniPagesView.data()}) {
            if (pages)
                pages->setSelectedIndex(StartPage);
        }
        bridge().setIsShipanTradeVisible(true);
        if (m_jyPagesView)
            m_jyPagesView->setSelectedIndex(RealTab);
    } else if (kind == ClearKindLogout) {
        // Logout resets only the shown tab, and without an outer pages view the real tab counts as
        // shown; any other kind changes nothing.
        const bool realShown = !m_jyPagesView || m_jyPagesView->selectedIndex() == RealTab;
        if (JYPagesView* pages = realShown ? m_aShiPanPagesView : m_aMoniPagesView)
            pages->setSelectedIndex(StartPage);
    }
}

void JYUserInfoView::clickRefreshButton()
{
    const std::shared_ptr<UserModel> account = users().getActiveUser();
    if (!account)
        return;
    // The session would drop the requests and no data would come to stop the spinner.
    if (account->tradeCommuModel()->isDisconnected()) {
        account->showDisconnectConfirm();
        return;
    }
    // The spinner starts before the request is sent; nothing here stops it.
    waitIndicator().stratShow();
    account->getCacheDataObject().updateAssociateDataAfterTrade();
}

void JYUserInfoView::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    upThemes();
}

void JYUserInfoView::upThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    if (m_refreshButton) {
        m_refreshButton->setBackgroundImage(BundleImage::named(skin.button_Refresh_BgPic()));
        m_refreshButton->setHighlightBackgroundImage(BundleImage::named(skin.button_Refresh_HighlightBgPic()));
    }
    if (m_headToolView)
        ToolMenuBarSkin::apply(*m_headToolView);
    if (m_jyPagesView)
        m_jyPagesView->setJyBackgroundColor(skin.window_contentView_BgColor());
    waitIndicator().setProgressIndicatorColor(skin.jyProgressIndicator_ContentColor());
}

// The members are QPointers, so each getter returns null once its widget has been destroyed.
QVBaseTradeView* JYUserInfoView::headToolView() const
{
    return m_headToolView;
}

JYPagesView* JYUserInfoView::jyPagesView() const
{
    return m_jyPagesView;
}

WTButton* JYUserInfoView::shipanBtn() const
{
    return m_shipanBtn;
}

WTButton* JYUserInfoView::moniBtn() const
{
    return m_moniBtn;
}

WTButton* JYUserInfoView::refreshButton() const
{
    return m_refreshButton;
}

JYProgressIndicator* JYUserInfoView::jyProgressIndicator() const
{
    return m_jyProgressIndicator;
}

JYPagesView* JYUserInfoView::aShiPanPagesView() const
{
    return m_aShiPanPagesView;
}

JYPagesView* JYUserInfoView::aMoniPagesView() const
{
    return m_aMoniPagesView;
}

JYUserInfoItemView* JYUserInfoView::aShiPanUserInfoItemView() const
{
    return m_aShiPanUserInfoItemView;
}

JYUserInfoItemView* JYUserInfoView::aMoNiUserInfoItemView() const
{
    return m_aMoNiUserInfoItemView;
}

JYUserShiPanBeginView* JYUserInfoView::jyUserShiPanBeginView() const
{
    return m_jyUserShiPanBeginView;
}

JYUserMoNiBeginView* JYUserInfoView::jyUserMoNiBeginView() const
{
    return m_jyUserMoNiBeginView;
}
