/*
 * Turns cycle ids into K-line requests. Each K-line menu button holds its cycle id in its "tag"
 * property. kLineClick stores that cycle, sets up the shared state strip, stops the intraday chart
 * and requests the K-line. showChartMode then selects the item and swaps the charts. The cycle
 * pop-over, the F8 step, the quick keys and the intraday/K-line toggle all end by retagging the
 * cycle button or by calling kLineClick with one of the buttons. The pop-over's content is kept
 * only while it is open.
 */
#include "FamilyPageContainerController.h"

#include "PageChartHeader.h"
#include "PageIntradayChart.h"
#include "PageKLineChart.h"

#include "Deep_Layer/MacDataService.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/KLineCurveStateControlViewController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Popover.h"
#include "Platform/SegmentedControl.h"
#include "Public/AppNotifications.h"

#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr quint64 FirstOtherCycle = 11;
constexpr quint64 LastCycle = 19;
constexpr quint64 ThirtyMinutes = 18;
constexpr quint64 SixtyMinutes = 19;

// The keyboard spirit's quick keys and their cycles.
constexpr std::array<std::pair<const char*, quint64>, 10> QuickKeys{{{"31", 15},
                                                                     {"32", 16},
                                                                     {"33", 17},
                                                                     {"34", 18},
                                                                     {"35", 19},
                                                                     {"36", 5},
                                                                     {"37", 11},
                                                                     {"38", 12},
                                                                     {"39", 13},
                                                                     {"30", 14}}};

quint64 tagOf(const QObject* item)
{
    // Null, or a button without a tag, gives 0, and 0 matches no cycle.
    return item ? item->property("tag").toULongLong() : 0;
}

// F8's order: 5, 11 to 19, and round again; the ids between day and week are no cycles.
quint64 nextCycle(quint64 cycle)
{
    // Worked through: from the day cycle, day + 1 falls below 11 and jumps to 11; 12 gives 13; 19
    // gives 20, which wraps back to the day cycle.
    const quint64 next = cycle + 1;
    if (next > EnvironmentVariablesManager::DayCycle && next < FirstOtherCycle)
        return FirstOtherCycle;
    return next > LastCycle ? EnvironmentVariablesManager::DayCycle : next;
}

} // namespace

bool FamilyPageContainerController::isKLineButton(const QObject* item) const
{
    const FamilyMenuOutlets& m = menu();
    return item && (item == m.riKBtn || item == m.sixtyMinute || item == m.thirtyMinute || item == m.cycleSelectBtn);
}

QVButton* FamilyPageContainerController::buttonOfCycle(quint64 cycle) const
{
    const FamilyMenuOutlets& m = menu();
    for (QVButton* button : {m.riKBtn.data(), m.sixtyMinute.data(), m.thirtyMinute.data(), m.cycleSelectBtn.data()}) {
        // The first K-line button whose tag matches. The cycle button's tag changes with the
        // pop-over, so a cycle between 11 and 17 is found only while that button holds it.
        if (button && tagOf(button) == cycle)
            return button;
    }
    return nullptr;
}

// The K-line of the button's cycle. Anything but one of the family's K-line buttons is a mode
// the family lacks.
void FamilyPageContainerController::kLineClick(QObject* sender)
{
    // This rejects null as well, so calls made with a missing button or buttonOfCycle()'s null do
    // nothing.
    if (!isKLineButton(sender))
        return;
    const quint64 cycle = tagOf(sender);
    storeCycle(cycle);
    // Only the day cycle keeps a history intraday view open.
    if (cycle != EnvironmentVariablesManager::DayCycle)
        notificationCenter().post(AppNotification::closeHistoryFSNotification);
    setFenShiKLineIndexStateControlViewHidden(false);
    KLineCurveStateControlViewController* bar = kLineStateControlVC();
    if (bar)
        resetFenShiKLineStateControlView(bar->view());
    setViewForFKTitleHidden(true);
    // The ex-rights control is shown again when it was hidden and the shown stock's type has
    // ex-rights.
    if (bar && bar->ex_rightSegment()->isHidden() && showsExRightsForShownStock()) {
        bar->ex_rightSegment()->show();
        bar->relayoutButtons();
    }
    if (PageIntradayChart* intraday = fenshiView()) {
        // The intraday chart's request is stopped, just as fenshiClick does for the K-line.
        intraday->deleteOrder();
        dataService().removeObjectFromMapTable(intraday->dataRequester());
    }
    PageKLineChart* kline = klineView();
    // The selection and chart swap happen even when there is no K-line chart; only the request
    // below needs one.
    showChartMode(sender, kline, fenshiView());
    if (!kline)
        return;
    // Some families need both the code and the market before they can ask for data; the others ask
    // with either one.
    const bool hasStock = kLineNeedsCodeAndMarket() ? !stockCode().isEmpty() && !market().isEmpty()
                                                    : !stockCode().isEmpty() || !market().isEmpty();
    if (hasStock) {
        pointKLineAtStock(*kline);
        kline->requestData(cycle);
        kline->order();
    }
    // The chart is placed last; per showChartMode, a chart without a parent shows only once it is
    // placed here.
    placeChartInSlot(kline);
}

// The item's chart in place of the other chart or a web page, the panes as before a web page. A
// chart not yet in its slot shows when it is placed there, never as a window of its own.
void FamilyPageContainerController::showChartMode(QObject* item, PageChart* shown, PageChart* hidden)
{
    setSelectedItem(item);
    if (shown && shown->chartView()->parentWidget())
        shown->chartView()->show();
    if (hidden)
        hidden->chartView()->hide();
    const FamilyPageOutlets& o = outlets();
    // A hidden right toggle is taken to mean a web page's frames are in effect, so the frames are
    // changed back first.
    if (o.showAndHideRightBtn && o.showAndHideRightBtn->isHidden())
        changeFrameFromGeGuZiLiao();
    if (PageChartHeader* header = fenShiTitleView())
        header->headerView()->show();
    changeFKTitleState();
    hideWebPage();
}

void FamilyPageContainerController::updateMainDataWithSecondMenuState()
{
    const FamilyMenuOutlets& m = menu();
    // One reload for the selected item. When no item is selected, nothing is loaded.
    if (m.fenshiBtn && m.fenshiBtn->isSelected())
        reloadIntradayChart();
    else if (isKLineMode())
        upDateKLineView();
    else if (m.geguZiliaoBtn && m.geguZiliaoBtn->isSelected())
        loadWebViewForGeGu(companyProfileAddress());
    else if (m.zhenGuBtn && m.zhenGuBtn->isSelected())
        loadWebViewForGeGu(diagnosisAddress());
}

// ---- The cycle pop-over

Popover& FamilyPageContainerController::submenuPopover()
{
    // Created on first use; willClose is connected only here, so it is connected exactly once.
    if (!m_submenuPopover) {
        m_submenuPopover = std::make_unique<Popover>();
        connect(m_submenuPopover.get(), &Popover::willClose, this, &FamilyPageContainerController::popoverWillClose);
    }
    return *m_submenuPopover;
}

void FamilyPageContainerController::showMenu(Popover& popover, ViewController* content, QWidget* anchor)
{
    popover.setContentViewController(content);
    popover.showRelativeTo(anchor);
}

void FamilyPageContainerController::subMenuClick(QObject* sender)
{
    Q_UNUSED(sender);
    const FamilyMenuOutlets& m = menu();
    // Both the arrow and the cycle button must exist, since the pop-over anchors on one and edits
    // the other.
    if (!m.subMenuBtn || !m.cycleSelectBtn)
        return;
    // Any earlier content is dropped before the new one is stored, so only one content exists at a
    // time.
    dropMenu(m_subMenuPopOverVC);
    auto* content = new GeguSubMenuViewController(this);
    content->setSubMenudelegate(this);
    content->setBtnTitle(m.cycleSelectBtn->text());
    m_subMenuPopOverVC = content;
    showMenu(submenuPopover(), content, m.subMenuBtn);
}

void FamilyPageContainerController::callBackWhenItemSelected(qint64 row)
{
    if (m_submenuPopover)
        m_submenuPopover->close();
    // A cycle id of 0 is taken as no cycle, and it leaves the button as it was.
    const quint64 cycle = quint64(GeguSubMenuViewController::cycleIdOfRow(row));
    if (QVButton* button = menu().cycleSelectBtn; button && cycle != 0) {
        button->setProperty("tag", cycle);
        changeCycleForSelf(button);
    }
    // Dropped after the switch, so m_subMenuPopOverVC is clear again for switchKLineCycle.
    dropMenu(m_subMenuPopOverVC);
}

// The platform button's own title turns white; the menu item draws its title in its own colours.
void FamilyPageContainerController::changeCycleForSelf(QVButton* button)
{
    // tagOf accepts null, so the lookup runs before the null check. A tag with no row in the
    // pop-over leaves the title and the chart unchanged.
    const qint64 row = GeguSubMenuViewController::rowOfCycleId(qint64(tagOf(button)));
    if (!button || row == GeguSubMenuViewController::NoRow)
        return;
    button->setText(GeguSubMenuViewController::titles().at(row));
    QPalette colours = button->palette();
    colours.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(colours);
    // The new title and colour are set before the request, and kLineClick reads the cycle from
    // this same tag.
    kLineClick(button);
}

GeguSubMenuViewController* FamilyPageContainerController::subMenuPopOverVC() const
{
    return m_subMenuPopOverVC;
}

void FamilyPageContainerController::popoverWillClose()
{
    dropMenu(m_subMenuPopOverVC);
}

// ---- Cycles by keys

void FamilyPageContainerController::switchKLineCycleWithType(quint64 cycle)
{
    const FamilyMenuOutlets& m = menu();
    // The day cycle goes to its own button, 11 to 17 retag the shared cycle button, and 18 and 19
    // go to their fixed buttons. Any other id is ignored.
    if (cycle == EnvironmentVariablesManager::DayCycle) {
        kLineClick(m.riKBtn);
    } else if (cycle >= FirstOtherCycle && cycle < ThirtyMinutes) {
        if (QVButton* button = m.cycleSelectBtn) {
            button->setProperty("tag", cycle);
            changeCycleForSelf(button);
        }
    } else if (cycle == ThirtyMinutes) {
        kLineClick(m.thirtyMinute);
    } else if (cycle == SixtyMinutes) {
        kLineClick(m.sixtyMinute);
    }
}

void FamilyPageContainerController::switchKLineCycle()
{
    // While the cycle pop-over's content exists, F8 does nothing.
    if (m_subMenuPopOverVC)
        return;
    // The stored cycle advances first, so the next F8 starts from the new value even if no button
    // takes it.
    const quint64 next = nextCycle(storedCycle());
    storeCycle(next);
    switchKLineCycleWithType(next);
}

void FamilyPageContainerController::quickKeyFromSuper(const QString& code)
{
    // A code that is not in the table does nothing.
    const auto key = std::ranges::find_if(QuickKeys, [&](const auto& entry) { return code == QLatin1String(entry.first); });
    if (key != QuickKeys.end())
        switchKLineCycleWithType(key->second);
}

// From intraday the stored cycle's button; a family without that button stays put.
void FamilyPageContainerController::switchFenShiKLine()
{
    QVButton* intraday = menu().fenshiBtn;
    if (!intraday)
        return;
    // When no button currently holds the stored cycle, buttonOfCycle gives null, and kLineClick
    // then returns at once.
    if (intraday->isSelected())
        kLineClick(buttonOfCycle(storedCycle()));
    else
        fenshiClick(intraday);
}
