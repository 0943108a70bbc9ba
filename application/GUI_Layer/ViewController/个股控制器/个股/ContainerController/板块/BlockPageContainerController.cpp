/*
 * Builds the sector page container on the family container, lacking related quotes, tick list and
 * web view, and with the sector's own holder and top panel. Its right column's bottom slot holds a
 * panel with a member list and a capital-flow pie, made by a replaceable maker. The container
 * becomes the delegate of a sector top panel. getBlockTopViewDataWithLinkCode loads the bottom
 * panel for a stock of the sector market. Leaving the screen runs the family teardown, then
 * cancels the pushes of the charts, the top panel and the bottom panel.
 */
#include "BlockPageContainerController.h"

#include "Deep_Layer/MacDataService.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/CapitalPieChartView.h"
#include "GUI_Layer/ViewController/BlockStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/RequestCodeListModule.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/BlockPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/BlockStockRightTopViewContoller.h"

namespace {

const PageContainerRegistrar registrar{"BlockPageContainerController",
                                       PageContainerRegistry::factoryOf<BlockPageContainerController>()};

} // namespace

BlockPageContainerController::BlockPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::Block, parts, &programChildren,
                                    {LackedChild::RelatedQuotes, LackedChild::TickList,
                                     LackedChild::WebView},
                                    parent, center)
    , m_makeBottomPanel(std::move(parts.makeBottomPanel))
{
    // An empty maker in the parts falls back to the program's sector bottom panel.
    if (!m_makeBottomPanel)
        m_makeBottomPanel = [] { return std::make_unique<BlockStockRightBottomViewController>(); };
}

BlockPageContainerController::~BlockPageContainerController() = default;

FamilyPageChildren BlockPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    children.makeHolder = [] { return std::make_unique<BlockPanKouContainerViewController>(); };
    children.makeTopPanel = [] { return std::make_unique<BlockStockRightTopViewContoller>(); };
    return children;
}

// ---- Start-up

void BlockPageContainerController::initAllView()
{
    initFamilyChildren(IntradayInstanceId);
}

void BlockPageContainerController::placeRightColumnPanels()
{
    FamilyPageContainerController::placeRightColumnPanels(m_bottomPanel, m_makeBottomPanel);
}

void BlockPageContainerController::connectTopPanel()
{
    FamilyPageContainerController::connectTopPanel();
    // Only a top panel of the sector's own class takes the delegate; any other panel is left
    // without one.
    if (auto* panel = dynamic_cast<BlockStockRightTopViewContoller*>(topPanel()))
        panel->setDelegate(this);
}

// ---- Page update and leaving the screen

void BlockPageContainerController::reloadDataForGeGuPanKou()
{
    reloadTopPanel();
}

void BlockPageContainerController::getBlockTopViewDataWithLinkCode(const QString& linkCode, const QString& stockName)
{
    // This ignores calls while the market is not the sector market, or while the bottom panel has
    // not been made yet.
    if (market() != QLatin1String(SectorMarket) || !m_bottomPanel)
        return;
    // The returned view is dropped; the call is made only for its effect on the panel before the
    // pie is read.
    m_bottomPanel->view();
    if (CapitalPieChartView* pie = m_bottomPanel->capitalPieView()) {
        pie->setStockCode(stockCode());
        pie->setMarket(market());
    }
    m_bottomPanel->requestForBanKuaiGeGuBottomViewWithLinkCode(linkCode, stockName);
}

void BlockPageContainerController::viewDidDisappear()
{
    FamilyPageContainerController::viewDidDisappear();
    deleteOrderBlockVC();
}

void BlockPageContainerController::deleteOrderBlockVC()
{
    deleteOrderForFK();
    deleteOrderForPanKou();
}

// The bottom panel's member list and capital-flow pie subscribe for the sector shown: left
// running, they would take pushes for a sector no longer on screen.
void BlockPageContainerController::deleteOrderForPanKou()
{
    FamilyPageContainerController::deleteOrderForPanKou();
    if (!m_bottomPanel)
        return;
    m_bottomPanel->deleteOrder();
    m_bottomPanel->deleteOrderPieView();
    dataService().removeObjectFromMapTable(m_bottomPanel.get());
}
