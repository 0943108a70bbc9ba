/*
 * Mirrors y about the parent's height in both directions unless the parent is flipped. For
 * example, with parentHeight 100, a frame at y 10 and height 20 goes to Qt y 100 - 10 - 20 = 70,
 * and fromQt() brings 70 back to 10.
 */
#include "Platform/FrameConversion.h"

#include <QWidget>

QRectF FrameConversion::toQt(const QRectF& frame, qreal parentHeight, bool parentFlipped)
{
    if (parentFlipped)
        return frame;
    // The frame's own height is subtracted as well, because the frame's bottom edge in y-up terms
    // becomes its top edge in Qt.
    return {frame.x(), parentHeight - frame.y() - frame.height(), frame.width(), frame.height()};
}

QPointF FrameConversion::toQt(const QPointF& point, qreal parentHeight, bool parentFlipped)
{
    if (parentFlipped)
        return point;
    // A point has no extent, so only the axis is mirrored: with parentHeight 100, y 10 becomes 90.
    return {point.x(), parentHeight - point.y()};
}

QRectF FrameConversion::fromQt(const QRectF& geometry, qreal parentHeight, bool parentFlipped)
{
    return toQt(geometry, parentHeight, parentFlipped);
}

QPointF FrameConversion::fromQt(const QPointF& point, qreal parentHeight, bool parentFlipped)
{
    return toQt(point, parentHeight, parentFlipped);
}

// With no parent the height counts as 0, so y comes out as -y - height.
QRectF FrameConversion::frame(const QWidget* view, bool parentFlipped)
{
    if (!view)
        return {};
    const QWidget* parent = view->parentWidget();
    return fromQt(QRectF(view->geometry()), parent ? parent->height() : 0, parentFlipped);
}

// The view must be non-null here, unlike in frame(). toRect() rounds the converted frame to whole
// pixels.
void FrameConversion::place(QWidget* view, const QRectF& frame, bool parentFlipped)
{
    const QWidget* parent = view->parentWidget();
    const qreal parentHeight = parent ? parent->height() : 0;
    view->setGeometry(toQt(frame, parentHeight, parentFlipped).toRect());
}
