/*
 * Checks JYProgressIndicator, a spinner of fins whose alphas step round on a timer and fade after
 * a stop. Fake timers and their clock are handed to the view, so each test moves time by advancing
 * them and then reads the position, fin colours and timer count. Starting shows the view and steps
 * one position every 50 ms; a stop holds the pattern and fades it from 0.7 to nothing over 0.7 s,
 * after which the view hides and its timer is gone. The painting tests render the view to an image
 * and read single pixels.
 */
#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"

#include "FakeTimerFactory.h"
#include "WidgetPixels.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// Alphas come from floating-point fades, so they are compared within this margin.
constexpr double AlphaTolerance = 0.001;

struct Spinner
{
    FakeTimerFactory timers;
    // The timers are declared first, so they exist when the view is built with them and outlive
    // it; the view has no parent.
    JYProgressIndicator view{nullptr, &timers, &timers.clock()};

    // The fin with the full alpha for the current position.
    quint64 leadingFin() const { return quint64((JYProgressIndicator::FinCount - view.currentPosition()) % JYProgressIndicator::FinCount); }
    double finAlpha(quint64 fin) const { return view.finColors()[fin].alphaF(); }
};

} // namespace

TEST(JYProgressIndicator, HiddenUntilStartedThenTurnsAFinEveryStep)
{
    Spinner spinner;
    EXPECT_TRUE(spinner.view.isHidden());
    EXPECT_FALSE(spinner.view.hasAnimationTimer());

    spinner.view.startAnimation();
    EXPECT_FALSE(spinner.view.isHidden());
    spinner.timers.advance(50ms);

    // After one step fin k has alpha 0.85^k, so fin 0 leads at 1.0 and fin 11 is faintest.
    for (quint64 fin = 0; fin < JYProgressIndicator::FinCount; ++fin)
        EXPECT_NEAR(spinner.finAlpha(fin), std::pow(0.85, double(fin)), AlphaTolerance) << fin;
    EXPECT_EQ(spinner.view.currentPosition(), 1);

    // Eleven more 50 ms steps take the position from 1 to 12, which wraps to 0.
    spinner.timers.advance(50ms * 11);
    EXPECT_EQ(spinner.view.currentPosition(), 0) << "twelve steps go round once";
}

TEST(JYProgressIndicator, AStopFadesOverSevenTenthsOfASecondThenHides)
{
    Spinner spinner;
    spinner.view.startAnimation();
    spinner.timers.advance(100ms);

    spinner.view.stopAnimation();
    // With twelve fins the leading fin is (12 - position) % 12; after 100 ms the position is 2, so
    // fin 10 leads.
    const quint64 leading = spinner.leadingFin();
    EXPECT_NEAR(spinner.view.alphaValueForPosition(leading), 0.7, AlphaTolerance);

    // The fade is linear from 0.7: halfway through 0.7 s the leading fin is at 0.7 × 0.5 = 0.35.
    spinner.timers.advance(350ms);
    EXPECT_NEAR(spinner.finAlpha(leading), 0.35, AlphaTolerance);
    EXPECT_EQ(spinner.leadingFin(), leading) << "the pattern stays put while fading";

    // At exactly 0.7 s after the stop the view is still shown; it hides on the first step past
    // that.
    spinner.timers.advance(350ms);
    EXPECT_FALSE(spinner.view.isHidden()) << "0.7 s is not yet past";
    spinner.timers.advance(50ms);
    EXPECT_TRUE(spinner.view.isHidden());
    EXPECT_FALSE(spinner.view.hasAnimationTimer());
    EXPECT_EQ(spinner.timers.activeTimerCount(), 0);
}

TEST(JYProgressIndicator, RepeatedStartsAndStopsChangeNothing)
{
    Spinner spinner;
    // A stop on a spinner that never started starts no fade, so position 0 keeps its resting
    // alpha.
    spinner.view.stopAnimation();
    spinner.timers.advance(300ms);
    EXPECT_NEAR(spinner.view.alphaValueForPosition(0), 0.7, AlphaTolerance) << "no fade started";

    spinner.view.startAnimation();
    // 150 ms is three steps, so the position is 3 before the second start.
    spinner.timers.advance(150ms);
    spinner.view.startAnimation();
    EXPECT_EQ(spinner.view.currentPosition(), 3) << "a running spinner keeps its place";

    spinner.view.stopAnimation();
    // 200 ms into the fade gives 0.7 × (1 - 200/700) = 0.5; a second stop that restarted the fade
    // would read 0.7 instead.
    spinner.timers.advance(200ms);
    spinner.view.stopAnimation();
    EXPECT_NEAR(spinner.view.alphaValueForPosition(quint64(spinner.leadingFin())), 0.5, AlphaTolerance)
        << "the fade keeps its start";
}

TEST(JYProgressIndicator, ARestartDuringTheFadeKeepsTheTimer)
{
    Spinner spinner;
    spinner.view.startAnimation();
    spinner.timers.advance(100ms);
    spinner.view.stopAnimation();
    // The restart comes 100 ms into the fade: the position goes back to 0 and the one timer is
    // reused rather than joined by a second.
    spinner.timers.advance(100ms);

    spinner.view.startAnimation();
    EXPECT_EQ(spinner.view.currentPosition(), 0);
    EXPECT_EQ(spinner.timers.activeTimerCount(), 1);
    // A full second is past the 0.7 s fade, so had the fade gone on the view would be hidden by
    // now.
    spinner.timers.advance(1000ms);
    EXPECT_FALSE(spinner.view.isHidden()) << "the fade is cancelled";
    EXPECT_NEAR(spinner.view.alphaValueForPosition(quint64(spinner.leadingFin())), 1.0, AlphaTolerance);
}

TEST(JYProgressIndicator, OnlyANewColourRecoloursTheFins)
{
    Spinner spinner;
    spinner.view.startAnimation();
    spinner.timers.advance(50ms);
    const auto fins = spinner.view.finColors();

    spinner.view.setColor(Qt::black);
    EXPECT_EQ(spinner.view.finColors(), fins) << "the held colour leaves the fins as the last step drew them";

    // A new colour repaints the fins without waiting for a step: the leading fin takes the red at
    // full alpha.
    const QColor red(255, 0, 0);
    spinner.view.setColor(red);
    const QColor leading = spinner.view.finColors()[spinner.leadingFin()];
    EXPECT_EQ(leading.rgb(), red.rgb());
    EXPECT_NEAR(leading.alphaF(), 1.0, AlphaTolerance) << "at once, for the current position";
}

TEST(JYProgressIndicator, FinsScaleWithTheSmallerSide)
{
    // For a smaller side of 20 the fin lies on the vertical axis above the centre, from y -4.6875
    // to -8.4375, with a line width of 1.71875; these are exact binary fractions, so exact
    // comparison holds.
    const QLineF fin = JYProgressIndicator::finLine(20);

    EXPECT_DOUBLE_EQ(fin.p1().y(), -4.6875);
    EXPECT_DOUBLE_EQ(fin.p2().y(), -8.4375);
    EXPECT_DOUBLE_EQ(fin.p1().x(), 0);
    EXPECT_DOUBLE_EQ(JYProgressIndicator::finLineWidth(20), 1.71875);
}

// A 40 x 20 spinner: fin 0 (full alpha) above the centre, fin 6 (0.85^6) below it.
TEST(JYProgressIndicator, TheLeadingFinPointsUp)
{
    Spinner spinner;
    // The smaller side is 20 and the centre is at (20, 10), so y 3 lies on fin 0 above it and y 16
    // on fin 6 below it.
    spinner.view.resize(40, 20);
    spinner.view.startAnimation();
    spinner.timers.advance(50ms);

    const QImage shown = snapshot(spinner.view);
    // The fins straddle the middle column boundary.
    const auto alphaAt = [&shown](int y) { return qMax(pixelAt(shown, 19, y).alpha(), pixelAt(shown, 20, y).alpha()); };

    EXPECT_GT(alphaAt(3), 200);
    // Fin 6 has alpha 0.85^6 ≈ 0.377, about 96 of 255, inside the 40 to 120 window.
    EXPECT_LT(alphaAt(16), 120);
    EXPECT_GT(alphaAt(16), 40);
    EXPECT_EQ(pixelAt(shown, 20, 10).alpha(), 0) << "the centre stays empty";
    // x 2 is 18 pixels left of the centre, beyond the reach of any fin sized for a 20-pixel side.
    EXPECT_EQ(pixelAt(shown, 2, 10).alpha(), 0) << "the fins keep to the smaller side";
}

TEST(JYProgressIndicator, DrawsItsBackgroundWhenAsked)
{
    Spinner spinner;
    spinner.view.resize(40, 20);
    spinner.view.setBackgroundColor(QColor(0, 0, 255));
    // The background colour is set but not yet painted, so the corner pixel stays transparent.
    EXPECT_EQ(pixelAt(snapshot(spinner.view), 2, 2).alpha(), 0);

    spinner.view.setDrawsBackground(true);

    EXPECT_TRUE(sameColor(pixelAt(snapshot(spinner.view), 2, 2), QColor(0, 0, 255)));
}

// A repaint of part of the view must not round the corners of that part.
TEST(JYProgressIndicator, APartialRepaintRoundsOnlyTheViewsOwnCorners)
{
    Spinner spinner;
    spinner.view.resize(40, 20);
    spinner.view.setBackgroundColor(QColor(0, 0, 255));
    spinner.view.setCornerRadius(6);
    spinner.view.setDrawsBackground(true);
    QImage image(spinner.view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The right half, x 20 to 39: x 24 on the top row lies on the view's straight top edge, while
    // x 39, y 0 is the view's rounded top-right corner.
    const QRect part(20, 0, 20, 20);
    spinner.view.render(&image, part.topLeft(), QRegion(part), QWidget::DrawChildren);

    EXPECT_TRUE(sameColor(pixelAt(image, 24, 0), QColor(0, 0, 255))) << describe(pixelAt(image, 24, 0));
    EXPECT_EQ(pixelAt(image, 39, 0).alpha(), 0) << "the view's own corner stays round";
}
