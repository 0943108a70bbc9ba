#pragma once

#include <QColor>
#include <QSizeF>

#include <array>

class QPainter;

// Which edges of a view to stroke. With all set the side flags are not consulted.
struct QVEdgeFlags
{
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    bool all = false;
};

// Strokes the edges of a view, as its bounds are given (Qt coordinates). The lines
// lie on the very edges, so half of each line's width falls outside the view and is
// clipped. Width 0 gives the thinnest line; an invalid colour draws in black, the
// default stroke colour.
class QVEdgePainter
{
public:
    enum Edge { Top, Bottom, Left, Right };
    using EdgeColors = std::array<QColor, 4>;

    // Top and bottom lines stop `inset` short of each corner and the side lines
    // stand `inset` inside the bounds (rounded boxes).
    static void stroke(QPainter& painter, const QSizeF& size, const QVEdgeFlags& flags, qreal width,
                       const EdgeColors& colors, qreal inset = 0);
    static void stroke(QPainter& painter, const QSizeF& size, const QVEdgeFlags& flags, qreal width,
                       const QColor& color, qreal inset = 0);
    // A rounded rectangle over the bounds.
    static void strokeRounded(QPainter& painter, const QSizeF& size, qreal radius, qreal width, const QColor& color);
};
