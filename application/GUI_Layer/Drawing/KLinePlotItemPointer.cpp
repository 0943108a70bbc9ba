// When the candlestick drawing item's crosshair shows and where: pointer moves, presses
// and bar clicks, entering and leaving, key steps that move the pointer onto a bar, and the
// follow-up of a reload.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "Platform/ChartCanvas.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTradingRangePlot.h"
#include "Platform/VirtualPointer.h"
#include "Public/QuoteLoginService.h"

#include <QMouseEvent>

#include <cmath>

namespace {

// isDayCycle compares the cycle type with this value. Only on that cycle do double clicks open the
// intraday history.
constexpr quint64 DayCycle = 5;
// Two bar clicks that lie closer than this in barClicked, measured by server time, count as a
// double click.
constexpr qint64 DoubleClickMilliseconds = 400;

// A press handed over twice (by the canvas and by a forwarding view) is one press.
bool isSamePress(const QMouseEvent& event, const QMouseEvent* seen)
{
    // A press counts as the same when it is the stored event itself, or a copy that matches it in
    // type, button, timestamp and global position.
    return seen
           && (&event == seen
               || (event.type() == seen->type() && event.button() == seen->button()
                   && event.timestamp() == seen->timestamp() && event.globalPosition() == seen->globalPosition()));
}

double nearestBar(double x)
{
    // Adding 0.5 before truncating rounds to the nearest bar for non-negative x, so 3.5 gives 4
    // and 3.49 gives 3.
    return std::trunc(x + 0.5);
}

} // namespace

bool KLinePlotItem::isDayCycle() const
{
    return kLineCycleType() == DayCycle;
}

ChartHostView* KLinePlotItem::viewOfGraph(const ChartGraph* graph) const
{
    return graph ? graph->hostingView() : nullptr;
}

// ---- Pointer moves, entering and leaving ---------------------------------------------

void KLinePlotItem::mouseMovedEvent(const QMouseEvent* event)
{
    // A step's own move coming back from the platform is no move of the user's.
    if (event && !m_pointer->acceptMove(*event, m_currentEvent.get()))
        return;
    // Any user move ends keyboard focus on a bar and cancels the reload follow-up. The next key
    // step then starts from the bar under the pointer, and a reload replays this move.
    m_isFocusOnKLine = false;
    m_isCrossMovedByKBLeftRight = false;
    m_isCrossLineShouldMoveWhenDataReload = false;
    // Hidden while the pointer is outside: a replayed event draws nothing.
    if (!m_isCrossLineShowed || m_isCrossLineWillShow)
        return;
    const QPointF global = m_pointer->globalPosition();
    // The graph used is the one under the pointer, which need not be the graph whose canvas sent
    // the event.
    ChartHostView* view = hostingViewUnderPointer();
    ChartGraph* graph = view ? view->hostedGraph() : nullptr;
    if (!graph)
        return;
    // The point is taken from global coordinates to the graph's widget, then to graph coordinates.
    const QPointF graphPoint = graph->graphPointFromWidgetPoint(graph->widget()->mapFromGlobal(global));
    pointerMovedInPlotSpace(graph->defaultPlotSpace(), event, graphPoint);
}

bool KLinePlotItem::pointerMovedInPlotSpace(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint)
{
    ChartGraph* graph = space ? space->graph() : nullptr;
    if (!m_isCrossLineShowed || !graph)
        return true;
    const QPointF data = space->plotPointForGraphPoint(graphPoint);
    // The vertical line follows the pointer exactly; the read-out takes the nearest bar.
    drawAt(space, graphPoint, QPointF(nearestBar(data.x()), data.y()), data);
    // The event is copied so that followReload can replay it. A replay of the stored event is not
    // copied over itself.
    if (event && event != m_currentEvent.get())
        m_currentEvent.reset(static_cast<QMouseEvent*>(event->clone()));
    return true;
}

void KLinePlotItem::drawAt(ChartPlotSpace* space, const QPointF& graphPoint, const QPointF& dataPoint,
                           const QPointF& linePoint)
{
    ChartGraph* graph = space->graph();
    // The crosshair and the floating detail box are controlled separately, so either can show
    // without the other.
    if (m_showCrossLine) {
        drawCrossLine(linePoint.x(), linePoint.y(), graph);
        displayPriceAndDataAtPoint(dataPoint, graph, space);
        m_cross.showCrossCursor();
    }
    if (m_showFloatBox)
        displayDetailDataAtPoint(graphPoint, dataPoint, graph, space);
}

// ---- Presses and bar clicks ------------------------------------------------------------

void KLinePlotItem::listenToPointer(ChartGraph* graph)
{
    ChartCanvas* canvas = graph ? graph->canvas() : nullptr;
    if (!canvas)
        return;
    const auto pressed = [this, graph](QMouseEvent* event) { pointerPressed(graph, event); };
    // The graph is the connection's context object, so Qt drops both connections when the graph is
    // destroyed.
    QObject::connect(canvas, &QCustomPlot::mousePress, graph, pressed);
    QObject::connect(canvas, &QCustomPlot::mouseDoubleClick, graph, pressed);
}

void KLinePlotItem::pointerPressed(ChartGraph* graph, const QMouseEvent* event)
{
    // position() is in the canvas widget's coordinates, which the graph converts into its own.
    const QPointF graphPoint = graph->graphPointFromWidgetPoint(event->position());
    pointerDownInPlotSpace(graph->defaultPlotSpace(), event, graphPoint);
    // Both clicks of a double click count as clicks on a candle.
    if (graph->identifier() == PriceGraph && m_ohlcPlot && event->button() == Qt::LeftButton)
        m_ohlcPlot->clickAtGraphPoint(graphPoint);
}

bool KLinePlotItem::pointerDownInPlotSpace(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint)
{
    // Only left-button presses and double clicks are handled. Other buttons and event types return
    // without being stored or tracked.
    const bool press = event && event->button() == Qt::LeftButton
                       && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick);
    if (!space || !space->graph() || !press || isSamePress(*event, m_currentEvent.get()))
        return true;
    // The press is stored before the toggle, so the canvas and a forwarding view handing over the
    // same press cannot toggle twice.
    m_currentEvent.reset(static_cast<QMouseEvent*>(event->clone()));
    m_pointer->track(event->globalPosition());
    if (event->type() == QEvent::MouseButtonDblClick)
        toggleCrossLine(space, graphPoint);
    return true;
}

void KLinePlotItem::toggleCrossLine(ChartPlotSpace* space, const QPointF& graphPoint)
{
    // The first double click shows the crosshair, with both the line and the read-out snapped to
    // the nearest bar.
    if (!m_isCrossLineShowed) {
        m_isCrossLineShowed = true;
        const QPointF data = space->plotPointForGraphPoint(graphPoint);
        const QPointF bar(nearestBar(data.x()), data.y());
        drawAt(space, graphPoint, bar, bar);
        return;
    }
    // With the cross-line setting off, a crosshair that is already shown stays shown.
    if (!m_showCrossLine)
        return;
    // On the day cycle the price graph opens the bar's intraday history instead.
    if (isDayCycle() && space->graph()->identifier() == PriceGraph) {
        m_isHistoryFenShiPoped = false;
        popHistoryFenshiWindow();
        return;
    }
    // The line is cancelled before the flag is cleared, and the price and data read-out is cleared
    // last.
    cancelCrossLine();
    m_isCrossLineShowed = false;
    cancelDisplayPriceAndData();
}

void KLinePlotItem::barClicked()
{
    const QDateTime now = m_login->getServerDate();
    // An invalid m_clickDate means no click has been seen yet, so this click is a first one.
    const bool quick = m_clickDate.isValid() && m_clickDate.msecsTo(now) < DoubleClickMilliseconds;
    if (!quick) {
        m_clickDate = now;
        return;
    }
    // Outside the day cycle, a quick second click does nothing and keeps the first click's time.
    if (!isDayCycle())
        return;
    m_isHistoryFenShiPoped = false;
    // The open flag is cleared and the shown flag set because popHistoryFenshiWindow posts only
    // when the crosshair is shown and the window is not marked open.
    m_isCrossLineShowed = true;
    popHistoryFenshiWindow();
    // The next click counts as a first one.
    m_clickDate = QDateTime::fromSecsSinceEpoch(2, Qt::UTC);
}

// ---- Key steps -------------------------------------------------------------------------

void KLinePlotItem::resetKLineCrossLinePositionToLeft()
{
    resetKLineCrossLineWithDirection(-1);
}

void KLinePlotItem::resetKLineCrossLinePositionToRight()
{
    resetKLineCrossLineWithDirection(1);
}

void KLinePlotItem::resetKLineCrossLineWithDirection(int direction)
{
    m_isCrossMovedByKBLeftRight = true;
    m_cross.showCrossCursor();
    // The reload follow-up is re-armed below only when the step ends on the newest bar.
    m_isCrossLineShouldMoveWhenDataReload = false;
    if (!m_isCrossLineShowed) {
        m_isCrossLineShowed = true;
        ChartGraph* price = graphWithIdentifier(PriceGraph);
        if (!price)
            return;
        // When the crosshair was hidden, a left key starts at the newest record and a right key
        // starts at m_start; only the left start follows reloads. For example, with 200 records
        // and m_start 100, left lands on 199 and right on 100.
        const auto bar = std::int32_t(direction == -1 ? currentDataCount() - 1 : m_start);
        m_isCrossLineShouldMoveWhenDataReload = direction == -1;
        m_focusPointXIndex = bar;
        moveCursorCenterTo(price->defaultPlotSpace(), QPointF(bar, pointerValue(*price, bar)));
        m_isFocusOnKLine = true;
        return;
    }
    ChartHostView* view = hostingViewUnderPointer();
    // When the pointer is outside the quota and index views, the step moves on the price view.
    if (view != m_quotaView && view != m_indexView)
        view = m_plotView;
    ChartGraph* graph = view ? view->hostedGraph() : nullptr;
    if (!graph)
        return;
    const std::int32_t bar = keyStepTarget(direction, view);
    // A negative target means the step went past the oldest record, so nothing moves.
    if (bar < 0)
        return;
    moveCursorCenterTo(graph->defaultPlotSpace(), QPointF(bar, pointerValue(*graph, bar)));
    // An open intraday pop-up is posted again for the new bar, so it follows the step.
    if (m_isHistoryFenShiPoped)
        methodToPopHistoryFenshiWindow();
    m_isFocusOnKLine = true;
}

double KLinePlotItem::pointerValue(const ChartGraph& graph, std::int32_t bar) const
{
    const std::optional<QString> value = barValueText(graph.identifier(), bar);
    // A bar without a value (read as 0) still puts the pointer inside the graph.
    return m_cross.clamped(bar, value ? value->toDouble() : 0, &graph).y();
}

std::int32_t KLinePlotItem::keyStepTarget(int direction, ChartHostView* view)
{
    ChartGraph* graph = view->hostedGraph();
    const QPointF global = m_pointer->globalPosition();
    // The pointer's x is kept for the pointer move in moveCursorCenterTo and for the pop-up.
    m_cursor_position_x = global.x();
    const QPointF graphPoint = graph->graphPointFromWidgetPoint(graph->widget()->mapFromGlobal(global));
    const double x = graph->defaultPlotSpace()->plotPointForGraphPoint(graphPoint).x();
    // After a key step, the next step starts from the focused bar. Otherwise it starts from the
    // bar nearest the pointer. For example, a focus of 57 stepping left gives 56.
    std::int64_t bar = (m_isFocusOnKLine ? m_focusPointXIndex : std::int64_t(nearestBar(x))) + (direction == -1 ? -1 : 1);
    m_focusPointXIndex = std::int32_t(bar);
    const std::int64_t newest = currentDataCount() - 1;
    // Example: with 200 records, a right step from 199 gives 200, which is held at 199. Holding it
    // marks the crosshair to stay on the newest bar across reloads.
    if (bar >= newest) {
        bar = newest;
        m_focusPointXIndex = std::int32_t(bar);
        m_isCrossLineShouldMoveWhenDataReload = true;
    }
    if (bar < 0) {
        // Focus stays on the oldest record, and -1 tells the caller not to move.
        m_focusPointXIndex = 0;
        return -1;
    }
    // Past the window's edges the chart scrolls by one bar; the step then draws itself.
    const bool older = bar < m_start;
    // Example: with m_start 100 and 80 bars, bar 99 scrolls one back and bar 181 scrolls one
    // forward. Bar 180 is still inside the window. While m_isKeyStepping is set, followReload
    // returns at once, so the reload does not replay the old pointer event.
    if (older || bar > m_start + m_existBarCount) {
        m_moveCount += older ? -1 : 1;
        m_isKeyStepping = true;
        reloadData();
        m_isKeyStepping = false;
        // The bar is read after the reload, at the window's new edge.
        bar = older ? m_start : m_start + m_existBarCount;
        m_focusPointXIndex = std::int32_t(bar);
    }
    return std::int32_t(bar);
}

void KLinePlotItem::followReload()
{
    if (m_isKeyStepping)
        return;
    // Only an unscrolled chart walks the crosshair on to the newest bar. Otherwise the stored
    // event is replayed, and a null one skips the acceptMove check.
    if (m_isCrossLineShouldMoveWhenDataReload && m_isCrossLineShowed && m_moveCount == 0)
        resetKLineCrossLinePositionToRight();
    else
        mouseMovedEvent(m_currentEvent.get());
}

// ---- Moving the pointer onto a bar -----------------------------------------------------

void KLinePlotItem::moveCursorCenterTo(ChartPlotSpace* space, const QPointF& dataPoint)
{
    ChartGraph* graph = space ? space->graph() : nullptr;
    ChartHostView* view = viewOfGraph(graph);
    // Nothing is drawn while the crosshair is hidden or while the graph has no hosting view.
    if (!m_isCrossLineShowed || !view)
        return;
    const std::optional<QPointF> viewPoint = convertPointToView(view, dataPoint);
    // Without bar slots there is no place to move the pointer to: the crosshair is drawn
    // at the clamped point alone.
    const QPointF graphPoint =
        viewPoint ? *viewPoint : space->graphPointForPlotPoint(m_cross.clamped(dataPoint.x(), dataPoint.y(), graph));
    if (viewPoint) {
        const QPointF global = convertPointToWindowWithPoint(*viewPoint, view);
        // The pointer is moved onto the bar, and the synthetic move becomes the stored event, so a
        // later reload replays the step's position.
        m_pointer->stepTo(global, m_cursor_position_x);
        m_currentEvent = VirtualPointer::syntheticMove(*view, global, m_currentEvent.get());
    }
    drawAt(space, graphPoint, dataPoint, dataPoint);
}

std::optional<QPointF> KLinePlotItem::convertPointToView(const ChartHostView* view, const QPointF& dataPoint) const
{
    const ChartGraph* graph = view ? view->hostedGraph() : nullptr;
    // With no visible slots, the x position cannot be placed, so there is no view point.
    const auto slotCount = std::int32_t(m_visibleBarCount);
    if (!graph || slotCount <= 0)
        return std::nullopt;
    const QRectF area = graph->plotAreaRect();
    const double left = graph->paddings().left() + graph->plotAreaFrame().paddings().left();
    const double bottom = graph->paddings().bottom() + graph->plotAreaFrame().paddings().bottom();
    const double n = slotCount;
    // k is the bar's offset from the start of the window.
    const double k = dataPoint.x() - double(m_start);
    const double step = m_barWidth + m_barInterval;
    // slotCount / 2 is integer division, so 81 slots give a half of 40.
    const double half = slotCount / 2;
    // Example: a width of 800, 80 slots, k 10, a step of 8 and a half of 40 give 100 + 30 * 8 / 80
    // = 103 points past the left padding.
    const double x = left + area.width() / n * k + (half - k) * step / n;
    // A zero-length range gives a fraction of 0, which puts the point on the bottom padding.
    const auto share = [](double value, double origin, double length) { return length == 0 ? 0 : (value - origin) / length; };
    const double y = dataPoint.y();
    double fraction = 0;
    // Each view measures y as a share of its own range. Any other view gets a fraction of 0.
    if (view == m_plotView)
        fraction = share(y, m_ohlc_yrange_origin, m_ohlc_yrange_length);
    else if (view == m_quotaView)
        fraction = share(y, 0, m_quota_yxias_max);
    else if (view == m_indexView)
        fraction = share(y, m_index_yxias_min, m_index_yxias_max - m_index_yxias_min);
    // The y value is counted upward from the bottom padding.
    return QPointF(x, bottom + area.height() * fraction);
}

QPointF KLinePlotItem::convertPointToWindowWithPoint(const QPointF& viewPoint, const ChartHostView* view)
{
    // Qt's global coordinates already count down from the top of the screen.
    return view ? VirtualPointer::globalPointOfViewPoint(*view, viewPoint) : viewPoint;
}
