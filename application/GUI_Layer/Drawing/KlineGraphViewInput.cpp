// What the user does to the candlestick chart: the page's keys, the pointer, the context
// menu of the self stocks, and the moving-average settings window with its changes.
#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"
#include "GUI_Layer/WindowController/QVKLineSettingWindowController.h"
#include "Platform/ChartGraph.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/KLineSettingEntity.h"
#include "Public/KLineSettingManager.h"
#include "GUI_Layer/Drawing/ChartContextMenu.h"
#include "Public/SelfStockStore.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

// ---- Keys and crosshair ----------------------------------------------------------------

bool KlineGraphView::keyDownInGeGuController(const QKeyEvent* event)
{
    // Keys are mapped to the platform key codes; a null event yields nullopt, which matches none
    // of the three keys, so the call returns false.
    const std::optional<quint16> code = event ? KeyCodeTable::keyCode(Qt::Key(event->key())) : std::nullopt;
    if (code != MacKeyCode::SpaceKey && code != MacKeyCode::ReturnKey && code != MacKeyCode::EnterKey)
        return false;
    // False tells the caller the key was not used, including when no plot item exists.
    return m_plotItem && m_plotItem->popHistoryFenshiWindow();
}

bool KlineGraphView::escToCancelCross()
{
    // False when there is no plot item, so the caller can treat Esc as unhandled.
    return m_plotItem && m_plotItem->escToCancelCross();
}

void KlineGraphView::swipeCrossToLeft()
{
    if (m_plotItem)
        m_plotItem->resetKLineCrossLinePositionToLeft();
}

void KlineGraphView::swipeCrossToRight()
{
    if (m_plotItem)
        m_plotItem->resetKLineCrossLinePositionToRight();
}

// ---- Pointer ---------------------------------------------------------------------------

// The graphs take the pointer before this view: their events come here through a filter
// and go on to the graphs, which handle presses themselves.
void KlineGraphView::addMyTrackingArea()
{
    // Requires m_plotItem to be set. Tracking lets move events arrive while no button is held, so
    // the crosshair can follow the pointer.
    for (const std::unique_ptr<ChartGraph>& graph : m_plotItem->graphs()) {
        graph->widget()->installEventFilter(this);
        graph->widget()->setMouseTracking(true);
    }
}

bool KlineGraphView::eventFilter(QObject* watched, QEvent* event)
{
    // Only widget events are inspected; anything else goes straight to the base filter.
    if (!watched->isWidgetType())
        return QVBaseView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A left press gives focus but is not consumed, so the graph still gets the press.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            mouseDown();
        break;
    case QEvent::MouseButtonRelease:
        // A right release is consumed so the graph never sees it, and the menu opens at the
        // pointer's screen position.
        if (auto* mouse = static_cast<QMouseEvent*>(event); mouse->button() == Qt::RightButton) {
            rightMouseUp(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    case QEvent::MouseMove:
        // Moves are forwarded to the plot item and then still passed on.
        if (m_plotItem)
            m_plotItem->mouseMovedEvent(static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return QVBaseView::eventFilter(watched, event);
}

void KlineGraphView::mousePressEvent(QMouseEvent* event)
{
    // The same handling as the filter, for presses on the view outside any graph.
    if (event->button() == Qt::LeftButton)
        mouseDown();
}

void KlineGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        rightMouseUp(event->globalPosition().toPoint());
}

void KlineGraphView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_plotItem)
        m_plotItem->mouseMovedEvent(event);
}

void KlineGraphView::enterEvent(QEnterEvent* event)
{
    if (m_plotItem)
        m_plotItem->mouseEnteredEvent(event);
}

void KlineGraphView::leaveEvent(QEvent* event)
{
    if (m_plotItem)
        m_plotItem->mouseExitedEvent(event);
}

void KlineGraphView::mouseDown()
{
    // Focus comes first so later keys reach this view; the notification then names this view as
    // the one that took focus.
    setFocus(Qt::MouseFocusReason);
    NotificationCenter::sharedInstance().post(QString(AppNotification::FocusDidChangedBetweenViews),
                                              QStringLiteral("KlineGraphView"));
}

// ---- Context menu ----------------------------------------------------------------------

void KlineGraphView::rightMouseUp(const QPoint& globalPosition)
{
    // A new menu is built for each right click.
    ChartContextMenu::popUp(contextMenu(), globalPosition);
}

std::unique_ptr<QMenu> KlineGraphView::contextMenu()
{
    // The menu is parented to this view and owned by the returned pointer; m_selfStock is
    // dereferenced without a check.
    auto menu = std::make_unique<QMenu>(this);
    ChartContextMenu::addSelfStockItem(*menu, *m_selfStock, stockKey());
    return menu;
}

// ---- Moving-average settings -----------------------------------------------------------

void KlineGraphView::addActionForSettingBtns()
{
    for (QPushButton* button : {m_plotItem->kLineMASettingBtn(), m_plotItem->kLineVOLMASettingBtn()}) {
        // Null buttons are skipped; the button is captured so the handler can read its tag.
        if (button)
            connect(button, &QPushButton::clicked, this, [this, button] { kLineSettingBtnClicked(button); });
    }
}

void KlineGraphView::kLineSettingBtnClicked(QPushButton* button)
{
    // The crosshair is cleared before the settings window opens.
    if (m_plotItem)
        m_plotItem->escToCancelCross();
    // The button's "tag" property selects the settings type; a button without it gives 0.
    showKLineSettingWindow(button->property("tag").toULongLong());
}

void KlineGraphView::showKLineSettingWindow(std::uint64_t settingType)
{
    // The controller is created once and reused; the delegate and type are set again on every
    // opening.
    if (!m_kLineSettingWC)
        m_kLineSettingWC = std::make_unique<QVKLineSettingWindowController>(
            QVKLineSettingWindowController::Collaborators{m_modalRunner, nullptr, nullptr});
    m_kLineSettingWC->setKLineSettingDelegate(this);
    m_kLineSettingWC->setIndexSettingType(settingType);
    m_kLineSettingWC->runModal();
}

void KlineGraphView::KLineSettingCallBack(const QString& key, std::uint64_t index, const QVariant& value,
                                          std::uint64_t indexSettingType)
{
    // The model is used without a null check in the four recomputing branches.
    KLineViewModel* model = viewModel();
    // An index past every line recomputes none.
    const int line = index < std::uint64_t(KLineSettingEntity::PriceLineCount) ? int(index) : -1;
    const auto entity = KLineSettingManager::shareInstance().getKLineSettingEntity();
    // A reset makes the plot item restore from the entity's current settings and then recomputes
    // every line of that group.
    if (key == QLatin1String("ResetKLineOHLCMASettingToDefaultKey")) {
        if (m_plotItem)
            m_plotItem->factoryResetOHLCMASetting(*entity->kLineOHLCMASettingMDic());
        model->calculateMAData();
    } else if (key == QLatin1String("ResetKLineVOLMASettingToDefaultKey")) {
        if (m_plotItem)
            m_plotItem->factoryResetVOLMASetting(*entity->kLineVOLMASettingMDic());
        model->calculateVOLMAData();
    } else if (key == QLatin1String("MAparamValues")) {
        // Only the one changed line is recomputed; an out-of-range index passes -1.
        model->calculateMADataWithIndex(line, value);
    } else if (key == QLatin1String("VOLMAparamValues")) {
        model->calculateVOLMADataWithIndex(line, value);
    } else {
        // Any other key goes to the plot item, with no recomputation or redraw here.
        if (m_plotItem)
            m_plotItem->kLineSettingFinishedWithKey(key, index, value, indexSettingType);
        return;
    }
    // Only the four keys above rebuild the curves.
    redrawCurves();
}

void KlineGraphView::redrawCurves()
{
    makeCurves();
    if (m_plotItem)
        m_plotItem->reloadData();
}
