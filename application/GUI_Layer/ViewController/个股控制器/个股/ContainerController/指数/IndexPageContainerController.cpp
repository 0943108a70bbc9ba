/*
 * Builds the index page container on the family container, lacking related quotes and a tick list.
 * In the tick list's place, the right column's bottom slot holds a constituents table from a
 * replaceable maker. A page update reloads the top panel and points the constituents at the
 * current market. Leaving the screen runs the family teardown, then cancels the chart and panel
 * pushes.
 */
#include "IndexPageContainerController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/IndexStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/RequestCodeListModule.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/IndexStockRightTopViewController.h"

namespace {

const PageContainerRegistrar registrar{"IndexPageContainerController",
                                       PageContainerRegistry::factoryOf<IndexPageContainerController>()};

} // namespace

IndexPageContainerController::IndexPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::Index, parts, &programChildren,
                                    {LackedChild::RelatedQuotes, LackedChild::TickList}, parent, center)
    , m_makeConstituents(std::move(parts.makeConstituents))
{
    // An empty maker in the parts falls back to the program's table, so parts may supply their own
    // table or none.
    if (!m_makeConstituents)
        m_makeConstituents = [] { return std::make_unique<IndexStockRightBottomViewController>(); };
}

IndexPageContainerController::~IndexPageContainerController() = default;

FamilyPageChildren IndexPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    children.makeTopPanel = [] { return std::make_unique<IndexStockRightTopViewController>(); };
    return children;
}

// ---- Start-up

void IndexPageContainerController::initAllView()
{
    initFamilyChildren(IntradayInstanceId);
}

void IndexPageContainerController::placeRightColumnPanels()
{
    // The family's placement gets the owned table together with its maker.
    FamilyPageContainerController::placeRightColumnPanels(m_constituents, m_makeConstituents);
}

// ---- Page update and leaving the screen

void IndexPageContainerController::reloadDataForGeGuPanKou()
{
    reloadTopPanel();
    // The table stays null until it is made; a reload before then only refreshes the top panel.
    if (m_constituents)
        m_constituents->requestWithMarket(market());
}

void IndexPageContainerController::viewDidDisappear()
{
    FamilyPageContainerController::viewDidDisappear();
    deleteOrderIndexVC();
}

void IndexPageContainerController::deleteOrderIndexVC()
{
    deleteOrderForFK();
    deleteOrderForPanKou();
}
