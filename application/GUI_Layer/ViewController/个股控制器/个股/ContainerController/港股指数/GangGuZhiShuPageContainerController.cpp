/*
 * Builds the HK and overseas index page on the family base. The base is told it lacks the news
 * list, related quotes, tick list, web view and forum window. In the tick list's place, the right
 * column gets a major-index list from the container's own maker. Start-up makes only the chart
 * children, places the list and opens the intraday mode. Theme changes reach the list after the
 * base. Leaving the screen runs the base's handling and then cancels the pushes through
 * deleteOrderAGuVC.
 */
#include "GangGuZhiShuPageContainerController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageTopPanel.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuZhiShuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股指数/GangGuZhiShuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股指数/GangGuZhiShuRightTopViewController.h"

namespace {

const PageContainerRegistrar registrar{"GangGuZhiShuPageContainerController",
                                       PageContainerRegistry::factoryOf<GangGuZhiShuPageContainerController>()};

} // namespace

// The base is built first, from parts as given; only after that is the list's maker moved out of
// parts.
GangGuZhiShuPageContainerController::GangGuZhiShuPageContainerController(Parts parts, QObject* parent,
                                                                         NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::HongKongZhiShu, parts, &programChildren,
                                    {LackedChild::NewsList, LackedChild::RelatedQuotes, LackedChild::TickList,
                                     LackedChild::WebView, LackedChild::WebWindow},
                                    parent, center)
    , m_makeMajorIndexList(std::move(parts.makeMajorIndexList))
{
    // After this fallback m_makeMajorIndexList is never empty, so initAllView can always make the
    // list.
    if (!m_makeMajorIndexList)
        m_makeMajorIndexList = [] { return std::make_unique<GangGuZhiShuRightBottomViewController>(); };
}

GangGuZhiShuPageContainerController::~GangGuZhiShuPageContainerController() = default;

FamilyPageChildren GangGuZhiShuPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    children.makeHolder = [] { return std::make_unique<GangGuZhiShuPanKouContainerController>(); };
    children.makeTopPanel = [] { return std::make_unique<GangGuZhiShuRightTopViewController>(); };
    return children;
}

FamilyPageContainerLayout::Geometry GangGuZhiShuPageContainerController::layoutGeometry() const
{
    // The standard geometry with its bottom pane removed, since nothing on this page fills it.
    return FamilyPageContainerLayout::withoutBottomPane(FamilyPageContainerLayout::standard());
}

// ---- Start-up

// The top panel gets no statistics action and no forum callback; the list is only placed.
void GangGuZhiShuPageContainerController::initAllView()
{
    // Order matters. The charts come first, then the list is made and placed in the right column,
    // then the intraday mode is opened and its button marked as selected.
    initChartChildren(IntradayInstanceId);
    placeRightColumnPanels(m_majorIndexList, m_makeMajorIndexList);
    fenshiClick(menu().fenshiBtn);
    setSelectedItem(menu().fenshiBtn);
}

void GangGuZhiShuPageContainerController::setMyOpenURLBlock(const OpenURLBlock& block)
{
    // The qualified call goes straight to QVPageBaseViewController and skips
    // FamilyPageContainerController's override.
    QVPageBaseViewController::setMyOpenURLBlock(block);
}

// ---- Leaving the screen and themes

void GangGuZhiShuPageContainerController::viewDidDisappear()
{
    FamilyPageContainerController::viewDidDisappear();
    deleteOrderAGuVC();
}

void GangGuZhiShuPageContainerController::resetThemeToWhite()
{
    FamilyPageContainerController::resetThemeToWhite();
    // The list exists only after initAllView has placed it, so a theme change before start-up
    // reaches only the base.
    if (m_majorIndexList)
        m_majorIndexList->resetThemeToWhite();
}

void GangGuZhiShuPageContainerController::resetThemeToBlack()
{
    FamilyPageContainerController::resetThemeToBlack();
    if (m_majorIndexList)
        m_majorIndexList->resetThemeToBlack();
}
