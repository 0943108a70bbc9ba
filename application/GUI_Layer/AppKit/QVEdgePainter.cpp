/*
 * Strokes chosen edges of a view's bounds, or a rounded outline around them, saving and restoring
 * the painter around each call so the caller's pen, brush and hints come back unchanged. The
 * per-edge stroke walks the four edges in enum order. It skips those the flags leave out and draws
 * each of the rest as a line built from the size and inset, with a pen in that edge's colour. The
 * single-colour overload only copies one colour into all four slots.
 */
#include "GUI_Layer/AppKit/QVEdgePainter.h"

#include <QLineF>
#include <QPainter>

namespace {

QPen edgePen(qreal width, const QColor& color)
{
    // Flat caps end each line exactly at its endpoints, so an inset line does not reach into the
    // corner it stops short of.
    QPen pen(color.isValid() ? color : QColor(Qt::black));
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Top runs right to left and Right runs bottom to top; with inset 4 on a 100x20 size, Top is
// (96,0) to (4,0) and Left is x=4 from y 0 to 20.
QLineF edgeLine(QVEdgePainter::Edge edge, const QSizeF& size, qreal inset)
{
    const qreal w = size.width();
    const qreal h = size.height();
    switch (edge) {
    case QVEdgePainter::Top:
        return {w - inset, 0, inset, 0};
    case QVEdgePainter::Bottom:
        return {inset, h, w - inset, h};
    case QVEdgePainter::Left:
        return {inset, 0, inset, h};
    case QVEdgePainter::Right:
        return {w - inset, h, w - inset, 0};
    }
    // Reached only with a value outside the four edges, giving an empty line.
    return {};
}

bool flagged(const QVEdgeFlags& flags, QVEdgePainter::Edge edge)
{
    if (flags.all)
        return true;
    // The array follows the Edge enum's order, so the enum value indexes its own flag.
    const bool sides[] = {flags.top, flags.bottom, flags.left, flags.right};
    return sides[edge];
}

} // namespace

void QVEdgePainter::stroke(QPainter& painter, const QSizeF& size, const QVEdgeFlags& flags, qreal width,
                           const EdgeColors& colors, qreal inset)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Edge edge : {Top, Bottom, Left, Right}) {
        if (!flagged(flags, edge))
            continue;
        painter.setPen(edgePen(width, colors[edge]));
        painter.drawLine(edgeLine(edge, size, inset));
    }
    painter.restore();
}

void QVEdgePainter::stroke(QPainter& painter, const QSizeF& size, const QVEdgeFlags& flags, qreal width,
                           const QColor& color, qreal inset)
{
    stroke(painter, size, flags, width, EdgeColors{color, color, color, color}, inset);
}

void QVEdgePainter::strokeRounded(QPainter& painter, const QSizeF& size, qreal radius, qreal width,
                                  const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(edgePen(width, color));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    painter.restore();
}
