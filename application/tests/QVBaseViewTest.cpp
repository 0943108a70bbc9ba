/*
 * Checks QVBaseView drawing by rendering views to images and reading single pixels through
 * WidgetPixels: background fill, gradient angle, partial repaints, per-side borders and corner
 * radius. It also checks that the instance id is only stored. For QVEventControlBaseView it checks
 * that wheel events are swallowed only while interdicting and that the delegate is told when it
 * implements the delegate interface.
 */
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVEventControlBaseView.h"
#include "GUI_Layer/AppKit/QVEventControlBaseViewDelegate.h"

#include "WidgetPixels.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QWheelEvent>

namespace {

const QColor Red(255, 0, 0);

// Renders only the strip into a transparent image of the view's full size, at the strip's own
// offset, so its pixels line up with a full snapshot.
QImage partialRepaint(QWidget& view, const QRect& strip)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image, strip.topLeft(), QRegion(strip));
    return image;
}

// A 40x30 view with the given side flags, 2-pixel red borders and no fill, rendered whole.
QImage edgesOf(const QVEdgeFlags& flags)
{
    QVBaseView view;
    view.resize(40, 30);
    view.setTopBorder(flags.top);
    view.setBottomBorder(flags.bottom);
    view.setLeftBorder(flags.left);
    view.setRightBorder(flags.right);
    view.setAllBorder(flags.all);
    view.setBorderWidth(2);
    view.setBorderColor(Red);
    return snapshot(view);
}

// Counts notifications and keeps the last text. It is a QObject because setDelegate takes QObject
// pointers.
class WheelDelegate : public QObject, public QVEventControlBaseViewDelegate
{
public:
    int told = 0;
    QString description;

    void eventDidInterdicted(QWheelEvent*, const QString& text) override
    {
        ++told;
        description = text;
    }
};

// True when the view kept the event; an ignored one goes on to the parent.
bool sendWheel(QWidget& view)
{
    // A vertical wheel step of 120 at local point (5, 5).
    QWheelEvent event(QPointF(5, 5), view.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &event);
    return event.isAccepted();
}

} // namespace

// The gradient is drawn over the green fill. At 90 degrees the first colour (red) sits at the
// bottom row y 39 and the second (blue) at the top.
TEST(QVBaseView, FillAndGradientFollowTheAngle)
{
    QVBaseView view;
    view.resize(100, 40);
    view.setBackgroundColor(Qt::green);
    view.setGradient(Gradient(QColor(255, 0, 0, 255), QColor(0, 0, 255, 255)));
    view.setAngle(90);

    const QImage image = snapshot(view);

    EXPECT_GT(pixelAt(image, 50, 39).red(), 240) << "90 degrees starts at the bottom";
    EXPECT_GT(pixelAt(image, 50, 0).blue(), 240);
}

// A horizontal black-to-white gradient. Sampling every 5 pixels across x 80 to 99 on row 30 must
// match the full render, so the gradient must span the whole view and not just the repainted
// strip.
TEST(QVBaseView, PartialRepaintMatchesAFullRepaint)
{
    QVBaseView view;
    view.resize(120, 60);
    view.setGradient(Gradient(Qt::black, Qt::white));
    view.setAngle(0);
    const QRect strip(80, 0, 20, 60);

    const QImage full = snapshot(view);
    const QImage partial = partialRepaint(view, strip);

    for (int x = strip.left(); x <= strip.right(); x += 5) {
        EXPECT_TRUE(sameColor(pixelAt(partial, x, 30), pixelAt(full, x, 30)))
            << x << ": " << describe(pixelAt(partial, x, 30)) << " vs " << describe(pixelAt(full, x, 30));
    }
}

TEST(QVBaseView, EdgesLieOnTheBounds)
{
    struct Case
    {
        const char* name;
        QVEdgeFlags flags;
        bool top, bottom, left, right;
    };
    // Flags run top, bottom, left, right, all. all alone draws all four sides, and adding the
    // sides changes nothing.
    const Case cases[] = {
        {"none", {}, false, false, false, false},
        {"top", {true, false, false, false, false}, true, false, false, false},
        {"bottom and right", {false, true, false, true, false}, false, true, false, true},
        {"all", {false, false, false, false, true}, true, true, true, true},
        {"all and every side", {true, true, true, true, true}, true, true, true, true},
    };
    for (const Case& c : cases) {
        const QImage image = edgesOf(c.flags);
        EXPECT_EQ(pixelAt(image, 20, 0) == Red, c.top) << c.name;
        EXPECT_EQ(pixelAt(image, 20, 29) == Red, c.bottom) << c.name;
        EXPECT_EQ(pixelAt(image, 0, 15) == Red, c.left) << c.name;
        EXPECT_EQ(pixelAt(image, 39, 15) == Red, c.right) << c.name;
        // A 2-pixel line centred on the bounds leaves only its inner pixel visible, so row 1 is
        // still transparent.
        EXPECT_EQ(pixelAt(image, 20, 1).alpha(), 0) << c.name << ": half the line falls outside";
        EXPECT_EQ(pixelAt(image, 20, 15).alpha(), 0) << c.name;
    }
}

// Without a radius the corner pixel is filled. With radius 10, the corners (0,0) and (59,39) are
// transparent while the top middle and the centre stay red.
TEST(QVBaseView, CornerRadiusRoundsTheFill)
{
    QVBaseView view;
    view.resize(60, 40);
    view.setBackgroundColor(Red);
    EXPECT_EQ(pixelAt(snapshot(view), 0, 0), Red);

    view.setCornerRadius(10);
    const QImage image = snapshot(view);

    EXPECT_EQ(pixelAt(image, 0, 0).alpha(), 0);
    EXPECT_EQ(pixelAt(image, 59, 39).alpha(), 0);
    EXPECT_EQ(pixelAt(image, 30, 0), Red);
    EXPECT_EQ(pixelAt(image, 30, 20), Red);
}

// The id is stored and read back unchanged.
TEST(QVBaseView, InstanceIdIsOnlyStored)
{
    QVBaseView view;
    view.setInstanceId(20010);
    EXPECT_EQ(view.instanceId(), 20010);
}

// Without interdiction the wheel event is not accepted, so it goes on to the parent and the
// delegate hears nothing. With interdiction it is accepted and the delegate is told once, with
// text naming the class.
TEST(QVEventControlBaseView, SwallowsWheelEventsAndTellsTheDelegate)
{
    QVEventControlBaseView view;
    WheelDelegate delegate;
    view.setDelegate(&delegate);

    EXPECT_FALSE(sendWheel(view)) << "not interdicting passes the event on";
    EXPECT_EQ(delegate.told, 0);

    view.setInterdictAllEvent(true);
    EXPECT_TRUE(sendWheel(view));
    EXPECT_EQ(delegate.told, 1);
    EXPECT_TRUE(delegate.description.contains(QStringLiteral("QVEventControlBaseView")));
}

TEST(QVEventControlBaseView, DelegateRules)
{
    QVEventControlBaseView view;
    view.setInterdictAllEvent(true);
    WheelDelegate delegate;
    view.setDelegate(&delegate);

    // A null delegate is ignored and the old one stays.
    view.setDelegate(nullptr);
    EXPECT_EQ(view.delegate(), &delegate);

    QObject silent; // does not take the delegate interface: nothing to tell
    // A QObject without the delegate interface still replaces the delegate, but nobody is told and
    // the event is still swallowed.
    view.setDelegate(&silent);
    EXPECT_TRUE(sendWheel(view));
    EXPECT_EQ(delegate.told, 0);

    {
        WheelDelegate shortLived;
        view.setDelegate(&shortLived);
    }
    // The delegate reads null once the delegate object is destroyed, and interdiction goes on
    // swallowing events.
    EXPECT_EQ(view.delegate(), nullptr);
    EXPECT_TRUE(sendWheel(view));
}
