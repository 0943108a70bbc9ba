/*
 * Controls the trade page: it loads its layout, links two tool-menu buttons to a pages view built
 * from the plist's main-menu entries, and hosts a user-info panel in a left container that slides
 * shut and open by animation. The selected page is kept per active account in its view-state
 * model, written on button clicks and restored on appear, disappear, trade login and on leaving
 * the simulated-account type. The calendar's new-stock list is asked for on load and trade reload,
 * and on appear unless already fetched today. Trade visibility is reported to the bridge. m_deltaX
 * is the signed width the next switch moves and flips sign after each switch.
 */
#include "Trade/GUI_Layer/ViewController/JiaoYiViewController.h"

#include "Platform/AutoresizingMask.h"
#include "Platform/BundleImage.h"
#include "Platform/FrameConversion.h"
#include "Platform/InjectedOrShared.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/ToolMenuBarSkin.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoView.h"
#include "Trade/GUI_Layer/View/PTWT/JYOtherFromPTWTView.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinGuShenGou.h"
#include "Trade/JYPlistManage.h"
#include "Trade/JYViewStateModel.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/tools.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

using namespace Qt::StringLiterals;

namespace {

const QString MainMenuSection = u"JYPagesViewMainMenu"_s;
const QString OrdinaryEntry = u"普通委托"_s;
const QString NewSharesEntry = u"新股申购"_s;
const QString OrdinaryTitle = u"股票"_s;
const QString HideTip = u"隐藏账户详情"_s;
const QString ShowTip = u"显示账户详情"_s;

// The page's user manager replaces whatever the calendar collaborators named.
NewStockListRequest::Collaborators calendarOf(const JiaoYiViewController::Collaborators& page)
{
    NewStockListRequest::Collaborators calendar = page.calendar;
    calendar.users = page.users;
    return calendar;
}

} // namespace

JiaoYiViewController::JiaoYiViewController(QObject* parent, NotificationCenter* center, TradeAndQuotaMutual* bridge)
    : JiaoYiViewController(parent, center, bridge, Collaborators{})
{
}

// A null bridge takes the shared one.
JiaoYiViewController::JiaoYiViewController(QObject* parent, NotificationCenter* center, TradeAndQuotaMutual* bridge,
                                           const Collaborators& collaborators)
    : JYBaseViewController(parent, center)
    , m_bridge(bridge ? *bridge : TradeAndQuotaMutual::shareInstance())
    , m_with(collaborators)
    , m_newStockList(calendarOf(collaborators))
{
}

JiaoYiViewController::~JiaoYiViewController() = default;

JYUserInfoView* JiaoYiViewController::jyUserInfoView() const
{
    return m_jyUserInfoView;
}

QWidget* JiaoYiViewController::loadView()
{
    // A layout from the registry when one exists, else the base controller's plain view.
    QWidget* built = tools::loadFormNibName(QString(JiaoYiViewControllerLayout::Name), m_with.layouts);
    return built ? built : JYBaseViewController::loadView();
}

void JiaoYiViewController::viewDidLoad()
{
    JYBaseViewController::viewDidLoad();
    // Asked for before the outlet check, so a layout without its outlets still fetches the list.
    m_newStockList.requestNewStockList();
    m_outlets = JiaoYiViewControllerLayout::outletsOf(view());
    // Incomplete outlets: nothing is wired, no pages are set and no skin applies.
    if (!m_outlets.isComplete())
        return;
    // Both buttons go to the same handler, which reads the page index from the button's tag.
    for (WTButton* button : {m_outlets.ptwtButton.data(), m_outlets.xgsgButotn.data()})
        connect(button, &QAbstractButton::clicked, this, [this, button] { clickSelectToolMenuButton(button); });
    connect(m_outlets.switchUserInfoViewButton, &QAbstractButton::clicked, this,
            &JiaoYiViewController::clickSwitchUserInfoViewButton);
    loadUserInfoView();
    const JYPlistManage& plist = injectedOrShared(m_with.plist, &JYPlistManage::shareInstance);
    const QStringList menu = plist.getConfigValueArrayForSectionName(MainMenuSection).toStringList();
    titleButtons(menu);
    // Pages are set only for a non-empty menu; the tool buttons are given to the pages view either
    // way.
    if (!menu.isEmpty())
        m_outlets.rightPagesView->setPageViews(pagesOf(menu));
    m_outlets.rightPagesView->setToolBarButtons({m_outlets.ptwtButton, m_outlets.xgsgButotn});
    upThemes();
}

void JiaoYiViewController::loadUserInfoView()
{
    // The panel is built only once.
    if (m_jyUserInfoView)
        return;
    QVBaseTradeView* container = m_outlets.baseViewForUserInfoView;
    m_jyUserInfoView = QVBaseTradeView::loadFormNibName<JYUserInfoView>(u"JYUserInfoView"_s, m_with.layouts);
    m_isDuringAnimation = false;
    // The first switch moves by the full container width, so the container ends at width 0.
    m_deltaX = container->width();
    // The tip is set before the null check, so the button reads "hide" even when the panel failed
    // to load.
    m_outlets.switchUserInfoViewButton->setToolTip(HideTip);
    if (!m_jyUserInfoView)
        return;
    m_jyUserInfoView->setDelegate(this);
    m_jyUserInfoView->setParent(container);
    m_jyUserInfoView->setGeometry(container->rect());
    // Only the height follows: while the container narrows the panel is cut, not squeezed.
    AutoresizingMask::set(m_jyUserInfoView, AutoresizingMask::FlexibleHeight);
    m_jyUserInfoView->show();
    m_jyUserInfoView->didLoad();
}

// Button i takes menu entry i; one whose entry the page does not know is hidden.
void JiaoYiViewController::titleButtons(const QStringList& menu)
{
    // An empty menu leaves button texts as they are and hides none.
    if (menu.isEmpty())
        return;
    const QList<WTButton*> buttons{m_outlets.ptwtButton, m_outlets.xgsgButotn};
    for (qsizetype position = 0; position < buttons.size(); ++position) {
        // value() gives an empty string past the menu's end, so a shorter menu hides the remaining
        // buttons.
        const QString entry = menu.value(position);
        if (entry == OrdinaryEntry) {
            buttons[position]->setText(OrdinaryTitle);
            // The ordinary page's position is remembered for the simulated-account case.
            m_ordinaryPageIndex = quint64(position);
        } else if (entry == NewSharesEntry) {
            buttons[position]->setText(NewSharesEntry);
        } else {
            buttons[position]->hide();
        }
    }
}

QList<QVBaseTradeView*> JiaoYiViewController::pagesOf(const QStringList& menu) const
{
    QList<QVBaseTradeView*> pages;
    for (const QString& entry : menu) {
        QVBaseTradeView* page = nullptr;
        // Entries other than the two known ones yield no page and are skipped.
        if (entry == OrdinaryEntry)
            page = QVBaseTradeView::loadFormNibName<JYOtherFromPTWTView>(JYOtherFromPTWTView::LayoutName, m_with.layouts);
        else if (entry == NewSharesEntry)
            page = QVBaseTradeView::loadFormNibName<JYXinGuShenGou>(JYXinGuShenGou::LayoutName, m_with.layouts);
        if (page)
            pages.append(page);
    }
    return pages;
}

void JiaoYiViewController::viewDidAppear()
{
    // Runs before the base hook, so the fetch starts first.
    m_newStockList.requestUnlessFetchedToday();
    JYBaseViewController::viewDidAppear();
    m_bridge.setIsTradeVisible(true);
    if (const std::shared_ptr<UserModel> account = users().getActiveUser())
        account->getCacheDataObject().setNeedRefreshQuotaData(true);
    upPageViewSelectedIndexForActiveUser();
}

void JiaoYiViewController::viewDidDisappear()
{
    JYBaseViewController::viewDidDisappear();
    m_bridge.setIsTradeVisible(false);
    upPageViewSelectedIndexForActiveUser();
}

void JiaoYiViewController::shouldReloadQuotaData()
{
    JYBaseViewController::shouldReloadQuotaData();
    // A hidden page does not flag the quote data.
    if (!isVisible())
        return;
    if (const std::shared_ptr<UserModel> account = users().getActiveUser())
        account->getCacheDataObject().setNeedRefreshQuotaData(true);
}

void JiaoYiViewController::shouldReloadTradeData()
{
    JYBaseViewController::shouldReloadTradeData();
    m_newStockList.requestNewStockList();
}

void JiaoYiViewController::shouldReloadThemes()
{
    JYBaseViewController::shouldReloadThemes();
    upThemes();
}

void JiaoYiViewController::shouldClearTradeDataWithTradeLogin()
{
    JYBaseViewController::shouldClearTradeDataWithTradeLogin();
    upPageViewSelectedIndexForActiveUser();
}

void JiaoYiViewController::clickSelectToolMenuButton(QAbstractButton* sender)
{
    if (!sender)
        return;
    // The tag gives the page index, which is stored for the active account before it is selected.
    const qint64 index = sender->property(JYPagesView::TagProperty).toLongLong();
    if (const std::shared_ptr<UserModel> account = users().getActiveUser())
        account->getJYViewStateModel().setNJiaoYiViewController_MainView_SelectedIndex(index);
    selectPage(index);
}

void JiaoYiViewController::upPageViewSelectedIndexForActiveUser()
{
    if (const std::shared_ptr<UserModel> account = users().getActiveUser())
        account->getCacheDataObject().setNeedRefreshQuotaData(false);
    selectPage(rememberedIndex());
}

void JiaoYiViewController::changeSelectedToolMenuWithType(qint64 type)
{
    WTButton* newShares = m_outlets.xgsgButotn;
    // The simulated type forces and remembers the ordinary page and hides the new-share button;
    // any other type restores the remembered page and shows the button again.
    if (type == SimulatedAccountShown) {
        if (const std::shared_ptr<UserModel> account = users().getActiveUser())
            account->getJYViewStateModel().setNJiaoYiViewController_MainView_SelectedIndex(qint64(m_ordinaryPageIndex));
        selectPage(qint64(m_ordinaryPageIndex));
        if (newShares && !newShares->isHidden())
            newShares->hide();
        return;
    }
    selectPage(rememberedIndex());
    if (newShares && newShares->isHidden())
        newShares->show();
}

qint64 JiaoYiViewController::rememberedIndex() const
{
    const std::shared_ptr<UserModel> account = users().getActiveUser();
    // Without an active account the first page is used.
    return account ? account->getJYViewStateModel().nJiaoYiViewController_MainView_SelectedIndex() : 0;
}

// A negative index reads as one past the pages: nothing changes.
void JiaoYiViewController::selectPage(qint64 index)
{
    if (m_outlets.rightPagesView)
        m_outlets.rightPagesView->setSelectedIndex(quint64(index));
}

void JiaoYiViewController::clickSwitchUserInfoViewButton()
{
    // Clicks during an animation, or without outlets, are ignored.
    if (m_isDuringAnimation || !m_outlets.isComplete())
        return;
    animateSwitch();
    // animateSwitch used the old sign; e.g. container 200 and pages 800: the first switch gives
    // left 0 and pages width 1000, deltaX becomes -200, and the next gives left 200 and width 800.
    m_deltaX = -m_deltaX;
    showSwitchState();
}

// Frames in the platform's terms: the container narrows by deltaX, the pages view and the tool
// menu take the freed width on their left.
void JiaoYiViewController::animateSwitch()
{
    const QRectF container = FrameConversion::frame(m_outlets.baseViewForUserInfoView);
    const QRectF pages = FrameConversion::frame(m_outlets.rightPagesView);
    const QRectF menu = FrameConversion::frame(m_outlets.headToolMenuView);
    const double left = container.width() - m_deltaX;
    const double rightWidth = pages.width() + m_deltaX;
    const QList<std::pair<QWidget*, QRectF>> targets{
        {m_outlets.baseViewForUserInfoView, QRectF(0, 0, left, container.height())},
        {m_outlets.rightPagesView, QRectF(left, 0, rightWidth, pages.height())},
        {m_outlets.headToolMenuView, QRectF(left, menu.y(), rightWidth, menu.height())},
    };
    auto* group = new QParallelAnimationGroup(this);
    // Platform frames are converted to Qt geometry with the parent's height.
    const double parentHeight = view()->height();
    for (const auto& [widget, frame] : targets) {
        auto* move = new QPropertyAnimation(widget, "geometry", group);
        move->setDuration(int(m_with.switchAnimationDuration.count()));
        move->setEndValue(FrameConversion::toQt(frame, parentHeight).toRect());
        group->addAnimation(move);
    }
    // The flag clears only when the whole group has finished; the group deletes itself when
    // stopped.
    connect(group, &QAbstractAnimation::finished, this, [this] { m_isDuringAnimation = false; });
    m_isDuringAnimation = true;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void JiaoYiViewController::showSwitchState()
{
    // A collapsed panel is hidden and its container told it disappeared; an open one is shown and
    // told it appeared, then the arrow and tip follow.
    const bool collapsed = isCollapsed();
    if (m_jyUserInfoView)
        m_jyUserInfoView->setHiddenForFrame(collapsed);
    if (collapsed)
        m_outlets.baseViewForUserInfoView->didDisappear();
    else
        m_outlets.baseViewForUserInfoView->didAppear();
    showSwitchImage();
    m_outlets.switchUserInfoViewButton->setToolTip(collapsed ? ShowTip : HideTip);
}

// The arrow follows the panel's state, also when the skin reloads while it is collapsed.
void JiaoYiViewController::showSwitchImage()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    m_outlets.switchUserInfoViewButton->setBackgroundImage(
        BundleImage::named(isCollapsed() ? skin.button_SwitchRight_BgPic() : skin.button_SwitchLeft_BgPic()));
}

void JiaoYiViewController::upThemes()
{
    // Without outlets no skin is applied.
    if (!m_outlets.isComplete())
        return;
    ToolMenuBarSkin::apply(*m_outlets.headToolMenuView);
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    QVBaseTradeView* container = m_outlets.baseViewForUserInfoView;
    container->setJyBackgroundColor(skin.window_contentView_BgColor());
    container->setRightBorder(true);
    container->setBorderColor(skin.broder_main_Color());
    container->setBorderWidth(skin.border_main_Width());
    container->update();
    WTButton* button = m_outlets.switchUserInfoViewButton;
    button->setRightBorder(true);
    button->setBorderColor(skin.broder_Color());
    button->setBorderWidth(skin.border_Width());
    showSwitchImage();
    button->update();
}

const UserManager& JiaoYiViewController::users() const
{
    // The injected user manager when given, else the shared one.
    return injectedOrShared(m_with.users, &UserManager::shareInstance);
}
