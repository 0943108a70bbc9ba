/*
 * Runs the self-stock page: it makes two container controllers, one for the self stocks at tab 0
 * and one for the recently viewed stocks at tab 1, and hands them to the base page with a menu
 * button for each. A button click selects its tab in the container tab bar and marks itself as the
 * selected menu item. viewDidLoad runs the base setup, creates the containers, applies the menu
 * state, opens on tab 0 and applies the theme, in that order. Theme changes are passed on to the
 * title header only when fenShiTitleVC returns one.
 */
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/Drawing/FKTitleViewController.h"
#include "GUI_Layer/ViewController/RecentlyStockContainerController.h"
#include "GUI_Layer/ViewController/SelfStockContainerController.h"

using namespace Qt::StringLiterals;

// The factory is only stored here and may stay null; it reaches the containers when
// initViewController creates them.
ZiXuanGuViewController::ZiXuanGuViewController(QObject* parent, NotificationCenter* center,
                                               ContainerPartsFactory* parts)
    : ContainerMenuPage(parent, center)
    , m_parts(parts)
{
}

ZiXuanGuViewController::~ZiXuanGuViewController() = default;

// The buttons' tags, the containers' ids, are their tabs.
void ZiXuanGuViewController::addMenuButtons(QVBaseView* bar)
{
    m_ziXuanStock = makeMenuButton(bar, u"自选股"_s, SelfStockTab);
    m_recentlyStock = makeMenuButton(bar, u"最近浏览"_s, RecentlyTab);
    // The button fields are QPointers, so they read null once a button is destroyed.
    connect(m_ziXuanStock, &QVButton::clicked, this, &ZiXuanGuViewController::quanBuZiXuanBtnClicked);
    connect(m_recentlyStock, &QVButton::clicked, this, &ZiXuanGuViewController::zuiJinLinLanBtnClicked);
}

void ZiXuanGuViewController::viewDidLoad()
{
    ContainerMenuPage::viewDidLoad();
    initViewController();
    initSelfObjects();
    setErJiMenuState();
    // The page opens on the self stocks, and the button selection is set to match; the title
    // header is not reset on this path.
    containerTabs()->setSelectedIndex(SelfStockTab);
    setSelectedItem(m_ziXuanStock);
    // The theme is applied last, after the containers and menu already exist.
    applyCurrentTheme();
}

void ZiXuanGuViewController::initViewController()
{
    NotificationCenter* center = &notificationCenter();
    // The null checks let initViewController run again without making second containers; both are
    // created with no QObject parent.
    if (!m_selfStockContainerController) {
        m_selfStockContainerController = new SelfStockContainerController(nullptr, center, m_parts);
        // Each container's id is its tab number, the same value the matching button carries as its
        // tag.
        m_selfStockContainerController->setupControllerID(SelfStockTab);
    }
    if (!m_recentlyStockContainerController) {
        m_recentlyStockContainerController = new RecentlyStockContainerController(nullptr, center, m_parts);
        m_recentlyStockContainerController->setupControllerID(RecentlyTab);
    }
    // The list order must match the Tab values, since setSelectedIndex(SelfStockTab) picks entry 0
    // and RecentlyTab picks entry 1.
    setContainers({m_selfStockContainerController, m_recentlyStockContainerController});
}

void ZiXuanGuViewController::initSelfObjects()
{
    ContainerMenuPage::initSelfObjects();
    m_ziXuanStock->setIsSelected(true);
}

// The page keeps no list of its buttons: the two are handed over anew, and none has a left
// border.
void ZiXuanGuViewController::setErJiMenuState()
{
    // The base setErJiMenuState reads these items, so they are set before it runs.
    setMenuItems({m_ziXuanStock, m_recentlyStock});
    ContainerMenuPage::setErJiMenuState();
}

QVButton* ZiXuanGuViewController::ziXuanStock()
{
    // view() forces the view to load, so the button exists when it is returned.
    view();
    return m_ziXuanStock;
}

QVButton* ZiXuanGuViewController::recentlyStock()
{
    view();
    return m_recentlyStock;
}

void ZiXuanGuViewController::quanBuZiXuanBtnClicked()
{
    containerTabs()->setSelectedIndex(SelfStockTab);
    setSelectedItem(m_ziXuanStock);
}

// Six entries, so that the header shows them: "--" as name and code, and the average-line
// legend of a market of stock type 0.
void ZiXuanGuViewController::zuiJinLinLanBtnClicked()
{
    // With no header, the reset is skipped but the tab still switches.
    if (FKTitleViewController* header = fenShiTitleVC())
        header->reloadTitleView({u"--"_s, u"--"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s});
    containerTabs()->setSelectedIndex(RecentlyTab);
    setSelectedItem(m_recentlyStock);
}

void ZiXuanGuViewController::resetThemeToWhite()
{
    if (FKTitleViewController* header = fenShiTitleVC())
        header->resetThemeToWhite();
}

void ZiXuanGuViewController::resetThemeToBlack()
{
    if (FKTitleViewController* header = fenShiTitleVC())
        header->resetThemeToBlack();
}
