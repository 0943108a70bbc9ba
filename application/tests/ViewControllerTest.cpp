/*
 * Tests ViewController's lifecycle hooks through RecordingController, which appends each hook
 * call, in order, to its calls list. The first view() call makes the view and runs viewDidLoad
 * once. Showing and hiding the view or its window then drive the appear and disappear hooks. The
 * window system's spontaneous hide and show on minimising drive neither. A view the controller
 * made is destroyed with it, while one handed in with setView is not.
 */
#include "Platform/ViewController.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

class RecordingController : public ViewController
{
public:
    // The hook names in call order; tests clear it after setup so that only the steps under test
    // are compared.
    QStringList calls;

    void viewDidLoad() override { calls << QStringLiteral("load"); }
    void viewDidAppear() override { calls << QStringLiteral("appear"); }
    void viewDidDisappear() override { calls << QStringLiteral("disappear"); }
};

// Counts the window system's own show and hide events of a widget.
class SpontaneousEvents : public QObject
{
public:
    int shows = 0;
    int hides = 0;

    // Only counts; returning false lets every event go on to the widget, so the controller still
    // sees it too.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->spontaneous() && event->type() == QEvent::Show)
            ++shows;
        if (event->spontaneous() && event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

} // namespace

TEST(ViewController, ViewDidLoadRunsOnceOnTheFirstView)
{
    RecordingController controller;
    EXPECT_FALSE(controller.isViewLoaded());
    EXPECT_TRUE(controller.calls.isEmpty());

    QWidget* first = controller.view();
    QWidget* second = controller.view();

    EXPECT_EQ(first, second);
    EXPECT_TRUE(controller.isViewLoaded());
    EXPECT_EQ(controller.calls, QStringList{QStringLiteral("load")});
}

TEST(ViewController, ShowingAndHidingTheViewAppearAndDisappear)
{
    QWidget window;
    RecordingController controller;
    controller.view()->setParent(&window);
    window.show();
    // Waits until the window is on screen, so the first appear is logged before calls is cleared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    controller.calls.clear();

    // Hiding the view itself, not its window, is enough for a disappear.
    controller.view()->hide();
    controller.view()->show();
    controller.viewDidDisappear(); // a host may also tell the page directly

    EXPECT_EQ(controller.calls, (QStringList{QStringLiteral("disappear"), QStringLiteral("appear"),
                                             QStringLiteral("disappear")}));
}

TEST(ViewController, ShowingTheWindowMakesItsViewAppear)
{
    QWidget window;
    RecordingController controller;
    controller.view()->setParent(&window);
    // Cleared before the window is first shown, so the expected appear comes from that show.
    controller.calls.clear();

    // There is no wait for exposure here: the show and hide calls alone produce both hooks.
    window.show();
    window.hide();

    EXPECT_EQ(controller.calls, (QStringList{QStringLiteral("appear"), QStringLiteral("disappear")}));
}

TEST(ViewController, MinimisingTheWindowIsNoDisappearance)
{
    QWidget window;
    RecordingController controller;
    controller.view()->setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SpontaneousEvents windowSystem;
    controller.view()->installEventFilter(&windowSystem);
    controller.calls.clear();

    window.showMinimized();
    // Waiting for the spontaneous hide and then the show proves the window system delivered both
    // before calls is checked.
    ASSERT_TRUE(waitFor([&] { return windowSystem.hides == 1; }));
    window.showNormal();
    ASSERT_TRUE(waitFor([&] { return windowSystem.shows == 1; }));

    EXPECT_TRUE(controller.calls.isEmpty()) << controller.calls.join(u',').toStdString();
}

TEST(ViewController, LoadedViewDiesWithTheControllerLentViewDoesNot)
{
    QWidget lent;
    QPointer<QWidget> loaded;
    {
        RecordingController owner;
        loaded = owner.view();
        RecordingController borrower;
        borrower.setView(&lent);
        EXPECT_EQ(borrower.view(), &lent);
        // setView counts as the first view, so viewDidLoad runs for a lent widget too.
        EXPECT_EQ(borrower.calls, QStringList{QStringLiteral("load")});
    }
    // The QPointer is cleared because the widget the owner made was destroyed when the scope
    // ended.
    EXPECT_TRUE(loaded.isNull());
    lent.show();
    lent.hide(); // no controller hears it any more
}
