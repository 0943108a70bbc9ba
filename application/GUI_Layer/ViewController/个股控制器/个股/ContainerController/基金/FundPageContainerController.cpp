#include "FundPageContainerController.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/ChartStateBarBlocks.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/基金/FundRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/基金/FundRightTopViewController.h"
#include "Public/QVTools.h"

using namespace Qt::StringLiterals;

namespace {

const PageContainerRegistrar registrar{"FundPageContainerController",
                                       PageContainerRegistry::factoryOf<FundPageContainerController>()};

// The fund page has no related quotes, whatever the children offer.
FamilyPageChildren withoutRelatedQuotes(FamilyPageChildren children)
{
    children.makeRelatedQuotes = {};
    return children;
}

} // namespace

FundPageContainerController::FundPageContainerController(QObject* parent, NotificationCenter* center)
    : FundPageContainerController(Parts{}, parent, center)
{
}

FundPageContainerController::FundPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::JiJin,
                                    withoutRelatedQuotes(parts.children.makeHeader ? parts.children
                                                                                   : programChildren()),
                                    parts.services, parent, center)
    , m_parts(std::move(parts))
{
}

FamilyPageChildren FundPageContainerController::programChildren()
{
    FamilyPageChildren children = familyProgramChildren();
    children.makeTopPanel = [] { return std::make_unique<FundRightTopViewController>(); };
    children.makeTickList = [] { return std::make_unique<FundRightBottomViewController>(); };
    return children;
}

QWidget* FundPageContainerController::buildLayout(FamilyPageOutlets& outlets)
{
    if (m_parts.layout)
        return m_parts.layout(outlets);
    return FamilyPageContainerLayout::build(u"FundPageContainerController"_s, FamilyPageContainerLayout::standard(),
                                            FamilyPageContainerLayout::Menu::Charts, outlets);
}

// ---- Start-up

// The company-profile web view, and with it the web module, comes with the first page; the
// container answers its new windows from then on.
void FundPageContainerController::viewDidLoad()
{
    FamilyPageContainerController::viewDidLoad();
    initSelfObjects();
    setErJiMenuState();
    initAllView();
}

// The fund page has no related quotes; its news list stands alone.
void FundPageContainerController::initAllView()
{
    initFamilyChildren(IntradayInstanceId);
    if (RelativeControlViewController* bar = relativeControlVC())
        bar->guanLianBaoJiaBtn()->hide();
    interdictWheelOverWebPage();
}

void FundPageContainerController::viewDidDisappear()
{
    FamilyPageContainerController::viewDidDisappear();
    deleteOrderFundVC();
}

void FundPageContainerController::deleteOrderFundVC()
{
    deleteOrderForFK();
    deleteOrderForPanKou();
}

// Only the self-stock button: the related-quotes tab stays hidden.
void FundPageContainerController::changeViewStateToGeGu()
{
    setUpdateSelfStockButtonEnabled(true);
}

bool FundPageContainerController::showsExRightsFor(int stockType) const
{
    return stockType == QVTools::Fund;
}
