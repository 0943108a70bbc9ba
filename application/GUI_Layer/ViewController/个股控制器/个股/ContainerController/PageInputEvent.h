#pragma once

#include <QPointF>

class QNativeGestureEvent;
class QWheelEvent;

// A scroll or magnify event as the single-stock page and its containers read it, so that the
// wheel's throttle and paging can be driven without real events.
struct PageInputEvent
{
    enum class Kind { Scroll, Magnify };

    Kind kind = Kind::Scroll;
    // The precise deltas (pixels on a touchpad; a wheel's angle in degrees, 15 a notch).
    double scrollingDeltaX = 0;
    double scrollingDeltaY = 0;
    // The plain deltas: their signs tell the direction; a precise delta too small to count
    // still has one.
    double deltaX = 0;
    double deltaY = 0;
    double magnification = 0;
    // Seconds of the event clock.
    double timestamp = 0;
    QPointF globalPosition;

    static PageInputEvent fromWheel(const QWheelEvent& event);
    static PageInputEvent fromGesture(const QNativeGestureEvent& event);
};
