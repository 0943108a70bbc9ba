#include "GangGuZhiShuPageContainerController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageTopPanel.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuZhiShuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股指数/GangGuZhiShuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股指数/GangGuZhiShuRightTopViewController.h"

using namespace Qt::StringLiterals;

namespace {

const PageContainerRegistrar registrar{"GangGuZhiShuPageContainerController",
                                       PageContainerRegistry::factoryOf<GangGuZhiShuPageContainerController>()};

// The page has charts and a right column only, whatever the children offer.
FamilyPageChildren chartsAndRightColumnOnly(FamilyPageChildren children)
{
    children.makeNewsList = {};
    children.makeRelatedQuotes = {};
    children.makeTickList = {};
    children.makeWebView = {};
    children.makeWebWindow = {};
    return children;
}

} // namespace

GangGuZhiShuPageContainerController::GangGuZhiShuPageContainerController(QObject* parent, NotificationCenter* center)
    : GangGuZhiShuPageContainerController(Parts{}, parent, center)
{
}

GangGuZhiShuPageContainerController::GangGuZhiShuPageContainerController(Parts parts, QObject* parent,
                                                                         NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::HongKongZhiShu,
                                    chartsAndRightColumnOnly(parts.children.makeHeader ? parts.children
                                                                                       : programChildren()),
                                    parts.services, parent, center)
    , m_parts(std::move(parts))
{
    if (!m_parts.makeMajorIndexList)
        m_parts.makeMajorIndexList = [] { return std::make_unique<GangGuZhiShuRightBottomViewController>(); };
}

GangGuZhiShuPageContainerController::~GangGuZhiShuPageContainerController() = default;

FamilyPageChildren GangGuZhiShuPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    children.makeHolder = [] { return std::make_unique<GangGuZhiShuPanKouContainerController>(); };
    children.makeTopPanel = [] { return std::make_unique<GangGuZhiShuRightTopViewController>(); };
    return children;
}

QWidget* GangGuZhiShuPageContainerController::buildLayout(FamilyPageOutlets& outlets)
{
    if (m_parts.layout)
        return m_parts.layout(outlets);
    return FamilyPageContainerLayout::build(
        u"GangGuZhiShuPageContainerController"_s,
        FamilyPageContainerLayout::withoutBottomPane(FamilyPageContainerLayout::standard()),
        FamilyPageContainerLayout::Menu::ChartsOnly, outlets);
}

// ---- Start-up

void GangGuZhiShuPageContainerController::viewDidLoad()
{
    FamilyPageContainerController::viewDidLoad();
    initSelfObjects();
    setErJiMenuState();
    initAllView();
}

// The top panel gets no statistics action and no forum callback; the list is only placed.
void GangGuZhiShuPageContainerController::initAllView()
{
    initChartChildren(IntradayInstanceId);
    placeRightColumnPanels(m_majorIndexList, m_parts.makeMajorIndexList);
    fenshiClick(menu().fenshiBtn);
    setSelectedItem(menu().fenshiBtn);
}

void GangGuZhiShuPageContainerController::setMyOpenURLBlock(const OpenURLBlock& block)
{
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
    if (m_majorIndexList)
        m_majorIndexList->resetThemeToWhite();
}

void GangGuZhiShuPageContainerController::resetThemeToBlack()
{
    FamilyPageContainerController::resetThemeToBlack();
    if (m_majorIndexList)
        m_majorIndexList->resetThemeToBlack();
}
