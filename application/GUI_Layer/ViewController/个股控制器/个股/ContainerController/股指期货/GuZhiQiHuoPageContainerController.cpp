#include "GuZhiQiHuoPageContainerController.h"

#include "Deep_Layer/MacDataService.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageTickList.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GuZhiQiHuoPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/股指期货/GuZhiQiHuoRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/股指期货/GuZhiQiHuoRightTopViewController.h"

using namespace Qt::StringLiterals;

namespace {

const PageContainerRegistrar registrar{"GuZhiQiHuoPageContainerController",
                                       PageContainerRegistry::factoryOf<GuZhiQiHuoPageContainerController>()};

// The futures page has no related quotes and no web pages, whatever the children offer.
FamilyPageChildren withoutQuotesAndWebPages(FamilyPageChildren children)
{
    children.makeRelatedQuotes = {};
    children.makeWebView = {};
    children.makeWebWindow = {};
    return children;
}

} // namespace

GuZhiQiHuoPageContainerController::GuZhiQiHuoPageContainerController(QObject* parent, NotificationCenter* center)
    : GuZhiQiHuoPageContainerController(Parts{}, parent, center)
{
}

GuZhiQiHuoPageContainerController::GuZhiQiHuoPageContainerController(Parts parts, QObject* parent,
                                                                     NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::GuZhiQiHuo,
                                    withoutQuotesAndWebPages(parts.children.makeHeader ? parts.children
                                                                                       : programChildren()),
                                    parts.services, parent, center)
    , m_parts(std::move(parts))
{
}

FamilyPageChildren GuZhiQiHuoPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    children.makeHolder = [] { return std::make_unique<GuZhiQiHuoPanKouContainerController>(); };
    children.makeTopPanel = [] { return std::make_unique<GuZhiQiHuoRightTopViewController>(); };
    children.makeTickList = [] { return std::make_unique<GuZhiQiHuoRightBottomViewController>(); };
    return children;
}

QWidget* GuZhiQiHuoPageContainerController::buildLayout(FamilyPageOutlets& outlets)
{
    if (m_parts.layout)
        return m_parts.layout(outlets);
    return FamilyPageContainerLayout::build(u"GuZhiQiHuoPageContainerController"_s,
                                            FamilyPageContainerLayout::standard(),
                                            FamilyPageContainerLayout::Menu::ChartsOnly, outlets);
}

// ---- Start-up

void GuZhiQiHuoPageContainerController::viewDidLoad()
{
    FamilyPageContainerController::viewDidLoad();
    initSelfObjects();
    setErJiMenuState();
    initAllView();
}

// The news list stands alone at full width.
void GuZhiQiHuoPageContainerController::initAllView()
{
    initFamilyChildren(IntradayInstanceId);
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
