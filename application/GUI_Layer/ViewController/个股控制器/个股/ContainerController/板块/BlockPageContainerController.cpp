#include "BlockPageContainerController.h"

#include "Deep_Layer/MacDataService.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/CapitalPieChartView.h"
#include "GUI_Layer/ViewController/BlockStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/RequestCodeListModule.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/BlockPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/BlockStockRightTopViewContoller.h"

using namespace Qt::StringLiterals;

namespace {

const PageContainerRegistrar registrar{"BlockPageContainerController",
                                       PageContainerRegistry::factoryOf<BlockPageContainerController>()};

// The sector page has no related quotes, no tick list and no web page, whatever the children
// offer.
FamilyPageChildren sectorPageChildren(FamilyPageChildren children)
{
    children.makeRelatedQuotes = {};
    children.makeTickList = {};
    children.makeWebView = {};
    return children;
}

} // namespace

BlockPageContainerController::BlockPageContainerController(QObject* parent, NotificationCenter* center)
    : BlockPageContainerController(Parts{}, parent, center)
{
}

BlockPageContainerController::BlockPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::Block,
                                    sectorPageChildren(parts.children.makeHeader ? parts.children : programChildren()),
                                    parts.services, parent, center)
    , m_parts(std::move(parts))
{
    if (!m_parts.makeBottomPanel)
        m_parts.makeBottomPanel = [] { return std::make_unique<BlockStockRightBottomViewController>(); };
}

BlockPageContainerController::~BlockPageContainerController() = default;

FamilyPageChildren BlockPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    children.makeHolder = [] { return std::make_unique<BlockPanKouContainerViewController>(); };
    children.makeTopPanel = [] { return std::make_unique<BlockStockRightTopViewContoller>(); };
    return children;
}

QWidget* BlockPageContainerController::buildLayout(FamilyPageOutlets& outlets)
{
    if (m_parts.layout)
        return m_parts.layout(outlets);
    return FamilyPageContainerLayout::build(u"BlockPageContainerController"_s, FamilyPageContainerLayout::standard(),
                                            FamilyPageContainerLayout::Menu::ChartsOnly, outlets);
}

// ---- Start-up

void BlockPageContainerController::viewDidLoad()
{
    FamilyPageContainerController::viewDidLoad();
    initSelfObjects();
    setErJiMenuState();
    initAllView();
}

void BlockPageContainerController::initAllView()
{
    initFamilyChildren(IntradayInstanceId);
}

void BlockPageContainerController::placeRightColumnPanels()
{
    FamilyPageContainerController::placeRightColumnPanels(m_bottomPanel, m_parts.makeBottomPanel);
}

void BlockPageContainerController::connectTopPanel()
{
    FamilyPageContainerController::connectTopPanel();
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
    if (market() != QLatin1String(SectorMarket) || !m_bottomPanel)
        return;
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

// The bottom panel's member list subscribes for the sector shown: left running, it would take
// pushes for a sector no longer on screen.
void BlockPageContainerController::deleteOrderForPanKou()
{
    FamilyPageContainerController::deleteOrderForPanKou();
    if (!m_bottomPanel)
        return;
    m_bottomPanel->deleteOrder();
    dataService().removeObjectFromMapTable(m_bottomPanel.get());
}
