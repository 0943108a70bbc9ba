/*
 * Checks FrameConversion's mapping between frames whose origin is at the bottom of the parent and
 * Qt's top-left geometry. For a rect, y becomes parentHeight - y - height; for a point, y becomes
 * parentHeight - y. When the flipped flag is set, frames and points pass through unchanged.
 * place() applies the mapping to a child against its parent's height.
 */
#include "Platform/FrameConversion.h"

#include <gtest/gtest.h>

#include <QWidget>

TEST(FrameConversion, FramesAndPointsFlipAgainstTheParentHeight)
{
    struct Case
    {
        QRectF frame;
        qreal parentHeight;
        QRectF expected;
    };
    // For example, 300 - 20 - 30 = 250. The last row gives 300 - 290 - 22 = -12, so a frame may
    // end up above the parent's top.
    const Case cases[] = {
        {{10, 20, 100, 30}, 300, {10, 250, 100, 30}},
        {{0, 0, 50, 50}, 50, {0, 0, 50, 50}},
        {{5.5, 0, 10, 10}, 100, {5.5, 90, 10, 10}},
        {{0, 290, 80, 22}, 300, {0, -12, 80, 22}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameConversion::toQt(c.frame, c.parentHeight), c.expected);
        // A point has no height, so only parentHeight - y applies.
        EXPECT_EQ(FrameConversion::toQt(c.frame.topLeft(), c.parentHeight),
                  QPointF(c.frame.x(), c.parentHeight - c.frame.y()));
        // fromQt undoes toQt exactly, so each row round-trips.
        EXPECT_EQ(FrameConversion::fromQt(c.expected, c.parentHeight), c.frame);
    }
}

TEST(FrameConversion, FlippedParentKeepsFramesAndPoints)
{
    const QRectF frame(10, 20, 100, 30);

    EXPECT_EQ(FrameConversion::toQt(frame, 300, true), frame);
    EXPECT_EQ(FrameConversion::toQt(QPointF(4, 7), 300, true), QPointF(4, 7));
    EXPECT_EQ(FrameConversion::fromQt(frame, 300, true), frame);
}

TEST(FrameConversion, PlacesAChildWithinItsParent)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* child = new QWidget(&parent);
    auto* flippedChild = new QWidget(&parent);

    FrameConversion::place(child, QRectF(10, 20, 100, 30));
    FrameConversion::place(flippedChild, QRectF(10, 20, 100, 30), true);

    // The parent's 300-pixel height is the one used: 300 - 20 - 30 = 250.
    EXPECT_EQ(child->geometry(), QRect(10, 250, 100, 30));
    EXPECT_EQ(flippedChild->geometry(), QRect(10, 20, 100, 30));
}
