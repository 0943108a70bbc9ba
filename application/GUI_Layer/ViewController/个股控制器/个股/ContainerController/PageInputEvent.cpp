/*
 * Turns Qt wheel and native-gesture events into PageInputEvent values, with each timestamp
 * converted from milliseconds to seconds.
 */
#include "PageInputEvent.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>

namespace {

constexpr double EighthsPerDegree = 8.0;

double seconds(quint64 milliseconds)
{
    return double(milliseconds) / 1000.0;
}

} // namespace

// A mouse wheel reports no pixel delta; its angle stands in, so a notch moves like a flick.
PageInputEvent PageInputEvent::fromWheel(const QWheelEvent& event)
{
    PageInputEvent input;
    // One notch, 120 eighths of a degree, becomes 15 here; a touchpad's pixel delta is taken as
    // is.
    const QPointF precise = event.pixelDelta().isNull() ? QPointF(event.angleDelta()) / EighthsPerDegree
                                                        : QPointF(event.pixelDelta());
    input.scrollingDeltaX = precise.x();
    input.scrollingDeltaY = precise.y();
    // The plain deltas keep the raw angle, 120 for a notch, for its sign; an event reporting no
    // angle falls back to the precise value.
    input.deltaX = event.angleDelta().x() != 0 ? event.angleDelta().x() : precise.x();
    input.deltaY = event.angleDelta().y() != 0 ? event.angleDelta().y() : precise.y();
    input.timestamp = seconds(event.timestamp());
    input.globalPosition = event.globalPosition();
    return input;
}

PageInputEvent PageInputEvent::fromGesture(const QNativeGestureEvent& event)
{
    PageInputEvent input;
    // Only the magnification is filled; the scroll deltas stay zero.
    input.kind = Kind::Magnify;
    input.magnification = event.value();
    input.timestamp = seconds(event.timestamp());
    input.globalPosition = event.globalPosition();
    return input;
}
