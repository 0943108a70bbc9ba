/*
 * Registers the stock-index futures page container under its class name and builds it on the
 * family base, with its own quote holder, top panel and tick list in place of the family defaults.
 * At start-up the family children are built under the futures intraday instance, and
 * guanLianBaoJiaBtn on the relative control bar is hidden. A page update reloads the top panel,
 * then moves the tick list to the new contract. Leaving the screen runs the base handling first,
 * then deleteOrderForFK and deleteOrderForPanKou.
 */
#include "GuZhiQiHuoPageContainerController.h"

#include "Deep_Layer/MacDataService.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageTickList.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GuZhiQiHuoPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/股指期货/GuZhiQiHuoRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/股指期货/GuZhiQiHuoRightTopViewController.h"

namespace {

// Registered during static initialization. The page finds containers it has already made by their
// Qt class name, so this key must equal that name for a made container to be reused rather than
// created again.
const PageContainerRegistrar registrar{"GuZhiQiHuoPageContainerController",
                                       PageContainerRegistry::factoryOf<GuZhiQiHuoPageContainerController>()};

} // namespace

// Related quotes, web view and web window are listed as lacking, so the family base builds none of
// them for this page.
GuZhiQiHuoPageContainerController::GuZhiQiHuoPageContainerController(Parts parts, QObject* parent,
                                                                     NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::GuZhiQiHuo, parts, &programChildren,
                                    {LackedChild::RelatedQuotes, LackedChild::WebView,
                                     LackedChild::WebWindow},
                                    parent, center)
{
}

FamilyPageChildren GuZhiQiHuoPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    // Each factory makes a new panel on every call. The family's other factories stay as
    // familyProgramChildren set them.
    children.makeHolder = [] { return std::make_unique<GuZhiQiHuoPanKouContainerController>(); };
    children.makeTopPanel = [] { return std::make_unique<GuZhiQiHuoRightTopViewController>(); };
    children.makeTickList = [] { return std::make_unique<GuZhiQiHuoRightBottomViewController>(); };
    return children;
}

// ---- Start-up

// The news list stands alone at full width.
void GuZhiQiHuoPageContainerController::initAllView()
{
    initFamilyChildren(IntradayInstanceId);
    // The bar may be absent, so guanLianBaoJiaBtn is hidden only when the bar exists.
    if (RelativeControlViewController* bar = relativeControlVC())
        bar->guanLianBaoJiaBtn()->hide();
}

// ---- Page update

// Each panel is cancelled, taken off the data service and reset (the futures panels' reset is
// their initObjects) before its new request; the tick list takes the contract first and is
// subscribed again.
void GuZhiQiHuoPageContainerController::reloadDataForGeGuPanKou()
{
    reloadTopPanel();
    if (PageTickList* ticks = tickList()) {
        ticks->setStockCode(stockCode());
        ticks->setMarket(market());
        ticks->deleteOrder();
        dataService().removeObjectFromMapTable(ticks->dataRequester());
        ticks->clearCacheDataAndReset();
        ticks->requestForDealDetailData(stockCode(), market());
        ticks->order();
    }
}

// ---- Leaving the screen

void GuZhiQiHuoPageContainerController::viewDidDisappear()
{
    FamilyPageContainerController::viewDidDisappear();
    deleteOrderBlockVC();
}

void GuZhiQiHuoPageContainerController::deleteOrderBlockVC()
{
    deleteOrderForFK();
    deleteOrderForPanKou();
}
