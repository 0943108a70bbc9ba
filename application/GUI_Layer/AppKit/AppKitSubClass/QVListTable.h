#pragma once

#include <QPoint>
#include <QRect>

#include <functional>
#include <set>

class QWidget;

// What the list base needs of its table: rows by position, the visible rectangle, selecting
// rows by program and the click and double-click actions. Rows are counted from 0; -1 is no row.
class QVListTable
{
public:
    virtual ~QVListTable() = default;

    virtual QWidget* tableWidget() = 0;
    virtual qint64 numberOfRows() const = 0;
    // In the coordinates of the rows' area.
    virtual QRect visibleRect() const = 0;
    virtual qint64 rowAtPoint(const QPoint& point) const = 0;
    // Exactly these rows become the selection.
    virtual void selectRowIndexes(const std::set<qint64>& rows) = 0;
    virtual void deselectAll() = 0;
    virtual void setActions(std::function<void()> click, std::function<void()> doubleClick) = 0;
};
