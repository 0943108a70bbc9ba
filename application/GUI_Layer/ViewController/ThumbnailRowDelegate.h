#pragma once

#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"
#include "GUI_Layer/ViewController/ThumbnailRowCell.h"

#include <functional>

// Paints a row of the small list from its cell: the selection gradient, then name and code on
// the left, price and value column on the right.
class ThumbnailRowDelegate : public QVTableRowView_Highlight
{
    Q_OBJECT

public:
    using CellOfRow = std::function<ThumbnailRowCell(qint64 row)>;
    // Room left and right of the row's texts.
    static constexpr int TextInset = 6;

    explicit ThumbnailRowDelegate(CellOfRow cellOfRow, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CellOfRow m_cellOfRow;
};
