// Bar colours and the rules that keep flat candles and tiny volumes visible.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "Platform/ChartHostView.h"
#include "Public/QVTools.h"

#include <algorithm>
#include <cmath>

QColor KLinePlotItem::riseColor()
{
    return QVTools::riseColor();
}

QColor KLinePlotItem::fallColor()
{
    return QVTools::fallColor();
}

// Field codes: 0 time, 1 open, 2 high, 3 low, 4 close; any other code reads as 0.
double KLinePlotItem::fieldOfBar(const CurveBar& bar, int field)
{
    switch (field) {
    case 0:
        return bar.time;
    case 1:
        return bar.open;
    case 2:
        return bar.high;
    case 3:
        return bar.low;
    case 4:
        return bar.close;
    default:
        return 0;
    }
}

QColor KLinePlotItem::getVolumeBarColorsAccordingToOHLCState(std::uint64_t index) const
{
    // Records past the data take the rise colour; a close equal to the open also counts as rise.
    if (index >= std::uint64_t(currentDataCount()))
        return riseColor();
    const CurveBar& bar = (*m_ohlcData)[std::size_t(index)];
    return bar.close - bar.open >= 0 ? riseColor() : fallColor();
}

QColor KLinePlotItem::getIndexBarColorsAccordingIndexData(std::uint64_t index) const
{
    const std::optional<Series>& bars = m_lines[MACD_MACD];
    // Colours follow the MACD bar line; a missing line or a record past its end takes the rise
    // colour.
    if (!bars || index >= bars->size())
        return riseColor();
    return (*bars)[std::size_t(index)].y >= 0 ? riseColor() : fallColor();
}

bool KLinePlotItem::isHighEqualToLow(const CurveBar& bar)
{
    // True also when only the open equals the close.
    return bar.high == bar.low || bar.open == bar.close;
}

bool KLinePlotItem::isStockUpWithCurrentData(const CurveBar& bar, const CurveBar& previous)
{
    // An unchanged close counts as up.
    return !(bar.close < previous.close);
}

double KLinePlotItem::changeOHCLDataToVisibleInData(const CurveBar& bar, int field, bool up) const
{
    const double height = quotaViewHeight();
    // Before the first layout the view has no height: no stretch rather than an infinite one.
    if (height <= 0 || (field != 1 && field != 4))
        return fieldOfBar(bar, field);
    // An eighth of a pixel in data units: a range of 100 over a 400 pixel view gives 0.03125.
    // Going up lowers the open and raises the close by it; going down does the opposite.
    const double delta = (m_yxias_max - m_yxias_min) / height * 0.125 * (up ? 1 : -1);
    return field == 1 ? bar.open - delta : bar.close + delta;
}

double KLinePlotItem::volumeTipOf(double volume) const
{
    return isVeryLittleVolume(volume) ? veryLittleVolumeToOnepx(volume) : std::fabs(volume);
}

void KLinePlotItem::getExtremumValueAndIndexInOHLCWithContainer(std::pair<double, double>& container, int field,
                                                                  int kind) const
{
    // A window starting past the records has nothing to search.
    const CurveBar* first = barAt(m_start);
    if (!first)
        return;
    double value = fieldOfBar(*first, field);
    std::int64_t index = m_start;
    // The window spans m_existBarCount + 1 records, clipped to the last one: start 10, count 50
    // and 55 records give last = 54.
    const std::int64_t last = std::min(m_start + m_existBarCount, currentDataCount() - 1);
    for (std::int64_t i = m_start; i <= last; ++i) {
        const double candidate = fieldOfBar((*m_ohlcData)[std::size_t(i)], field);
        // A nonzero kind seeks the maximum, zero the minimum; with >= and <= a tie moves to the
        // later record.
        if (kind != 0 ? candidate >= value : candidate <= value) {
            value = candidate;
            index = i;
        }
    }
    // The container is set only when the start bar exists; otherwise it keeps what the caller put
    // in it.
    container = {double(index), value};
}
