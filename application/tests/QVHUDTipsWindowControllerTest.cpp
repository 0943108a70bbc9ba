/*
 * Checks that the HUD tip controller builds a frameless, translucent, always-on-top window that is
 * not a tool window. The window holds a QVTransparentView and a label named "tipText", and has the
 * controller's fixed size. It also checks that the view paints a black rounded panel with
 * transparent corners. The window tests inspect flags or grab the shown window. The view tests
 * render straight into an image cleared to transparent, so any pixel the view leaves alone keeps
 * alpha 0.
 */
#include "GUI_Layer/WindowController/QVHUDTipsWindowController.h"

#include "GUI_Layer/WindowController/QVTransparentView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

TEST(QVHUDTipsWindowController, WindowHasNoFrameAndAClearBackground)
{
    QVHUDTipsWindowController controller;
    QWidget* tip = controller.window();
    ASSERT_NE(tip, nullptr);

    EXPECT_TRUE(tip->isWindow());
    EXPECT_TRUE(tip->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(tip->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(tip->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(tip->autoFillBackground());
    EXPECT_DOUBLE_EQ(tip->windowOpacity(), 1.0);
    EXPECT_EQ(tip->size(), QVHUDTipsWindowController::WindowSize);
    EXPECT_NE(tip->findChild<QVTransparentView*>(), nullptr);
    EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "a window made again later covers no tip";
    const auto* text = tip->findChild<QLabel*>(QStringLiteral("tipText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QString::fromUtf16(QVHUDTipsWindowController::TipText));
}

// In the grabbed tip, the point 20 pixels in from the left at mid height is black panel, and the
// top-left pixel stays transparent.
TEST(QVHUDTipsWindowController, TheTipShowsOnlyItsRoundedPanel)
{
    QVHUDTipsWindowController controller;
    QWidget* tip = controller.window();
    tip->show();
    const QImage image = tip->grab().toImage().convertToFormat(QImage::Format_ARGB32);

    EXPECT_EQ(image.pixelColor(20, image.height() / 2), QColor(Qt::black)) << "the panel, left of the text";
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    tip->close();
}

// DrawChildren without DrawWindowBackground paints only what the view draws itself. The four
// extreme corners stay transparent, while the edge midpoints and points 6 pixels in from the
// corners are black.
TEST(QVTransparentView, PaintsBlackInsideItsRoundedCornersAndNothingOutside)
{
    QVTransparentView view;
    view.resize(100, 40);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    const QPoint inside[] = {{50, 20}, {6, 6}, {93, 33}, {0, 20}, {50, 0}, {99, 20}, {50, 39}};
    for (const QPoint& point : inside)
        EXPECT_EQ(image.pixelColor(point), QColor(Qt::black)) << point.x() << "," << point.y();
    const QPoint corners[] = {{0, 0}, {99, 0}, {0, 39}, {99, 39}};
    for (const QPoint& point : corners)
        EXPECT_EQ(image.pixelColor(point).alpha(), 0) << point.x() << "," << point.y();
}

TEST(QVTransparentView, APartialRepaintRoundsTheDirtyRectangle)
{
    QVTransparentView view;
    view.resize(100, 40);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only the right half is dirty: its own corners stay clear, the rest is black.
    view.render(&image, QPoint(50, 0), QRegion(50, 0, 50, 40), QWidget::DrawChildren);

    // Only the source region x 50..99 is rendered, at target offset (50, 0), so image and view
    // coordinates coincide. The untouched left half keeps alpha 0, and (50, 0) is the dirty
    // rectangle's top-left corner.
    EXPECT_EQ(image.pixelColor(20, 20).alpha(), 0);
    EXPECT_EQ(image.pixelColor(50, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(75, 20), QColor(Qt::black));
}
