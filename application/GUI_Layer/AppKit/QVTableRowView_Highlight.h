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

private:
    bool drawsSelection(const QStyleOptionViewItem& option) const;

    Gradient m_gradient;
};
