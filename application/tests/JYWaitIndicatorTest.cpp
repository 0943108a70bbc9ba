/*
 * Tests the wait indicator, which shows a bound spinner in place of a bound refresh button while
 * busy. A bind takes effect only for a whole pair, and only into an empty slot. Starting animates
 * the spinner and hides the button, and stopping reverses both. A busy state nobody stops ends by
 * itself, once, a time-out after the latest start. Time moves only when the test advances the fake
 * timer factory that the indicator and the spinners share.
 */
#include "Trade/GUI_Layer/Controls/JYWaitIndicator.h"

#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"

#include "FakeTimerFactory.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <memory>

namespace {

using namespace std::chrono_literals;

// A spinner and a refresh button as a view holds them, and an indicator on the same fake time.
struct Pair
{
    // Each spinner runs on the shared fake timers and clock and has no parent widget; resetting
    // its pointer destroys it.
    explicit Pair(FakeTimerFactory& timers)
        : spinner(std::make_unique<JYProgressIndicator>(nullptr, &timers, &timers.clock()))
    {
    }
    std::unique_ptr<JYProgressIndicator> spinner;
    std::unique_ptr<QPushButton> button = std::make_unique<QPushButton>();
};

struct Indicator
{
    // Declared first, so the timers exist before the indicator and spinners that take them and are
    // destroyed after them.
    FakeTimerFactory timers;
    JYWaitIndicator indicator{&timers};
    Pair first{timers};
    Pair second{timers};
};

} // namespace

TEST(JYWaitIndicator, TheFirstWholePairStaysBoundAndAHalfPairBindsNothing)
{
    Indicator w;
    // Neither half pair binds anything, not even its own half.
    w.indicator.setProgressIndicator(w.first.spinner.get(), nullptr);
    w.indicator.setProgressIndicator(nullptr, w.first.button.get());
    EXPECT_EQ(w.indicator.progressIndicator(), nullptr);
    EXPECT_EQ(w.indicator.refreshBtn(), nullptr);
    w.indicator.setProgressIndicator(w.first.spinner.get(), w.first.button.get());
    // A second whole pair leaves the first one bound.
    w.indicator.setProgressIndicator(w.second.spinner.get(), w.second.button.get());
    EXPECT_EQ(w.indicator.progressIndicator(), w.first.spinner.get());
    EXPECT_EQ(w.indicator.refreshBtn(), w.first.button.get());
}

TEST(JYWaitIndicator, StartAndStopSwapTheSpinnerAndTheButton)
{
    Indicator w;
    w.indicator.setProgressIndicator(w.first.spinner.get(), w.first.button.get());
    w.indicator.stratShow();
    EXPECT_TRUE(w.first.spinner->isAnimating());
    EXPECT_TRUE(w.first.button->isHidden());
    EXPECT_TRUE(w.indicator.isBusy());
    w.indicator.stopShow();
    EXPECT_FALSE(w.first.spinner->isAnimating());
    EXPECT_FALSE(w.first.button->isHidden());
    EXPECT_FALSE(w.indicator.isBusy());
    w.indicator.setProgressIndicatorColor(Qt::red);
    EXPECT_EQ(w.first.spinner->color(), QColor(Qt::red));
}

TEST(JYWaitIndicator, WithoutASpinnerStartAndStopLeaveTheButtonAlone)
{
    Indicator w;
    // Only a button is bound, so stop and start leave its visibility as the test set it and never
    // report busy.
    w.indicator.setRefreshBtn(w.first.button.get());
    w.first.button->hide();
    w.indicator.stopShow();
    EXPECT_TRUE(w.first.button->isHidden());
    w.first.button->show();
    w.indicator.stratShow();
    EXPECT_FALSE(w.first.button->isHidden());
    EXPECT_FALSE(w.indicator.isBusy());
}

TEST(JYWaitIndicator, ADestroyedSpinnerFreesItsSlotForTheNextBind)
{
    Indicator w;
    w.indicator.setProgressIndicator(w.first.spinner.get(), w.first.button.get());
    w.indicator.stratShow();
    // Destroying the spinner clears the indicator's pointer to it.
    w.first.spinner.reset();
    EXPECT_EQ(w.indicator.progressIndicator(), nullptr);
    // The time-out passes with no spinner bound, and the button stays hidden.
    w.timers.advance(JYWaitIndicator::DefaultTimeout);
    EXPECT_TRUE(w.first.button->isHidden()) << "no spinner, nothing touched";
    // The empty spinner slot takes the second spinner, while the first button keeps its slot.
    w.indicator.setProgressIndicator(w.second.spinner.get(), w.second.button.get());
    EXPECT_EQ(w.indicator.progressIndicator(), w.second.spinner.get());
    EXPECT_EQ(w.indicator.refreshBtn(), w.first.button.get()) << "the button slot is still taken";
}

TEST(JYWaitIndicator, ABusyStateNobodyEndsStopsAfterTheTimeOutOnceAndARestartWaitsAnew)
{
    Indicator w;
    w.indicator.setProgressIndicator(w.first.spinner.get(), w.first.button.get());
    w.indicator.stratShow();
    w.timers.advance(10s);
    // Restarted at 10 s, the indicator is still busy 14 s later and stops 1 s after that, so the
    // wait counts from the latest start and ends after more than 14 s and at most 15 s of it.
    w.indicator.stratShow();
    w.timers.advance(14s);
    EXPECT_TRUE(w.indicator.isBusy()) << "a start restarts the wait";
    EXPECT_TRUE(w.first.button->isHidden());
    w.timers.advance(1s);
    EXPECT_FALSE(w.indicator.isBusy());
    EXPECT_FALSE(w.first.spinner->isAnimating());
    EXPECT_FALSE(w.first.button->isHidden());
    // Hiding the button by hand and waiting a full time-out again shows that the timer did not
    // fire a second time.
    w.first.button->hide();
    w.timers.advance(JYWaitIndicator::DefaultTimeout);
    EXPECT_TRUE(w.first.button->isHidden()) << "the time-out fires once";
    // Stopping twice in a row is allowed and leaves the button shown.
    w.indicator.stopShow();
    w.indicator.stopShow();
    EXPECT_FALSE(w.first.button->isHidden());
    EXPECT_FALSE(w.indicator.isBusy());
}
