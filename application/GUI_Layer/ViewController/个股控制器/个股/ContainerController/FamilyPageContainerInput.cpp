#include "FamilyPageContainerController.h"

#include "PageInputEvent.h"
#include "PageIntradayChart.h"
#include "PageKLineChart.h"

#include "GUI_Layer/AppKit/QVButton.h"

#include <QWidget>

#include <cmath>

namespace {

// Pinches closer together than this are one.
constexpr double PinchInterval = 0.08;
constexpr double SmallestMagnification = 0.01;
// Points of a precise horizontal scroll per bar.
constexpr double PointsPerStep = 5.0;

bool isShown(PageChart* chart)
{
    return chart && !chart->chartView()->isHidden();
}

} // namespace

bool FamilyPageContainerController::keyDownInMainWindow(QKeyEvent* event)
{
    QVButton* day = menu().riKBtn;
    PageKLineChart* chart = klineView();
    return day && day->isSelected() && chart && chart->keyDownInGeGuController(event);
}

// The visible chart's crosshair goes; true when there was one.
bool FamilyPageContainerController::ESCKeyDown()
{
    if (PageIntradayChart* intraday = fenshiView(); isShown(intraday) && intraday->showCrossLine())
        return intraday->escToCancelCross();
    if (PageKLineChart* kline = klineView(); isShown(kline) && kline->showCrossLine())
        return kline->escToCancelCross();
    return false;
}

void FamilyPageContainerController::upArrowKeyDown()
{
    if (PageKLineChart* kline = klineView(); isShown(kline))
        kline->zoomInKLine();
}

void FamilyPageContainerController::downArrowKeyDown()
{
    if (PageKLineChart* kline = klineView(); kline && isKLineMode())
        kline->zoomOutKLine();
}

// The crosshair of the mode's chart; none in the web modes, and none before the K-line exists.
void FamilyPageContainerController::swipeCross(void (PageChart::*step)())
{
    PageKLineChart* kline = klineView();
    if (!kline)
        return;
    QVButton* intraday = menu().fenshiBtn;
    if (intraday && intraday->isSelected() && fenshiView())
        (fenshiView()->*step)();
    else if (isKLineMode())
        (kline->*step)();
}

void FamilyPageContainerController::leftArrowKeyDown()
{
    swipeCross(&PageChart::swipeCrossToLeft);
}

void FamilyPageContainerController::rightArrowKeyDown()
{
    swipeCross(&PageChart::swipeCrossToRight);
}

bool FamilyPageContainerController::isPointerOverKLine(const PageInputEvent& event) const
{
    PageKLineChart* kline = klineView();
    if (!isKLineMode() || !isShown(kline))
        return false;
    QWidget* view = kline->chartView();
    return view->rect().contains(view->mapFromGlobal(event.globalPosition).toPoint());
}

// A pinch zooms one level, no sooner than 0.08 s after the last pinch or scroll.
void FamilyPageContainerController::passMagnifyToGeGuWithEvent(const PageInputEvent& event)
{
    if (!isPointerOverKLine(event))
        return;
    if (event.timestamp - m_currentTime <= PinchInterval || std::abs(event.magnification) < SmallestMagnification)
        return;
    if (event.magnification > 0)
        upArrowKeyDown();
    else
        downArrowKeyDown();
    m_currentTime = event.timestamp;
}

// A horizontal scroll pages the K-line one bar per 5 points of its precise delta, the other way.
void FamilyPageContainerController::passScrollingToGeGuWithEvent(const PageInputEvent& event)
{
    if (!isPointerOverKLine(event) || event.deltaX == 0)
        return;
    klineView()->moveKLineWithSteps(-std::int32_t(std::trunc(event.scrollingDeltaX / PointsPerStep)));
    m_currentTime = event.timestamp;
}
