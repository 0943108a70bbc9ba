/*
 * Builds the brush through Gradient from both colours and the angle.
 */
#include "Platform/ChartGradient.h"

#include "Platform/Gradient.h"

#include <QBrush>
#include <QRectF>

QBrush ChartGradient::brushOver(const QRectF& rect) const
{
    return Gradient(begin, end).brushOver(rect, angle);
}
