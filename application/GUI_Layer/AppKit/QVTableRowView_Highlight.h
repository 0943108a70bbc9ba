#pragma once

#include "Platform/Gradient.h"

#include <QStyledItemDelegate>

// Paints a table's selected rows with a gradient across the whole row, top to
// bottom, in place of the style's highlight. Tables set it as their item delegate.
// Without a gradient, or in a QVTableView whose selection highlight style is None,
// selected rows look like the others.
class QVTableRowView_Highlight : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QVTableRowView_Highlight(QObject* parent = nullptr);

    Gradient gradient() const;
    void setGradient(const Gradient& gradient);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row's bounds in the view's viewport: the full width at the cell's height.
    static QRect rowBounds(const QStyleOptionViewItem& option);
    // The row's own background: the view's base colour, or its alternate one.
    static QBrush rowBackground(const QStyleOptionViewItem& option);
    // The cell as drawn over the row: no selection, focus or hover of the style.
    static void drawPlainCell(QPainter* painter, QStyleOptionViewItem cell);

private:
    bool drawsSelection(const QStyleOptionViewItem& option) const;

    Gradient m_gradient;
};
