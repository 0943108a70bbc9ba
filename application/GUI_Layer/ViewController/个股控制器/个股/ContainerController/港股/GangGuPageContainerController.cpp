/*
 * Builds the Hong Kong stock page container on the family base. It swaps in the HK holder, quote
 * panel and tick list and tells the base that related quotes and the forum window are lacking.
 * Start-up makes the family children under the HK intraday id. Leaving the screen runs the base's
 * handling first and then cancels the chart and panel pushes.
 */
#include "GangGuPageContainerController.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightTopViewController.h"
#include "Public/QVTools.h"

#include <QWidget>

namespace {

const PageContainerRegistrar registrar{"GangGuPageContainerController",
                                       PageContainerRegistry::factoryOf<GangGuPageContainerController>()};

} // namespace

// The lacked list makes the base skip related quotes and the forum window, which this page has no
// place for.
GangGuPageContainerController::GangGuPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::HongKongSingleStock, parts, &programChildren,
                                    {LackedChild::RelatedQuotes, LackedChild::WebWindow}, parent, center)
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

// ---- Start-up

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
    // Both cancellations run in turn; the US page uses the same pair in the same order.
    deleteOrderForFK();
    deleteOrderForPanKou();
}

// A shares (an unknown market counts as one) and HK stocks.
bool GangGuPageContainerController::showsExRightsFor(int stockType) const
{
    // Any other stock type, an index for example, gets no ex-rights control.
    return stockType == QVTools::AShare || stockType == QVTools::HongKongStock;
}
