#include "Platform/ChartPixelColumns.h"

#include <algorithm>
#include <cmath>

QRectF ChartPixelColumns::onPixelColumns(const QRectF& bar)
{
    const double left = std::floor(bar.left());
    const double right = std::max(left + 1, std::round(bar.right()));
    return QRectF(QPointF(left, bar.top()), QPointF(right, bar.bottom()));
}
