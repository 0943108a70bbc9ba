#include "Platform/Gradient.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

Gradient::Gradient(const QColor& start, const QColor& end)
    : m_stops{{0.0, start}, {1.0, end}}
{
}

Gradient::Gradient(const QGradientStops& stops)
    : m_stops(stops)
{
}

bool Gradient::isNull() const
{
    return m_stops.isEmpty();
}

const QGradientStops& Gradient::stops() const
{
    return m_stops;
}

QBrush Gradient::brushOver(const QRectF& rect, qreal angleDegrees, bool flipped) const
{
    const qreal radians = angleDegrees * std::numbers::pi / 180.0;
    // Qt counts y downwards: an upward angle points to negative y unless flipped.
    const QPointF direction(std::cos(radians), flipped ? std::sin(radians) : -std::sin(radians));
    // Run through the centre so the rectangle's corners span the ramp at any angle.
    const qreal halfLength =
        (std::abs(direction.x()) * rect.width() + std::abs(direction.y()) * rect.height()) / 2.0;
    const QPointF offset = direction * halfLength;
    QLinearGradient ramp(rect.center() - offset, rect.center() + offset);
    ramp.setStops(m_stops);
    return QBrush(ramp);
}

void Gradient::draw(QPainter& painter, const QRectF& rect, qreal angleDegrees, bool flipped) const
{
    if (isNull() || rect.isEmpty())
        return;
    painter.fillRect(rect, brushOver(rect, angleDegrees, flipped));
}
