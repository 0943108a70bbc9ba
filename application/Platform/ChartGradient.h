#pragma once

#include <QColor>

class QBrush;
class QRectF;

// A two-colour linear fill. The angle is in degrees, counter-clockwise from the
// direction to the right: 0 runs from left to right, -90 from top to bottom.
struct ChartGradient
{
    QColor begin;
    QColor end;
    double angle = 0.0;

    // A brush that spreads the gradient over the rectangle (Qt coordinates).
    QBrush brushOver(const QRectF& rect) const;
    bool operator==(const ChartGradient&) const = default;
};
