/*
 * Checks that PageInputEvent turns a Qt wheel event into a Scroll input and a native zoom gesture
 * into a Magnify input, copying the global position through. In the wheel table the precise X
 * delta comes from the pixel delta when there is one and otherwise from the angle delta over
 * eight. The plain deltas come from the angle delta and fall back to the pixels when the angle is
 * zero.
 */
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageInputEvent.h"

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <gtest/gtest.h>

TEST(PageInputEvent, AWheelGivesThePreciseAndThePlainDeltasOfBothDirections)
{
    struct Case
    {
        const char* name;
        QPoint pixels;
        QPoint angle;
        double preciseX;
        double plainX;
        double plainY;
    };
    // Mouse wheel row: with no pixel delta the precise delta is the angle over eight, -120 / 8 =
    // -15.
    const Case cases[] = {
        {"touchpad", {12, -3}, {96, -24}, 12, 96, -24},
        {"touchpad with no angle", {-4, 2}, {0, 0}, -4, -4, 2},
        {"mouse wheel", {0, 0}, {-120, 0}, -15, -120, 0},
    };
    for (const Case& c : cases) {
        // Local position (5,5) and global position (105,205) differ so that a mix-up between them
        // shows.
        const QWheelEvent wheel(QPointF(5, 5), QPointF(105, 205), c.pixels, c.angle, Qt::NoButton, Qt::NoModifier,
                                Qt::NoScrollPhase, false);
        const PageInputEvent input = PageInputEvent::fromWheel(wheel);
        EXPECT_EQ(input.kind, PageInputEvent::Kind::Scroll) << c.name;
        EXPECT_DOUBLE_EQ(input.scrollingDeltaX, c.preciseX) << c.name;
        EXPECT_DOUBLE_EQ(input.deltaX, c.plainX) << c.name;
        EXPECT_DOUBLE_EQ(input.deltaY, c.plainY) << c.name;
        EXPECT_EQ(input.globalPosition, QPointF(105, 205)) << c.name;
    }
}

TEST(PageInputEvent, APinchGivesItsMagnificationAndTimeInSeconds)
{
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(1, 1),
                              QPointF(1, 1), QPointF(40, 50), 0.02, QPointF());
    // The timestamp is set in milliseconds and read back in seconds, so 10100 ms gives 10.1.
    pinch.setTimestamp(10100);
    const PageInputEvent input = PageInputEvent::fromGesture(pinch);
    EXPECT_EQ(input.kind, PageInputEvent::Kind::Magnify);
    EXPECT_DOUBLE_EQ(input.magnification, 0.02);
    EXPECT_DOUBLE_EQ(input.timestamp, 10.1);
    EXPECT_EQ(input.globalPosition, QPointF(40, 50));
}
