/*
 * Picks, creates and shows the page container for the market of the stock in the page's
 * parameters, then routes input to it. A dictionary maps each market to a container class name,
 * falling back to FallbackContainer. Containers live in the tab bar, where they are found by their
 * Qt class name; the registry creates one the first time it is needed. Keys, shortcuts, gestures
 * and notifications reach the current container only when it implements the matching capability
 * interface, checked with dynamic_cast. Theme and left-pane changes go to every container made so
 * far, and vertical wheel scrolling steps the left list instead.
 */
#include "GeGuViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerCompanyProfile.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerExRights.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerGestures.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerKeys.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerLeftPane.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistry.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerStockHooks.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerUpdating.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageInputEvent.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/QVPageBaseViewController.h"
#include "GUI_Layer/WindowController/WebLinkPolicy.h"
#include "GUI_Layer/WindowController/WebWindow.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"
#include "Platform/WebModule.h"
#include "Public/AppNotifications.h"
#include "Platform/InjectedOrShared.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// These are exact Qt class names, compared with classNameOf, so a subclass of a listed container
// does not match.
constexpr std::array<QByteArrayView, 4> ExRightsContainers{
    "AGuPageContainerController", "GangGuPageContainerController", "MeiGuPageContainerController",
    "FundPageContainerController"};
constexpr std::array<QByteArrayView, 5> CompanyProfileContainers{
    "AGuPageContainerController", "IndexPageContainerController", "GangGuPageContainerController",
    "MeiGuPageContainerController", "FundPageContainerController"};

// A null object gives an empty view, which matches no entry in either list.
QByteArrayView classNameOf(const QObject* object)
{
    return object ? QByteArrayView(object->metaObject()->className()) : QByteArrayView();
}

} // namespace

GeGuViewController::GeGuViewController(QObject* parent, NotificationCenter* center)
    : QVBaseViewController(parent, center)
{
}

GeGuViewController::~GeGuViewController() = default;

QString GeGuViewController::defaultMarketPageRelationPath()
{
    return u":/MarketPageRelation.plist"_s;
}

bool GeGuViewController::takesExRightsShortcuts(QByteArrayView className)
{
    return std::ranges::find(ExRightsContainers, className) != ExRightsContainers.end();
}

bool GeGuViewController::takesCompanyProfileShortcut(QByteArrayView className)
{
    return std::ranges::find(CompanyProfileContainers, className) != CompanyProfileContainers.end();
}

// Null when no container is current, or when the current one lacks the interface.
template<typename Capability>
Capability* GeGuViewController::currentAs() const
{
    return dynamic_cast<Capability*>(m_currentPageContainerController.data());
}

// Visits every container already made in the tab bar, not just the one shown. Does nothing while
// the tab bar pointer is null.
template<typename Capability, typename Call>
void GeGuViewController::forEachContainer(Call call) const
{
    if (!m_geGuStockTypeTabbarController)
        return;
    for (ViewController* container : m_geGuStockTypeTabbarController->viewControllers())
        if (auto* capable = dynamic_cast<Capability*>(container))
            call(*capable);
}

// ---- Page switch

void GeGuViewController::updatePageControllerView()
{
    // Posted before the parameter check, so even an update that changes nothing still posts it.
    postCloseHistory();
    const QVariantMap params = getParamsOfCurrentComponent();
    const QString code = params.value(u"StockCode"_s).toString();
    const QString market = params.value(u"Market"_s).toString();
    // Without both a code and a market, the shown container and its parameters stay as they are.
    if (code.isEmpty() || market.isEmpty())
        return;
    ViewController* container = showContainer(containerClassFor(market));
    if (!container)
        return;
    m_currentPageContainerController = container;
    handParams(container);
}

void GeGuViewController::refreshAllModules()
{
    setShouldRefresh(false);
    updatePageControllerView();
}

void GeGuViewController::postCloseHistory()
{
    notificationCenter().post(AppNotification::closeHistoryFSNotification);
}

QString GeGuViewController::containerClassFor(const QString& market) const
{
    // A market missing from the dictionary, or mapped to an empty name, gets FallbackContainer.
    const QString name = m_marketPageRelationDic.value(market).toString();
    return name.isEmpty() ? QString::fromLatin1(FallbackContainer) : name;
}

// The container of that exact class, made and appended the first time; null when no class
// has the name (the container shown before stays).
ViewController* GeGuViewController::showContainer(const QString& className)
{
    // Forces the view to load, so the tab bar exists before it is searched.
    view();
    const QList<ViewController*> containers = m_geGuStockTypeTabbarController->viewControllers();
    const QByteArray name = className.toLatin1();
    for (qsizetype i = 0; i < containers.size(); ++i) {
        if (classNameOf(containers[i]) == QByteArrayView(name)) {
            m_geGuStockTypeTabbarController->setSelectedIndex(quint64(i));
            return containers[i];
        }
    }
    ViewController* created = createContainer(className);
    if (!created)
        return nullptr;
    // The new container is appended last and selected at the old count: with two already made, it
    // goes to index 2.
    m_geGuStockTypeTabbarController->setViewControllers(containers + QList<ViewController*>{created});
    m_geGuStockTypeTabbarController->setSelectedIndex(quint64(containers.size()));
    // Only a newly made container is given the URL callback; a reused one keeps what it already
    // has.
    adoptOpenURLBlock(created);
    return created;
}

ViewController* GeGuViewController::createContainer(const QString& className)
{
    // Uses the registry injected in the parts, otherwise the shared one. The new container's
    // parent is the tab bar.
    const PageContainerRegistry& registry = injectedOrShared(m_parts.containers, &PageContainerRegistry::shared);
    return registry.create(className, m_geGuStockTypeTabbarController, &notificationCenter());
}

void GeGuViewController::adoptOpenURLBlock(ViewController* container)
{
    auto* page = qobject_cast<QVPageBaseViewController*>(container);
    if (!page)
        return;
    // A callback the container has already set is left in place.
    if (!page->myOpenURLBlock()) {
        // Held weakly, so a URL opened after this page is gone does nothing.
        const QPointer<GeGuViewController> self(this);
        page->setMyOpenURLBlock([self](const QString& url) {
            if (self)
                self->openURL(url);
        });
    }
}

void GeGuViewController::openURL(const QString& url)
{
    postCloseHistory();
    // The web module loads with the first address opened, never with the page.
    if (!m_newsViewWC) {
        WebModule* web = WebModule::shared();
        // With no web module, the address is dropped and no window is made.
        if (!web)
            return;
        // Made once, with this page as parent, and reused for every later address.
        m_newsViewWC = web->createWebWindow(&notificationCenter(), WebLinkPolicy(), this);
    }
    m_newsViewWC->showWindow();
    m_newsViewWC->requestURLWithString(url);
}

// The container keeps every key of its own parameters but the stock.
void GeGuViewController::handParams(ViewController* container)
{
    // Both casts must succeed; a container lacking either gets no parameters and no update. For
    // example, the container's own {StockCode: old, Market: old, X: 1} becomes {StockCode: new,
    // Market: new, X: 1} before it updates.
    auto* page = qobject_cast<QVBaseViewController*>(container);
    auto* updating = dynamic_cast<PageContainerUpdating*>(container);
    if (!page || !updating)
        return;
    QVariantMap params = page->getParamsOfCurrentComponent();
    const QVariantMap own = getParamsOfCurrentComponent();
    params.insert(u"StockCode"_s, own.value(u"StockCode"_s));
    params.insert(u"Market"_s, own.value(u"Market"_s));
    page->setParams(params);
    updating->updatePageControllerView();
}

// ---- Keys and shortcuts

bool GeGuViewController::keyDownInMainWindow(QKeyEvent* event)
{
    // False when nothing is current or the container does not take keys, so the key counts as not
    // taken.
    auto* keys = currentAs<PageContainerKeys>();
    return keys && keys->keyDownInMainWindow(event);
}

bool GeGuViewController::ESCKeyDown()
{
    auto* keys = currentAs<PageContainerKeys>();
    return keys && keys->ESCKeyDown();
}

void GeGuViewController::quickKeyFromSuper(const QString& code)
{
    // Needs the page base class, not a capability interface.
    if (auto* page = qobject_cast<QVPageBaseViewController*>(m_currentPageContainerController))
        page->quickKeyFromSuper(code);
}

void GeGuViewController::switchFenShiKLine()
{
    if (auto* keys = currentAs<PageContainerKeys>())
        keys->switchFenShiKLine();
}

void GeGuViewController::switchKLineCycle()
{
    if (auto* keys = currentAs<PageContainerKeys>())
        keys->switchKLineCycle();
}

void GeGuViewController::upArrowKeyDown()
{
    if (auto* keys = currentAs<PageContainerKeys>())
        keys->upArrowKeyDown();
}

void GeGuViewController::downArrowKeyDown()
{
    if (auto* keys = currentAs<PageContainerKeys>())
        keys->downArrowKeyDown();
}

void GeGuViewController::leftArrowKeyDown()
{
    if (auto* keys = currentAs<PageContainerKeys>())
        keys->leftArrowKeyDown();
}

void GeGuViewController::rightArrowKeyDown()
{
    if (auto* keys = currentAs<PageContainerKeys>())
        keys->rightArrowKeyDown();
}

void GeGuViewController::shortcutKeyToQianFuQuan()
{
    // Two gates: the class name must be in the list, and the container must implement
    // PageContainerExRights.
    if (!takesExRightsShortcuts(classNameOf(m_currentPageContainerController)))
        return;
    if (auto* exRights = currentAs<PageContainerExRights>())
        exRights->shortcutKeyToQianFuQuan();
}

void GeGuViewController::shortcutKeyToHouFuQuan()
{
    if (!takesExRightsShortcuts(classNameOf(m_currentPageContainerController)))
        return;
    if (auto* exRights = currentAs<PageContainerExRights>())
        exRights->shortcutKeyToHouFuQuan();
}

// As if the container's own profile button had been pressed.
void GeGuViewController::showGeGuZiLiao()
{
    // The same two gates as the ex-rights shortcuts, using the profile list and
    // PageContainerCompanyProfile.
    if (!takesCompanyProfileShortcut(classNameOf(m_currentPageContainerController)))
        return;
    if (auto* profile = currentAs<PageContainerCompanyProfile>())
        profile->geguClick(profile->companyProfileButton());
}

// ---- Gestures

void GeGuViewController::scrollWheel(const PageInputEvent& event)
{
    // Mostly horizontal scrolling goes to the container. Equal deltas count as vertical and step
    // the list.
    const double dy = std::abs(event.scrollingDeltaY);
    const double dx = std::abs(event.scrollingDeltaX);
    if (dy < dx) {
        if (auto* gestures = currentAs<PageContainerGestures>())
            gestures->passScrollingToGeGuWithEvent(event);
        return;
    }
    const QPoint inView = view()->mapFromGlobal(event.globalPosition.toPoint());
    // Vertical scrolling steps the list only when the pointer is over the page and the vertical
    // delta is at least 3.
    if (!view()->rect().contains(inView) || dy < WheelThreshold)
        return;
    // The timestamp moves only when a step is taken. With the last step at 10.0, an event at 10.4
    // is dropped and one at 10.6 steps.
    if (event.timestamp - m_currentTime <= WheelInterval)
        return;
    if (event.deltaY == 0)
        return;
    // A positive deltaY moves one row back (-1); a negative one moves one row on (+1).
    stepLeftList(event.deltaY > 0 ? -1 : 1);
    m_currentTime = event.timestamp;
}

void GeGuViewController::magnifyWithEvent(const PageInputEvent& event)
{
    if (auto* gestures = currentAs<PageContainerGestures>())
        gestures->passMagnifyToGeGuWithEvent(event);
}

bool GeGuViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Wheel and zoom gestures on the page view are consumed here and never reach the base filter.
    // Other gesture types and all other events do reach it.
    const bool onPage = isViewLoaded() && watched == view();
    if (onPage && event->type() == QEvent::Wheel) {
        scrollWheel(PageInputEvent::fromWheel(*static_cast<QWheelEvent*>(event)));
        return true;
    }
    if (onPage && event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            magnifyWithEvent(PageInputEvent::fromGesture(*gesture));
            return true;
        }
    }
    // The type first: a view being destroyed still sends events, and its pointer must not be
    // compared as the view it no longer is.
    if (event->type() == QEvent::Resize && onPage)
        layoutPanes();
    else if (event->type() == QEvent::Resize && watched == m_leftView)
        layoutLeftPane();
    return QVBaseViewController::eventFilter(watched, event);
}

// ---- Left pane state, notifications and themes

void GeGuViewController::leftViewStateChange()
{
    // Flips between collapsed and expanded. With a delta of 260, the width goes from 260 to 0 and
    // the delta becomes -260, so the next call brings the width back to 260.
    const double delta = m_leftDeltaX;
    m_leftPaneWidth -= delta;
    m_leftDeltaX = -delta;
    layoutPanes();
    // Every container made so far is told, not just the one shown.
    forEachContainer<PageContainerLeftPane>([](PageContainerLeftPane& container) { container.leftViewHiddenChange(); });
}

void GeGuViewController::observeNotifications()
{
    // The self-stock and title notifications go only to the current container, and only if it
    // takes stock hooks.
    NotificationCenter& center = notificationCenter();
    center.addObserver(this, AppNotification::selfStockChangeNotification, [this](const Notification&) {
        if (auto* hooks = currentAs<PageContainerStockHooks>())
            hooks->actionForSelfStockUpdate();
    });
    center.addObserver(this, AppNotification::fkTitleViewDataShouldUpdateNotification,
                       [this](const Notification& notification) {
                           if (auto* hooks = currentAs<PageContainerStockHooks>())
                               hooks->updateFenShiKLineTitle(notification);
                       });
    center.addObserver(this, AppNotification::GeGuViewControllerLeftViewStateChange,
                       [this](const Notification&) { leftViewStateChange(); });
}

void GeGuViewController::resetThemeToWhite()
{
    applyTheme(&QVBaseViewController::resetThemeToWhite);
}

// Both themes keep the page's panes white; only the containers draw the theme.
void GeGuViewController::resetThemeToBlack()
{
    applyTheme(&QVBaseViewController::resetThemeToBlack);
}

void GeGuViewController::applyTheme(void (QVBaseViewController::*hook)())
{
    // Only direct children of the page view that are QVBaseView are painted white; deeper views
    // are untouched.
    for (QObject* child : view()->children()) {
        if (auto* pane = qobject_cast<QVBaseView*>(child)) {
            pane->setBackgroundColor(Qt::white);
            pane->update();
        }
    }
    // Calls the same base hook on every container made so far, through the member pointer.
    forEachContainer<QVBaseViewController>([hook](QVBaseViewController& container) { (container.*hook)(); });
}

void GeGuViewController::viewDidDisappear()
{
    // Disappearing only posts the close-history notification, as page switches and URL opens do.
    postCloseHistory();
}
