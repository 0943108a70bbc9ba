#pragma once

#include <QPointF>
#include <QRectF>

class QWidget;

// Converts the design's geometry (origin at the bottom-left of the parent, y up) to
// Qt's (origin at the top-left, y down), so views can be laid out with the design's
// numbers. A flipped parent already counts y downwards: its frames pass unchanged.
// The conversion is its own inverse: fromQt() undoes toQt().
class FrameConversion
{
public:
    static QRectF toQt(const QRectF& frame, qreal parentHeight, bool parentFlipped = false);
    static QPointF toQt(const QPointF& point, qreal parentHeight, bool parentFlipped = false);
    static QRectF fromQt(const QRectF& geometry, qreal parentHeight, bool parentFlipped = false);
    static QPointF fromQt(const QPointF& point, qreal parentHeight, bool parentFlipped = false);

    // Gives a child widget the design frame within its parent (rounded to whole pixels).
    static void place(QWidget* view, const QRectF& frame, bool parentFlipped = false);
};
