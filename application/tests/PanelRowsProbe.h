#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <algorithm>

// What a panel area shows of its rows as rendered: how far down its shown fields reach and
// whether anything is drawn below that (half a row that its height cuts).
namespace panel_rows {

// The bottom of the lowest shown label of the area, in the area's coordinates; 0 for none.
inline int lowestShownBottom(const QWidget& area)
{
    int bottom = 0;
    for (const QLabel* field : area.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (field->isVisibleTo(&area))
            bottom = std::max(bottom, field->geometry().bottom() + 1);
    }
    return bottom;
}

// Dark (text) pixels of the rendered area from `top` down to just above its bottom border.
inline int inkBelow(QWidget& area, int top)
{
    const QImage image = area.grab().toImage();
    int ink = 0;
    for (int y = top; y < image.height() - 1; ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).lightness() < 160;
    return ink;
}

} // namespace panel_rows
