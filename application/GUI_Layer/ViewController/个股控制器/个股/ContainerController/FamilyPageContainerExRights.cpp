#include "FamilyPageContainerController.h"

#include "PageKLineChart.h"

#include "GUI_Layer/ViewController/ExRightSubMenuViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/KLineCurveStateControlViewController.h"
#include "Platform/Popover.h"
#include "Platform/SegmentedControl.h"
#include "Platform/UserDefaults.h"
#include "Public/QVTools.h"

using namespace Qt::StringLiterals;

// The rows of the ex-rights menu: the control's title and the chart's request fragment.
namespace {

enum ExRightRow : qsizetype { NotAdjusted = 0, ForwardAdjusted = 1, BackwardAdjusted = 2 };

const QString ExRightTypeKey = u"ExRightType"_s;

const QString& titleOf(qsizetype row)
{
    return ExRightSubMenuViewController::titles().at(row);
}

bool isExRightRow(qint64 row)
{
    return row >= 0 && row < ExRightSubMenuViewController::titles().size();
}

} // namespace

// The row's fragment to the chart and title to the control, stored, and the bars again.
void FamilyPageContainerController::takeExRightRow(qsizetype row)
{
    const QString& fragment = ExRightSubMenuViewController::states().at(row);
    if (PageKLineChart* chart = klineView())
        chart->setExRightStateStr(fragment);
    if (KLineCurveStateControlViewController* bar = kLineStateControlVC())
        bar->updateEx_rightTitle(titleOf(row));
    rememberExRightType(fragment);
    upDateExRightKLine();
}

// The control's toggle part: backward-adjusted stays (and reloads); forward-adjusted goes back to
// not adjusted; anything else becomes forward-adjusted.
void FamilyPageContainerController::switchEX_RightState()
{
    KLineCurveStateControlViewController* bar = kLineStateControlVC();
    if (!bar)
        return;
    const QString title = bar->getEx_rightTitle();
    if (title == titleOf(BackwardAdjusted))
        takeExRightRow(BackwardAdjusted);
    else
        takeExRightRow(title == titleOf(ForwardAdjusted) ? NotAdjusted : ForwardAdjusted);
}

Popover& FamilyPageContainerController::exRightSubmenuPopover()
{
    if (!m_exRightSubmenuPopover)
        m_exRightSubmenuPopover = std::make_unique<Popover>();
    return *m_exRightSubmenuPopover;
}

void FamilyPageContainerController::EX_RightSubMenuClick()
{
    KLineCurveStateControlViewController* bar = kLineStateControlVC();
    if (!bar)
        return;
    dropMenu(m_exRightSubMenuVC);
    auto* content = new ExRightSubMenuViewController(this);
    content->setSwitchDelegate(this);
    content->setBtnTitle(bar->getEx_rightTitle());
    m_exRightSubMenuVC = content;
    showMenu(exRightSubmenuPopover(), content, bar->ex_rightSegment());
}

ExRightSubMenuViewController* FamilyPageContainerController::exRightSubMenuVC() const
{
    return m_exRightSubMenuVC;
}

// A row outside the menu only closes it.
void FamilyPageContainerController::exRightSubMenuItemSelected(qint64 row)
{
    if (m_exRightSubmenuPopover)
        m_exRightSubmenuPopover->close();
    if (!isExRightRow(row))
        return;
    takeExRightRow(row);
    dropMenu(m_exRightSubMenuVC);
}

// Between the shortcut's state and not adjusted, in a K-line mode only.
void FamilyPageContainerController::switchExRightFrom(qsizetype row)
{
    KLineCurveStateControlViewController* bar = kLineStateControlVC();
    if (!isKLineMode() || !bar)
        return;
    takeExRightRow(bar->getEx_rightTitle() == titleOf(row) ? NotAdjusted : row);
}

void FamilyPageContainerController::shortcutKeyToQianFuQuan()
{
    if (hasExRights())
        switchExRightFrom(ForwardAdjusted);
}

void FamilyPageContainerController::shortcutKeyToHouFuQuan()
{
    if (hasExRights())
        switchExRightFrom(BackwardAdjusted);
}

// Not adjusted is stored as the empty text, which the chart reads back as such.
void FamilyPageContainerController::rememberExRightType(const QString& fragment)
{
    m_defaults->setObject(fragment.isNull() ? u""_s : fragment, ExRightTypeKey);
    m_defaults->synchronize();
}

void FamilyPageContainerController::upDateExRightKLine()
{
    PageKLineChart* chart = klineView();
    if (!chart)
        return;
    pointKLineAtStock(*chart);
    chart->requestExRight(storedCycle());
    chart->order();
}

bool FamilyPageContainerController::showsExRightsForShownStock() const
{
    return hasExRights() && showsExRightsFor(QVTools::getStockTypeWithMarket(market()));
}

// The control shows for the family's stock types only, in a K-line mode.
void FamilyPageContainerController::showOrHideExRightBtn()
{
    KLineCurveStateControlViewController* bar = kLineStateControlVC();
    if (!isKLineMode() || !bar)
        return;
    const bool shown = showsExRightsForShownStock();
    SegmentedControl* control = bar->ex_rightSegment();
    if (control->isHidden() != shown)
        return;
    control->setVisible(shown);
    bar->relayoutButtons();
}
