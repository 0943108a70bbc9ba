#include "IndexPageContainerController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/IndexStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/RequestCodeListModule.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/IndexStockRightTopViewController.h"

using namespace Qt::StringLiterals;

namespace {

const PageContainerRegistrar registrar{"IndexPageContainerController",
                                       PageContainerRegistry::factoryOf<IndexPageContainerController>()};

// The index page has neither related quotes nor a tick list, whatever the children offer.
FamilyPageChildren withoutQuotesAndTicks(FamilyPageChildren children)
{
    children.makeRelatedQuotes = {};
    children.makeTickList = {};
    return children;
}

} // namespace

IndexPageContainerController::IndexPageContainerController(QObject* parent, NotificationCenter* center)
    : IndexPageContainerController(Parts{}, parent, center)
{
}

IndexPageContainerController::IndexPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::Index,
                                    withoutQuotesAndTicks(parts.children.makeHeader ? parts.children
                                                                                    : programChildren()),
                                    parts.services, parent, center)
    , m_parts(std::move(parts))
{
    if (!m_parts.makeConstituents)
        m_parts.makeConstituents = [] { return std::make_unique<IndexStockRightBottomViewController>(); };
}

IndexPageContainerController::~IndexPageContainerController() = default;

FamilyPageChildren IndexPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    children.makeTopPanel = [] { return std::make_unique<IndexStockRightTopViewController>(); };
    return children;
}

QWidget* IndexPageContainerController::buildLayout(FamilyPageOutlets& outlets)
{
    if (m_parts.layout)
        return m_parts.layout(outlets);
    return FamilyPageContainerLayout::build(u"IndexPageContainerController"_s, FamilyPageContainerLayout::standard(),
                                            FamilyPageContainerLayout::Menu::Charts, outlets);
}

// ---- Start-up

void IndexPageContainerController::viewDidLoad()
{
    FamilyPageContainerController::viewDidLoad();
    initSelfObjects();
    setErJiMenuState();
    initAllView();
}

void IndexPageContainerController::initAllView()
{
    initFamilyChildren(IntradayInstanceId);
}

void IndexPageContainerController::placeRightColumnPanels()
{
    FamilyPageContainerController::placeRightColumnPanels(m_constituents, m_parts.makeConstituents);
}

// ---- Page update and leaving the screen

void IndexPageContainerController::reloadDataForGeGuPanKou()
{
    reloadTopPanel();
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
