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
    constexpr int Gap = 4;
    painter->save();
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    const auto fitted = [&metrics](const QString& text, int room) { return metrics.elidedText(text, Qt::ElideRight, room); };
    // A long name ends in an ellipsis rather than a cut glyph; without a code it may take the
    // code's room too.
    const int nameWidth = (cell.stockCode.isEmpty() ? price : code) - Gap;
    const QString name = fitted(cell.stockName, nameWidth);
    draw(name, cell.stockNameColor, 0, nameWidth, Qt::AlignLeft);
    draw(cell.stockCode, cell.stockCodeColor, code, price - code, Qt::AlignLeft);
    const int textEnd = cell.stockCode.isEmpty() ? metrics.horizontalAdvance(name)
                                                 : code + qMin(metrics.horizontalAdvance(cell.stockCode), price - code);
    // A long price reaches left into the free room before it (a large index's leading digits
    // matter most); only when even that is too narrow does it end in an ellipsis.
    const int priceFrom = qMin(price, textEnd + Gap), priceWidth = value - Gap - priceFrom;
    draw(fitted(cell.currentPrice, priceWidth), cell.currentPriceColor, priceFrom, priceWidth, Qt::AlignRight);
    draw(fitted(cell.priceChange, width - value), cell.priceChangeColor, value, width - value, Qt::AlignRight);
    painter->restore();
}
