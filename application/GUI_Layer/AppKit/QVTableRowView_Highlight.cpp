/*
 * An item delegate that repaints selected cells. It covers the style's highlight with the row's
 * base or alternate brush, then draws the gradient over the whole row's bounds clipped to the
 * cell. Last, it has the style draw the cell with selection, hover and focus cleared. Since each
 * cell paints its slice of one row-wide gradient, neighbouring cells line up into one band.
 * Unselected cells only get the plain drawing.
 */
#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"

#include "GUI_Layer/AppKit/QVTableView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

QVTableRowView_Highlight::QVTableRowView_Highlight(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

Gradient QVTableRowView_Highlight::gradient() const
{
    return m_gradient;
}

void QVTableRowView_Highlight::setGradient(const Gradient& gradient)
{
    m_gradient = gradient;
}

void QVTableRowView_Highlight::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // The state comes from initStyleOption on the copy, so the caller's option is left as it was.
    if (cell.state & QStyle::State_Selected) {
        // The style has already painted its highlight under the cell.
        painter->fillRect(cell.rect, rowBackground(cell));
        if (drawsSelection(cell)) {
            painter->save();
            // Clipped to the cell so each cell paints only its own part of the gradient laid over
            // the full row.
            painter->setClipRect(cell.rect);
            m_gradient.draw(*painter, rowBounds(cell), 90, true);
            painter->restore();
        }
    }
    drawPlainCell(painter, cell);
}

QRect QVTableRowView_Highlight::rowBounds(const QStyleOptionViewItem& option)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Without an item view, the row is taken to start at x 0 and end at the cell's right edge; a
    // cell at x 100 with width 50 gives a row 150 wide.
    const int width = view ? view->viewport()->width() : option.rect.right() + 1;
    return {0, option.rect.top(), width, option.rect.height()};
}

QBrush QVTableRowView_Highlight::rowBackground(const QStyleOptionViewItem& option)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The viewport's palette is preferred, as the viewport is where the rows' background is
    // painted.
    const QPalette& colors = view ? view->viewport()->palette() : option.palette;
    const bool alternate = option.features & QStyleOptionViewItem::Alternate;
    return colors.brush(alternate ? QPalette::AlternateBase : QPalette::Base);
}

void QVTableRowView_Highlight::drawPlainCell(QPainter* painter, QStyleOptionViewItem cell)
{
    // The option arrives by value, so clearing flags here leaves the caller's copy alone; cleared
    // flags stop the style from drawing its own selection, hover or focus over the gradient.
    cell.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}

bool QVTableRowView_Highlight::drawsSelection(const QStyleOptionViewItem& option) const
{
    if (m_gradient.isNull())
        return false;
    const auto* table = qobject_cast<const QVTableView*>(option.widget);
    // Views that are not a QVTableView, or no widget at all, still get the gradient; only a
    // QVTableView whose highlight style is None turns it off.
    return !table || table->selectionHighlightStyle() != QVTableView::SelectionHighlightStyle::None;
}
