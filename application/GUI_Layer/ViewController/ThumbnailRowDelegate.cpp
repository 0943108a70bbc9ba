#include "GUI_Layer/ViewController/ThumbnailRowDelegate.h"

#include <QPainter>

ThumbnailRowDelegate::ThumbnailRowDelegate(CellOfRow cellOfRow, QObject* parent)
    : QVTableRowView_Highlight(parent), m_cellOfRow(std::move(cellOfRow))
{
}

void ThumbnailRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The selection gradient as every list draws it; the texts come from the row's cell.
    painter->fillRect(option.rect, rowBackground(option));
    if ((option.state & QStyle::State_Selected) && !gradient().isNull()) {
        painter->save();
        painter->setClipRect(option.rect);
        gradient().draw(*painter, rowBounds(option), 90, true);
        painter->restore();
    }
    const ThumbnailRowCell cell = m_cellOfRow(index.row());
    const QRect area = option.rect.adjusted(6, 0, -6, 0);
    const auto draw = [&](const QString& text, const QColor& color, int from, int width, Qt::Alignment alignment) {
        if (text.isEmpty())
            return;
        painter->setPen(color);
        painter->drawText(QRect(area.left() + from, area.top(), width, area.height()), alignment | Qt::AlignVCenter, text);
    };
    const int quarter = area.width() / 4;
    painter->save();
    painter->setFont(option.font);
    draw(cell.stockName, cell.stockNameColor, 0, quarter + quarter / 2, Qt::AlignLeft);
    draw(cell.stockCode, cell.stockCodeColor, quarter + quarter / 2, quarter, Qt::AlignLeft);
    draw(cell.currentPrice, cell.currentPriceColor, 2 * quarter + quarter / 2, quarter, Qt::AlignRight);
    draw(cell.priceChange, cell.priceChangeColor, 3 * quarter, area.width() - 3 * quarter, Qt::AlignRight);
    painter->restore();
}
