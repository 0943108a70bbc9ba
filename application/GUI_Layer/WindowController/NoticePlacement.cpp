/*
 * Computes a notice's rectangle: place tries fixed offsets from the pushed-in first place and
 * tests each against the taken rectangles with isClear; pushedInto clamps any rectangle into the
 * area.
 */
#include "GUI_Layer/WindowController/NoticePlacement.h"

#include <algorithm>

namespace {

bool isClear(const QRect& place, const QList<QRect>& taken, int gap)
{
    return std::none_of(taken.begin(), taken.end(), [&](const QRect& other) {
        // Each taken rectangle grows by half the gap on every side, rounded down: a gap of 10
        // turns 0..99 into -5..104, so neighbours stay apart.
        return other.adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2).intersects(place);
    });
}

} // namespace

QRect NoticePlacement::place(const QRect& first, const QList<QRect>& taken, const QRect& area, int gap)
{
    const QRect start = pushedInto(first, area);
    const QPoint across(start.width() + gap, 0);
    const QPoint down(0, start.height() + gap);
    const QPoint offsets[] = {QPoint(), across, -across, down, -down, across + down, -across + down};
    const bool bounded = area.isValid();
    for (const QPoint& offset : offsets) {
        const QRect candidate = start.translated(offset);
        if ((!bounded || area.contains(candidate)) && isClear(candidate, taken, gap))
            return candidate;
    }
    for (const QPoint& offset : offsets) {
        const QRect candidate = pushedInto(start.translated(offset), area);
        if (isClear(candidate, taken, 0))
            return candidate;
    }
    return pushedInto(start.translated(across * int(taken.size())), area);
}

QRect NoticePlacement::pushedInto(const QRect& rect, const QRect& area)
{
    if (!area.isValid())
        return rect;
    // Example: area 0..999 and a rect 300 wide at x 800 give min(800, 700) = 700; a rect wider
    // than the area gets area.left().
    const int x = std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width()));
    const int y = std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height()));
    return {QPoint(x, y), rect.size()};
}
