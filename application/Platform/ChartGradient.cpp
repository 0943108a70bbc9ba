#include "Platform/ChartGradient.h"

#include <QBrush>
#include <QLinearGradient>
#include <QRectF>

#include <cmath>
#include <numbers>

QBrush ChartGradient::brushOver(const QRectF& rect) const
{
    // Run through the centre so the rectangle's corners span the gradient at any angle.
    const double radians = angle * std::numbers::pi / 180.0;
    const QPointF direction(std::cos(radians), -std::sin(radians)); // Qt's y points down
    const double halfSpan = (std::abs(direction.x()) * rect.width() + std::abs(direction.y()) * rect.height()) / 2;
    const QPointF centre = rect.center();
    QLinearGradient gradient(centre - direction * halfSpan, centre + direction * halfSpan);
    gradient.setColorAt(0, begin);
    gradient.setColorAt(1, end);
    return QBrush(gradient);
}
