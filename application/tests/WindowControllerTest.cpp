#include "Platform/WindowController.h"

#include "WaitFor.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct ActivatedWindow
{
    ActivatedWindow()
    {
        widget.show();
        widget.activateWindow();
    }
    QWidget widget;
};

bool becomesActive(QWidget* window)
{
    return waitFor([window] { return QApplication::activeWindow() == window; });
}

} // namespace

TEST(WindowController, ClosingTheActiveWindowActivatesTheWindowActiveBeforeIt)
{
    ActivatedWindow main;
    ASSERT_TRUE(becomesActive(&main.widget));
    WindowController controller;
    controller.showWindow();
    ASSERT_TRUE(becomesActive(controller.window()));

    controller.close();
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_TRUE(becomesActive(&main.widget));
}

TEST(WindowController, ClosingAWindowNoLongerActiveLeavesTheActiveWindow)
{
    ActivatedWindow main;
    ASSERT_TRUE(becomesActive(&main.widget));
    WindowController controller;
    controller.showWindow();
    ASSERT_TRUE(becomesActive(controller.window()));
    ActivatedWindow other;
    ASSERT_TRUE(becomesActive(&other.widget));

    controller.close();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other.widget);
}
