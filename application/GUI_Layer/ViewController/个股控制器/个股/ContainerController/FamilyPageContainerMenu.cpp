/*
 * Wires the container's mode menu and the shared state it shows. The menu items are styled and
 * connected to the mode handlers, only the clicked item is kept selected, and two queries report
 * whether the page is in a K-line mode or a web mode. Switching to intraday stops the K-line's
 * data, places the intraday state control in the shared strip and reloads the chart. The header's
 * title follows the mode. The embedded web view is created on first use from a factory and placed
 * in its holder.
 */
#include "FamilyPageContainerController.h"

#include "PageChartHeader.h"
#include "PageIntradayChart.h"
#include "PageKLineChart.h"

#include "Deep_Layer/MacDataService.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/FenShiCurveStateViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/KLineCurveStateControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/PageBarButtonStyle.h"
#include "GUI_Layer/WindowController/WebLinkPolicy.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/EmbeddedWebView.h"
#include "Platform/FrameConversion.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SegmentedControl.h"
#include "Public/AppNotifications.h"

#include <QPushButton>

namespace {

// A null item is skipped, because a family may lack the profile or diagnosis item. The x position
// and width are kept, and only the vertical frame is set: 0.5 up, 25.5 high.
void styleMenuItem(QVButton* item, bool leftBorder)
{
    if (!item)
        return;
    applyPageBarButtonStyle(item);
    item->setShouldTracking(false);
    item->setLeftBorder(leftBorder);
    item->setRightBorder(true);
    const QRectF frame = FrameConversion::frame(item);
    FrameConversion::place(item, QRectF(frame.x(), 0.5, frame.width(), 25.5));
}

bool isSelected(const QVButton* item)
{
    return item && item->isSelected();
}

} // namespace

void FamilyPageContainerController::setErJiMenuState()
{
    const FamilyMenuOutlets& m = menu();
    for (QVButton* item : {m.fenshiBtn.data(), m.riKBtn.data(), m.geguZiliaoBtn.data(), m.zhenGuBtn.data(),
                           m.sixtyMinute.data(), m.thirtyMinute.data(), m.cycleSelectBtn.data()})
        styleMenuItem(item, item == m.fenshiBtn || item == m.geguZiliaoBtn);
    const std::pair<QVButton*, void (FamilyPageContainerController::*)(QObject*)> actions[] = {
        {m.fenshiBtn, &FamilyPageContainerController::fenshiClick},
        {m.riKBtn, &FamilyPageContainerController::kLineClick},
        {m.sixtyMinute, &FamilyPageContainerController::kLineClick},
        {m.thirtyMinute, &FamilyPageContainerController::kLineClick},
        {m.cycleSelectBtn, &FamilyPageContainerController::kLineClick},
        {m.geguZiliaoBtn, &FamilyPageContainerController::geguClick},
        {m.zhenGuBtn, &FamilyPageContainerController::zhenGuClick}};
    for (const auto& entry : actions) {
        QVButton* item = entry.first;
        const auto action = entry.second;
        if (item)
            connect(item, &QVButton::clicked, this, [this, item, action] { (this->*action)(item); });
    }
    if (QPushButton* arrow = m.subMenuBtn)
        connect(arrow, &QPushButton::clicked, this, [this, arrow] { subMenuClick(arrow); });
    // The page starts in intraday mode.
    if (m.fenshiBtn)
        m.fenshiBtn->setIsSelected(true);
}

void FamilyPageContainerController::setSelectedItem(QObject* item)
{
    const FamilyMenuOutlets& m = menu();
    for (QVButton* each : {m.fenshiBtn.data(), m.riKBtn.data(), m.sixtyMinute.data(), m.thirtyMinute.data(),
                           m.geguZiliaoBtn.data(), m.zhenGuBtn.data(), m.cycleSelectBtn.data()}) {
        // Exactly the matching item ends up selected. An item that is not in the menu deselects
        // all of them.
        if (each)
            each->setIsSelected(each == item);
    }
}

bool FamilyPageContainerController::isKLineMode() const
{
    const FamilyMenuOutlets& m = m_outlets.menu;
    return isSelected(m.riKBtn) || isSelected(m.sixtyMinute) || isSelected(m.thirtyMinute) ||
           isSelected(m.cycleSelectBtn);
}

bool FamilyPageContainerController::isWebMode() const
{
    return isSelected(m_outlets.menu.geguZiliaoBtn) || isSelected(m_outlets.menu.zhenGuBtn);
}

void FamilyPageContainerController::fenshiClick(QObject* sender)
{
    // Posted before the switch so that any open history intraday view closes. After this the strip
    // is shown and given the intraday state control.
    notificationCenter().post(AppNotification::closeHistoryFSNotification);
    setFenShiKLineIndexStateControlViewHidden(false);
    if (FenShiCurveStateViewController* bar = fenShiStateControlVC())
        resetFenShiKLineStateControlView(bar->view());
    setViewForFKTitleHidden(false);
    if (PageKLineChart* kline = klineView()) {
        // The K-line's request is cancelled and its requester leaves the data service's map, so it
        // gets no more updates while the chart is hidden.
        kline->deleteOrder();
        dataService().removeObjectFromMapTable(kline->dataRequester());
    }
    showChartMode(sender, fenshiView(), klineView());
    reloadIntradayChart();
}

void FamilyPageContainerController::resetFenShiKLineStateControlView(QWidget* control)
{
    QWidget* strip = outlets().fenShiKLineStateControlView;
    if (!control || !strip)
        return;
    // Reparenting happens only when the control is not already the strip's child. Every widget
    // child of the strip is detached first, so only one control fills it.
    if (control->parentWidget() != strip) {
        for (QObject* child : strip->children()) {
            if (auto* view = qobject_cast<QWidget*>(child))
                view->setParent(nullptr);
        }
        AutoresizingMask::fill(control, strip);
    }
    // For a stock family without ex-rights, the K-line bar's ex-rights control is hidden once it
    // is placed.
    if (!hasExRights())
        hideExRightControl(control);
}

// The indicator switch moves into the control's place.
void FamilyPageContainerController::hideExRightControl(QWidget* placed)
{
    KLineCurveStateControlViewController* bar = kLineStateControlVC();
    // Only the K-line bar's own view has the control, and a control that is already hidden is left
    // alone, so the bar is laid out again only when something changes.
    if (!bar || placed != bar->view() || bar->ex_rightSegment()->isHidden())
        return;
    bar->ex_rightSegment()->hide();
    bar->relayoutButtons();
}

void FamilyPageContainerController::changeFKTitleState()
{
    PageChartHeader* header = fenShiTitleView();
    if (!header)
        return;
    if (isSelected(m_outlets.menu.fenshiBtn)) {
        // Intraday shows the line types while rightDeltaX() is positive and the price title
        // otherwise. In a web mode the header is left as it is.
        if (rightDeltaX() > 0)
            header->showLinesType();
        else
            header->showPriceTitle();
    } else if (isKLineMode()) {
        header->showStockAndName();
    }
}

EmbeddedWebView* FamilyPageContainerController::webViewForGeGu()
{
    // m_webWidget is set only after the factory succeeds, so it marks that creation is done. A
    // failed or impossible creation returns null and is tried again on the next call.
    if (m_webWidget)
        return m_webViewForGeGu;
    QWidget* holder = outlets().viewForWebView;
    // There is no holder in the ChartsOnly families, and no web view without a factory.
    if (!holder || !m_children.makeWebView)
        return nullptr;
    m_webViewForGeGu = m_children.makeWebView(holder);
    if (!m_webViewForGeGu)
        return nullptr;
    m_webWidget = m_webViewForGeGu->webWidget();
    // The page fills its holder and follows its size from then on.
    m_webWidget->setGeometry(holder->rect());
    AutoresizingMask::set(m_webWidget, AutoresizingMask::FillParent);
    m_webViewForGeGu->setNewWindowHandler([this](const QUrl& address) { openNewWindowInBrowser(address); });
    return m_webViewForGeGu;
}

// A page's new window opens in the system browser; nothing is made here.
void FamilyPageContainerController::openNewWindowInBrowser(const QUrl& address)
{
    WebLinkPolicy().openNewWindow(address);
}
