#include "GUI_Layer/ViewController/ThumbnailRowDelegate.h"

#include <QFontMetrics>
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
    const QRect area = option.rect.adjusted(TextInset, 0, -TextInset, 0);
    const auto draw = [&](const QString& text, const QColor& color, int from, int width, Qt::Alignment alignment) {
        if (text.isEmpty())
            return;
        painter->setPen(color);
        painter->drawText(QRect(area.left() + from, area.top(), width, area.height()), alignment | Qt::AlignVCenter, text);
    };
    // Four columns side by side, the two numbers right-aligned so that they never overlap.
    const int width = area.width();
    const int code = width * 28 / 100, price = width * 50 / 100, value = width * 75 / 100;
    painter->save();
    painter->setFont(option.font);
    // A long name ends in an ellipsis rather than a cut glyph; without a code it may take the
    // code's room too.
    const int nameWidth = (cell.stockCode.isEmpty() ? price : code) - 4;
    draw(QFontMetrics(option.font).elidedText(cell.stockName, Qt::ElideRight, nameWidth), cell.stockNameColor, 0, nameWidth,
         Qt::AlignLeft);
    draw(cell.stockCode, cell.stockCodeColor, code, price - code, Qt::AlignLeft);
    draw(cell.currentPrice, cell.currentPriceColor, price, value - price - 4, Qt::AlignRight);
    draw(cell.priceChange, cell.priceChangeColor, value, width - value, Qt::AlignRight);
    painter->restore();
}
