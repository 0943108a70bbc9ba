#pragma once

#include <QColor>
#include <QBrush>
#include <QRectF>

class QPainter;

// A colour ramp drawn across a rectangle at an angle, the way the program's views
// describe their fills: 0 degrees runs from left to right, 90 degrees from bottom to
// top (from top to bottom in a flipped, y-down view). The ramp spans the rectangle
// exactly: its first colour touches one corner, its last the opposite one.
// A default-made gradient has no stops and counts as none.
class Gradient
{
public:
    Gradient() = default;
    Gradient(const QColor& start, const QColor& end);
    // Locations in [0, 1], ascending.
    explicit Gradient(const QGradientStops& stops);

    bool isNull() const;
    const QGradientStops& stops() const;

    // The brush that spreads the ramp over the rectangle at that angle.
    QBrush brushOver(const QRectF& rect, qreal angleDegrees, bool flipped = false) const;
    // Draws within the painter's current clip; nothing when the gradient is null.
    void draw(QPainter& painter, const QRectF& rect, qreal angleDegrees, bool flipped = false) const;

    bool operator==(const Gradient& other) const = default;

private:
    QGradientStops m_stops;
};
