#include "GangGuPageContainerController.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightTopViewController.h"
#include "Public/QVTools.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const PageContainerRegistrar registrar{"GangGuPageContainerController",
                                       PageContainerRegistry::factoryOf<GangGuPageContainerController>()};

// The HK page has neither related quotes nor a forum window, whatever the children offer.
FamilyPageChildren hongKongPageChildren(FamilyPageChildren children)
{
    children.makeRelatedQuotes = {};
    children.makeWebWindow = {};
    return children;
}

} // namespace

GangGuPageContainerController::GangGuPageContainerController(QObject* parent, NotificationCenter* center)
    : GangGuPageContainerController(Parts{}, parent, center)
{
}

GangGuPageContainerController::GangGuPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::HongKongSingleStock,
                                    hongKongPageChildren(parts.children.makeHeader ? parts.children
                                                                                   : programChildren()),
                                    parts.services, parent, center)
    , m_parts(std::move(parts))
{
}

FamilyPageChildren GangGuPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    children.makeHolder = [] { return std::make_unique<GangGuPanKouContainerViewController>(); };
    children.makeTopPanel = [] { return std::make_unique<GangGuRightTopViewController>(); };
    children.makeTickList = [] { return std::make_unique<GangGuRightBottomViewController>(); };
    return children;
}

QWidget* GangGuPageContainerController::buildLayout(FamilyPageOutlets& outlets)
{
    if (m_parts.layout)
        return m_parts.layout(outlets);
    return FamilyPageContainerLayout::build(u"GangGuPageContainerController"_s, FamilyPageContainerLayout::standard(),
                                            FamilyPageContainerLayout::Menu::Charts, outlets);
}

// ---- Start-up

void GangGuPageContainerController::viewDidLoad()
{
    FamilyPageContainerController::viewDidLoad();
    initSelfObjects();
    setErJiMenuState();
    initAllView();
}

void GangGuPageContainerController::initAllView()
{
    initFamilyChildren(IntradayInstanceId);
}

// ---- Leaving the screen

void GangGuPageContainerController::viewDidDisappear()
{
    FamilyPageContainerController::viewDidDisappear();
    deleteOrderGangGuVC();
}

void GangGuPageContainerController::deleteOrderGangGuVC()
{
    deleteOrderForFK();
    deleteOrderForPanKou();
}

// A shares (an unknown market counts as one) and HK stocks.
bool GangGuPageContainerController::showsExRightsFor(int stockType) const
{
    return stockType == QVTools::AShare || stockType == QVTools::HongKongStock;
}
