/*
 * An item delegate that lights up the row under the mouse with a gradient. attach() makes it the
 * view's delegate and a filter on the viewport. Mouse moves and leaves go through
 * setMouseInsideRow, which repaints the old and the new row strip. paint() fills each cell's row
 * background, adds the gradient when the cell's row is the hovered one, then draws the cell's
 * content. The view is looked up through the viewport each time it is needed, not stored.
 */
#include "GUI_Layer/AppKit/QVTableRowView_Hover.h"

#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"
#include "Platform/Gradient.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

const QColor QVTableRowView_Hover::DefaultHoverColor = QColor::fromRgbF(0.3f, 0.3f, 0.5f, 0.1f);

namespace {

Gradient hoverGradient(QColor color)
{
    QGradientStops stops;
    // Alpha is 0.5 at both ends and 0.2 across the middle half, so the row is strongest at its
    // edges; the colour's own alpha is overwritten at every stop.
    const std::pair<qreal, qreal> locationAlpha[] = {{0.0, 0.5}, {0.25, 0.2}, {0.75, 0.2}, {1.0, 0.5}};
    for (const auto& [location, alpha] : locationAlpha) {
        color.setAlphaF(alpha);
        stops.append({location, color});
    }
    return Gradient(stops);
}

} // namespace

QVTableRowView_Hover::QVTableRowView_Hover(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void QVTableRowView_Hover::attach(QAbstractItemView* view)
{
    m_viewport = view->viewport();
    view->setItemDelegate(this);
    // Without mouse tracking, MouseMove arrives only while a button is held.
    view->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
}

QColor QVTableRowView_Hover::bgColorForMouseEnter() const
{
    return m_bgColorForMouseEnter;
}

void QVTableRowView_Hover::setBgColorForMouseEnter(const QColor& color)
{
    m_bgColorForMouseEnter = color;
    // Repaints the hovered row so the new colour shows at once; with no hovered row (-1) nothing
    // repaints.
    updateRow(m_mouseInsideRow);
}

int QVTableRowView_Hover::mouseInsideRow() const
{
    return m_mouseInsideRow;
}

void QVTableRowView_Hover::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    painter->fillRect(cell.rect, QVTableRowView_Highlight::rowBackground(cell));
    if (index.row() == m_mouseInsideRow) {
        painter->save();
        // The gradient is laid out over the whole row's bounds but clipped to this cell, so the
        // cells of one row join into a single gradient.
        painter->setClipRect(cell.rect);
        const QColor hover = m_bgColorForMouseEnter.isValid() ? m_bgColorForMouseEnter : DefaultHoverColor;
        hoverGradient(hover).draw(*painter, QVTableRowView_Highlight::rowBounds(cell), 0, true);
        painter->restore();
    }
    // The background is already painted, so the brush is cleared before the content is drawn.
    cell.backgroundBrush = Qt::NoBrush;
    QVTableRowView_Highlight::drawPlainCell(painter, cell);
}

// Found through the viewport's parent at each use: while the view is being destroyed its
// viewport still sends events, and the cast then finds no view instead of a half-gone one.
QAbstractItemView* QVTableRowView_Hover::view() const
{
    return m_viewport ? qobject_cast<QAbstractItemView*>(m_viewport->parentWidget()) : nullptr;
}

bool QVTableRowView_Hover::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* const table = watched == m_viewport ? view() : nullptr;
    if (table) {
        // Off any row, indexAt gives an invalid index whose row() is -1, so moving over empty
        // space clears the hover.
        if (event->type() == QEvent::MouseMove)
            setMouseInsideRow(table->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row());
        else if (event->type() == QEvent::Leave)
            setMouseInsideRow(-1);
    }
    // The event is handed on to the base filter, not consumed here.
    return QStyledItemDelegate::eventFilter(watched, event);
}

void QVTableRowView_Hover::setMouseInsideRow(int row)
{
    // An unchanged row triggers no repaint.
    if (row == m_mouseInsideRow)
        return;
    const int previous = m_mouseInsideRow;
    m_mouseInsideRow = row;
    // Both rows are repainted, the old one first; a -1 in either is skipped by updateRow.
    updateRow(previous);
    updateRow(row);
}

void QVTableRowView_Hover::updateRow(int row) const
{
    QAbstractItemView* const table = view();
    if (!table || row < 0 || !table->model())
        return;
    // Column 0's rectangle gives the row's top and height, and the update spans the whole viewport
    // width. A row at y 40 with height 20 repaints the strip from 40 to 60 across every column.
    const QModelIndex first = table->model()->index(row, 0, table->rootIndex());
    const QRect cell = table->visualRect(first);
    m_viewport->update(QRect(0, cell.top(), m_viewport->width(), cell.height()));
}
