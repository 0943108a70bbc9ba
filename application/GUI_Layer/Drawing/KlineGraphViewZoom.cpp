// How many bars the candlestick chart shows at each zoom level, and how it pages in the
// older bars that zooming out or scrolling back needs.
#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"
#include "Platform/ChartGraph.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Bar width and the gap after it, in the units of the plot area's width; together they make one
// bar slot.
struct Level
{
    int barWidth;
    int gap;
};

// Level n is entry n-1, and higher levels give wider slots; for example level 4 is width 3 plus
// gap 2, a slot of 5.
constexpr std::array<Level, KlineGraphView::LevelCount> Levels = {
    {{1, 0}, {1, 1}, {1, 2}, {3, 2}, {5, 2}, {7, 3}, {9, 3}, {13, 4}, {19, 5}, {27, 6}, {37, 7}}};

const Level& levelOf(std::uint64_t level)
{
    // Clamping makes level 0 act as level 1 and any level above LevelCount act as the last one.
    return Levels[std::clamp<std::uint64_t>(level, 1, KlineGraphView::LevelCount) - 1];
}

} // namespace

double KlineGraphView::barWidthForCurrentLevel(std::uint64_t level)
{
    return levelOf(level).barWidth;
}

double KlineGraphView::barIntervalForCurrentLevel(std::uint64_t level)
{
    return levelOf(level).gap;
}

std::int64_t KlineGraphView::calculateBarCountWithBarWidth(double barWidth, double barInterval) const
{
    // Returns 0 when there is no plot item, no graph, or a slot of zero or less.
    if (!m_plotItem || m_plotItem->graphs().empty() || barWidth + barInterval <= 0)
        return 0;
    // Only the first graph's plot width counts; for example 500 wide at a slot of 5 gives 100
    // bars.
    return std::int64_t(std::floor(m_plotItem->graphs().front()->plotAreaRect().width() / (barWidth + barInterval)));
}

void KlineGraphView::setPlotStateForCurrentLevel(std::uint64_t stepSize)
{
    const double width = barWidthForCurrentLevel(m_currentLevel);
    const double gap = barIntervalForCurrentLevel(m_currentLevel);
    const std::int64_t barSlots = calculateBarCountWithBarWidth(width, gap);
    if (m_plotItem)
        m_plotItem->setKLinePlotItemStateWithBarWidth(width, gap, barSlots * std::int64_t(stepSize));
}

void KlineGraphView::calculateKLinePlotItemState()
{
    const std::int64_t barSlots =
        calculateBarCountWithBarWidth(barWidthForCurrentLevel(m_currentLevel), barIntervalForCurrentLevel(m_currentLevel));
    const auto needed = std::uint64_t(barSlots) * m_accumulateStepSize;
    // For example, needing 300 bars with 240 held requests the 60 missing and leaves the plot
    // state as it was until data arrives.
    if (localDataCount() >= needed || isKLineDataAllPulled()) {
        setPlotStateForCurrentLevel(m_accumulateStepSize);
        return;
    }
    m_requests.setRequireDataCount(needed - localDataCount());
    m_requests.requestRequiredData();
}

void KlineGraphView::redraw()
{
    makeCurves();
    if (m_plotItem)
        m_plotItem->reloadData();
}

void KlineGraphView::zoomInKLine()
{
    // At level 1 a step above 1 is lowered first; only at step 1 does the level rise.
    if (m_currentLevel <= 1 && m_accumulateStepSize >= 2) {
        --m_accumulateStepSize;
        newChangeScaleRuleToBig();
        return;
    }
    if (m_currentLevel >= LevelCount)
        return;
    ++m_currentLevel;
    calculateKLinePlotItemState();
    redraw();
}

void KlineGraphView::zoomOutKLine()
{
    // Below level 1 zooming out packs more bars per slot instead.
    if (m_currentLevel <= 1) {
        ++m_accumulateStepSize;
        newChangeScaleRuleToSmall();
        return;
    }
    --m_currentLevel;
    calculateKLinePlotItemState();
    redraw();
}

void KlineGraphView::newChangeScaleRuleToBig()
{
    // The curves are rebuilt before the plot state is set and the data reloaded.
    makeCurves();
    setPlotStateForCurrentLevel(m_accumulateStepSize);
    if (m_plotItem)
        m_plotItem->reloadData();
}

void KlineGraphView::newChangeScaleRuleToSmall()
{
    const std::uint64_t step = m_accumulateStepSize;
    const auto barSlots = std::uint64_t(
        calculateBarCountWithBarWidth(barWidthForCurrentLevel(m_currentLevel), barIntervalForCurrentLevel(m_currentLevel)));
    if (isKLineDataAllPulled()) {
        // The step before already showed every bar.
        const double held = viewModel()->getTotalDataCount();
        // For example, 100 slots at step 3 with 150 bars held: 200 > 150, so the step goes back to
        // 2 and nothing is redrawn.
        if (double(barSlots * (step - 1)) > held) {
            m_accumulateStepSize = step - 1;
            return;
        }
        newChangeScaleRuleToBig();
        return;
    }
    if (!kLineHasData())
        return;
    // Enough bars are held, so the new step is applied at once.
    if (localDataCount() >= barSlots * step) {
        newChangeScaleRuleToBig();
        return;
    }
    // The shortfall is requested, and the raised step is kept while the data is awaited.
    m_requests.setRequireDataCount(barSlots * step - localDataCount());
    m_requests.requestRequiredData();
}

void KlineGraphView::requestMoreBars()
{
    if (isKLineDataAllPulled())
        return;
    // Paging back always asks for the fixed page size.
    m_requests.setRequireDataCount(KLineRequestModule::OlderPageBarCount);
    m_requests.requestRequiredData();
}

void KlineGraphView::moveKLineWithSteps(std::int32_t steps)
{
    if (!m_plotItem)
        return;
    // The plot item may keep the callback; it must not reach a view that is gone.
    m_plotItem->moveKLineWithSteps(steps, [view = QPointer<KlineGraphView>(this)] {
        // The QPointer becomes null once the view is destroyed.
        if (view)
            view->requestMoreBars();
    });
}
