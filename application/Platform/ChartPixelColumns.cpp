#include "Platform/ChartPixelColumns.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QRectF ChartPixelColumns::onPixelColumns(const QRectF& bar)
{
    const double left = std::floor(bar.left());
    const double right = std::max(left + 1, roundedHalfAway(bar.right()));
    return QRectF(QPointF(left, bar.top()), QPointF(right, bar.bottom()));
}

void ChartPixelColumns::fillRects(QPainter* painter, const QList<QRect>& rects, const QBrush& brush)
{
    if (rects.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawRects(rects.constData(), int(rects.size()));
    painter->restore();
}
