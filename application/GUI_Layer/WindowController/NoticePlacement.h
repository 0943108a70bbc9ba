#pragma once

#include <QList>
#include <QRect>

// Where a notice window goes: at its first place (pushed onto the screen), or beside the windows
// already taken so that none covers another, and wholly inside the screen's area. Places are
// tried in a fixed order (the first place, then one window and a gap to the right, left, below,
// above, lower right and lower left): the first one on the screen and clear of the others by the
// gap wins; failing that, the first one that, pushed onto the screen, covers no other; failing
// that, a place further right for each window taken, pushed onto the screen.
class NoticePlacement
{
public:
    // An empty area puts no bound on the place.
    static QRect place(const QRect& first, const QList<QRect>& taken, const QRect& area, int gap);
    // The rectangle moved (not resized) into the area, its top-left corner kept inside when it
    // is larger than the area.
    static QRect pushedInto(const QRect& rect, const QRect& area);
};
