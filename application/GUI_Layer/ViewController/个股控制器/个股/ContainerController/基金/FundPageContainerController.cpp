/*
 * Builds the fund page container on the family container. It registers itself by name, puts the
 * fund's quote panel and tick list into the program's children, and marks related quotes as
 * lacked. Start-up hides the switch bar's related-quotes button and calls
 * interdictWheelOverWebPage. Leaving the screen runs the family's teardown first, then cancels the
 * chart and panel pushes. Ex-rights are shown only for stocks of the fund type.
 */
#include "FundPageContainerController.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/ChartStateBarBlocks.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistrar.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/基金/FundRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/基金/FundRightTopViewController.h"
#include "Public/QVTools.h"

namespace {

const PageContainerRegistrar registrar{"FundPageContainerController",
                                       PageContainerRegistry::factoryOf<FundPageContainerController>()};

} // namespace

FundPageContainerController::FundPageContainerController(Parts parts, QObject* parent, NotificationCenter* center)
    : FamilyPageContainerController(EnvironmentVariablesManager::JiJin, parts, &programChildren,
                                    {LackedChild::RelatedQuotes}, parent, center)
{
}

FamilyPageChildren FundPageContainerController::programChildren()
{
    // This starts from the family's defaults and replaces only the two right-column makers, so the
    // charts, bars and news list stay the family's.
    FamilyPageChildren children = familyProgramChildren();
    children.makeTopPanel = [] { return std::make_unique<FundRightTopViewController>(); };
    children.makeTickList = [] { return std::make_unique<FundRightBottomViewController>(); };
    return children;
}

// ---- Start-up

// The fund page has no related quotes; its news list stands alone.
void FundPageContainerController::initAllView()
{
    initFamilyChildren(IntradayInstanceId);
    // The switch bar may be absent; the null check then skips hiding its button.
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
