#include "Platform/InWindowHiding.h"
#include "Platform/ViewController.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct CountingController : ViewController
{
    void viewDidAppear() override { ++appearances; }
    void viewDidDisappear() override { ++disappearances; }
    int appearances = 0;
    int disappearances = 0;
};

} // namespace

// Hiding in the window covers a view and its controller hears it leave, so that a covered list
// stops its timer and subscriptions; the view takes no input until it is shown again on top of
// its siblings, and only then comes back.
TEST(InWindowHiding, CoversAViewAndItsControllerHearsItLeaveAndComeBack)
{
    QWidget host;
    CountingController first;
    CountingController second;
    for (CountingController* each : {&first, &second}) {
        each->view()->setParent(&host);
        each->view()->show();
    }
    host.show();
    ASSERT_EQ(first.appearances, 1);
    ASSERT_EQ(second.appearances, 1);

    InWindowHiding::setHidden(second.view(), true);
    EXPECT_TRUE(InWindowHiding::isHidden(second.view()));
    EXPECT_FALSE(InWindowHiding::isHidden(first.view()));
    EXPECT_TRUE(second.view()->isVisible());
    EXPECT_FALSE(second.view()->isEnabled());
    EXPECT_EQ(host.children().first(), second.view()) << "below its siblings";
    EXPECT_EQ(second.disappearances, 1);
    InWindowHiding::setHidden(second.view(), true);
    EXPECT_EQ(second.disappearances, 1) << "hidden once";

    // The window going and coming back leaves a covered view where it is.
    host.hide();
    host.show();
    EXPECT_EQ(second.disappearances, 1);
    EXPECT_EQ(second.appearances, 1);
    EXPECT_EQ(first.disappearances, 1);
    EXPECT_EQ(first.appearances, 2);

    InWindowHiding::setHidden(second.view(), false);
    EXPECT_FALSE(InWindowHiding::isHidden(second.view()));
    EXPECT_TRUE(second.view()->isEnabled());
    EXPECT_EQ(host.children().last(), second.view()) << "on top again";
    EXPECT_EQ(second.appearances, 2);
    InWindowHiding::setHidden(second.view(), false);
    EXPECT_EQ(second.appearances, 2) << "shown once";

    host.hide();
    EXPECT_EQ(first.disappearances, 2);
    EXPECT_EQ(second.disappearances, 2);
    EXPECT_FALSE(InWindowHiding::isHidden(nullptr));
}
