/*
 * Tests where a Popover places its panel next to a frameless anchor window. The panel must stay
 * inside the primary screen's available area and never cover the anchor, and it sits centred under
 * an anchor that has room around it. The tests also check that every closing is reported through
 * willClose and that Escape belongs to the popover while it is shown. They read real panel
 * geometry and window activation, so they need a real screen.
 */
#include "Platform/Popover.h"
#include "Platform/ViewController.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A window of the anchor's size at a place inside the available area, the anchor filling it.
struct Anchor
{
    Anchor(const QRect& place)
    {
        // Without a frame, the anchor's rectangle on screen is just place, with nothing added
        // around it.
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(place);
        window.show();
    }
    QWidget window;
};

// Only the primary screen is used, and every anchor is placed inside its available geometry.
QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

} // namespace

TEST(Popover, LiesInsideTheAvailableAreaWhereverItsAnchorIs)
{
    const QRect area = available();
    const QSize anchor(40, 30);
    const QSize panelSize(300, 180);
    struct Case
    {
        const char* name;
        QPoint anchorAt;
    };
    // Each case pushes the 40 by 30 anchor against an edge or a corner, so a 300 by 180 panel
    // centred below it would overflow. The panel must still land inside the area. Because right()
    // is inclusive, right() - 40 + 1 puts the anchor's last column on the area's last column: with
    // right 1919 the anchor spans 1880 to 1919.
    const Case cases[] = {
        {"right edge", {area.right() - anchor.width() + 1, area.top() + 100}},
        {"left edge", {area.left(), area.top() + 100}},
        {"bottom right corner", {area.right() - anchor.width() + 1, area.bottom() - anchor.height() + 1}},
        {"top left corner", area.topLeft()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Anchor host(QRect(c.anchorAt, anchor));
        ViewController content;
        content.view()->setFixedSize(panelSize);
        Popover popover;
        popover.setContentViewController(&content);
        popover.showRelativeTo(&host.window);
        ASSERT_TRUE(popover.isShown());
        const QRect shown = popover.panel()->geometry();
        EXPECT_TRUE(area.contains(shown)) << "shown at " << shown.x() << "," << shown.y() << " size "
                                          << shown.width() << "x" << shown.height();
        // The panel may not overlap the anchor, even when it is pushed away from an edge.
        EXPECT_FALSE(shown.intersects(host.window.geometry())) << "covers its anchor";
    }
}

TEST(Popover, SitsCentredBelowAnAnchorWithRoomAround)
{
    const QRect area = available();
    Anchor host(QRect(area.center() - QPoint(20, 100), QSize(40, 30)));
    ViewController content;
    content.view()->setFixedSize(120, 80);
    Popover popover;
    popover.setContentViewController(&content);
    popover.showRelativeTo(&host.window);
    const QRect shown = popover.panel()->geometry();
    // bottom() is inclusive, so the panel's top must be the first row below the anchor.
    EXPECT_EQ(shown.top(), host.window.geometry().bottom() + 1);
    // The centres may differ by one pixel when halving odd widths rounds them apart.
    EXPECT_NEAR(shown.center().x(), host.window.geometry().center().x(), 1);
}

TEST(Popover, TellsEveryClosingWhetherTheProgramOrAClickElsewhereClosedIt)
{
    const QRect area = available();
    Anchor host(QRect(area.center(), QSize(40, 30)));
    ViewController content;
    content.view()->setFixedSize(120, 80);
    Popover popover;
    int closings = 0;
    QObject::connect(&popover, &Popover::willClose, [&] { ++closings; });
    popover.setContentViewController(&content);

    popover.showRelativeTo(&host.window);
    popover.close();
    EXPECT_EQ(closings, 1);

    popover.showRelativeTo(&host.window);
    const QPointF outside(-5, -5);
    // The press at (-5, -5) in panel coordinates lies just above and to the left of the panel. It
    // is sent to the panel as a click outside it.
    QMouseEvent press(QEvent::MouseButtonPress, outside, popover.panel()->mapToGlobal(outside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(popover.panel(), &press);
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(closings, 2) << "a click elsewhere closes it too";
}

// Escape is the popover's while it is shown: it closes the panel and never reaches an
// application-wide Escape of a window behind it (the main window's "返回").
TEST(Popover, EscapeClosesThePanelAndNoWindowBehindSeesIt)
{
    const QRect area = available();
    Anchor host(QRect(area.center(), QSize(40, 30)));
    // An application-wide Escape shortcut on the anchor window must not fire while the popover is
    // shown.
    QAction back(&host.window);
    back.setShortcut(Qt::Key_Escape);
    back.setShortcutContext(Qt::ApplicationShortcut);
    host.window.addAction(&back);
    int backs = 0;
    QObject::connect(&back, &QAction::triggered, [&] { ++backs; });
    host.window.activateWindow();
    // The anchor must be active, so that its shortcut can take the second Escape once the popover
    // has closed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    ViewController content;
    auto* list = new QListWidget(content.view());
    list->addItem(u"1分钟"_s);
    Popover popover;
    popover.setContentViewController(&content);
    popover.showRelativeTo(&host.window);
    // Focus goes to a child of the content, so the key press starts inside the popover.
    list->setFocus();

    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(backs, 0);

    QTest::keyClick(&host.window, Qt::Key_Escape);
    EXPECT_EQ(backs, 1) << "with the panel gone, Escape is the window's again";
}
