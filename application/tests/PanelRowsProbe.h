#pragma once

#include <QImage>
#include <QLabel>
#include <QTableView>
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

// The bottom of the lowest shown row of a table, in the coordinates of the table's parent.
inline int lowestShownRowBottom(const QTableView& table)
{
    int bottom = table.y();
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        if (!table.isRowHidden(row))
            bottom = table.y() + table.rowViewportPosition(row) + table.rowHeight(row);
    }
    return bottom;
}

// The bottom of an area in the coordinates of an ancestor.
inline int bottomIn(const QWidget& area, const QWidget& ancestor)
{
    return area.mapTo(&ancestor, QPoint(0, area.height())).y();
}

// How far down a widget shows in an ancestor: its bottom, cut by every widget between them.
inline int shownBottomIn(const QWidget& widget, const QWidget& ancestor)
{
    int bottom = bottomIn(widget, ancestor);
    for (const QWidget* clip = widget.parentWidget(); clip && clip != &ancestor; clip = clip->parentWidget())
        bottom = std::min(bottom, bottomIn(*clip, ancestor));
    return std::min(bottom, ancestor.height());
}

// Dark (text) pixels of the rendered widget in the rows from `top` up to (not including) `end`.
inline int inkBetween(QWidget& widget, int top, int end)
{
    const QImage image = widget.grab().toImage();
    int ink = 0;
    for (int y = std::max(top, 0); y < std::min(end, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).lightness() < 160;
    return ink;
}

// Dark (text) pixels of the rendered area from `top` down to just above its bottom border.
inline int inkBelow(QWidget& area, int top)
{
    return inkBetween(area, top, area.height() - 1);
}

} // namespace panel_rows
