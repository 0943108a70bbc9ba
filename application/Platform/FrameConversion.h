#pragma once

#include <QPointF>
#include <QRectF>

class QWidget;

// Converts macOS-style geometry (origin at the bottom-left of the parent, y up), in
// which the program's frames are given, to Qt's (origin at the top-left, y down).
// Every view, chart and window lays itself out through here. A flipped parent already
// counts y downwards: its frames pass unchanged. The conversion is its own inverse:
// fromQt() undoes toQt().
class FrameConversion
{
public:
    static QRectF toQt(const QRectF& frame, qreal parentHeight, bool parentFlipped = false);
    static QPointF toQt(const QPointF& point, qreal parentHeight, bool parentFlipped = false);
    static QRectF fromQt(const QRectF& geometry, qreal parentHeight, bool parentFlipped = false);
    static QPointF fromQt(const QPointF& point, qreal parentHeight, bool parentFlipped = false);

    // Gives a child widget a macOS-style frame within its parent (rounded to whole pixels).
    static void place(QWidget* view, const QRectF& frame, bool parentFlipped = false);
    // A child widget's macOS-style frame within its parent; zeros for no view.
    static QRectF frame(const QWidget* view, bool parentFlipped = false);
};
