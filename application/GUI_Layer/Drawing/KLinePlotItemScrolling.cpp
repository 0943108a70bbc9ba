// How the candlestick drawing item scrolls through the loaded bars.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

void KLinePlotItem::moveKLineWithSteps(std::int32_t steps, const std::function<void()>& requestMore)
{
    if (steps == 0)
        return;
    const double newestStart = m_xxias_length - double(m_existBarCount);
    if (steps > 0 && double(m_start) == newestStart) {
        m_moveCount = 0;
        return;
    }
    if (steps < 0 && m_start == 0)
        return;
    if (m_start + steps < 0) {
        // Older bars must be loaded first.
        if (requestMore)
            requestMore();
        return;
    }
    std::int32_t move = steps;
    if (double(m_start + steps) > m_xxias_length)
        move = std::int32_t(m_xxias_length - double(m_start));
    m_moveCount += move;
    reloadData();
}
