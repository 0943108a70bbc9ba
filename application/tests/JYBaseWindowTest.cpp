#include "Trade/GUI_Layer/Base/JYBaseWindow.h"

#include "Trade/GUI_Layer/Base/JYThemeFrame.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <functional>

namespace {

constexpr int Width = 200;
constexpr int Height = 100;
constexpr int BarHeight = 22;

struct ShownWindow
{
    ShownWindow()
    {
        window.resize(Width, Height);
        window.move(100, 100);
        window.show();
    }

    QImage picture() { return window.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    JYBaseWindow window;
};

// Pixels in the bar away from its rounded corners and its close button, and just below it.
const QPoint BarPoints[] = {{5, 1}, {Width / 2, 1}, {Width / 2, BarHeight - 1}, {0, BarHeight - 1},
                            {Width - 1, BarHeight - 1}};
const QPoint BelowBar[] = {{0, BarHeight}, {Width / 2, BarHeight}, {Width - 1, BarHeight}, {Width / 2, Height - 5}};

// The pixels of the bar's middle, where a centred title shows, that are not the bar's colour.
int titlePixels(const QImage& image, const QColor& bar)
{
    int count = 0;
    for (int y = 0; y < BarHeight; ++y)
        for (int x = Width / 4; x < Width * 3 / 4; ++x)
            count += image.pixelColor(x, y) != bar;
    return count;
}

} // namespace

TEST(JYBaseWindow, AnUnskinnedWindowPaintsABlackBarAcrossTheTopAndNothingElse)
{
    ShownWindow shown;
    shown.window.setTitle(QStringLiteral("买入"));
    const QImage image = shown.picture();

    for (const QPoint& point : BarPoints)
        EXPECT_EQ(image.pixelColor(point), QColor(Qt::black)) << point.x() << "," << point.y();
    for (const QPoint& point : BelowBar)
        EXPECT_EQ(image.pixelColor(point).alpha(), 0) << point.x() << "," << point.y();
    EXPECT_EQ(titlePixels(image, Qt::black), 0) << "the title is black on black";
    EXPECT_EQ(shown.window.titleColor(), QColor(Qt::black));
    EXPECT_EQ(shown.window.titleFont().pixelSize(), 14);
    EXPECT_TRUE(shown.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(shown.window.testAttribute(Qt::WA_TranslucentBackground));
}

TEST(JYBaseWindow, TheOutlineIsRoundedAtTheCorners)
{
    ShownWindow shown;
    const QImage image = shown.picture();

    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(Width - 1, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(5, 0), QColor(Qt::black)) << "the straight edge is not cut";
    EXPECT_EQ(image.pixelColor(0, 5), QColor(Qt::black));

    // The content view's corners too: the window's shape leaves every corner out.
    shown.window.resize(Width + 40, Height);
    const QRegion shape = shown.window.mask();
    for (const QPoint& corner : {QPoint(0, 0), QPoint(Width + 39, 0), QPoint(0, Height - 1), QPoint(Width + 39, Height - 1)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint& inside : {QPoint(4, 0), QPoint(0, Height - 5), QPoint(Width + 39, Height / 2)})
        EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();
}

TEST(JYBaseWindow, TheTitleShowsInTheBarOnlyInTheTitleColour)
{
    ShownWindow shown;
    shown.window.setWindowTitle(QStringLiteral("窗口"));
    shown.window.setTitleBarColor(Qt::white);
    EXPECT_EQ(titlePixels(shown.picture(), Qt::white), 0) << "no title yet";

    shown.window.setTitle(QStringLiteral("银证转账"));
    const QImage image = shown.picture();
    EXPECT_GT(titlePixels(image, Qt::white), 20);
    for (const QPoint& point : BelowBar)
        EXPECT_EQ(image.pixelColor(point).alpha(), 0) << point.x() << "," << point.y();
    EXPECT_EQ(shown.window.windowTitle(), QStringLiteral("窗口"));
    EXPECT_EQ(shown.window.frameView()->titleString(), QStringLiteral("银证转账"));

    shown.window.setTitleColor(Qt::red);
    const QImage red = shown.picture();
    int redPixels = 0;
    for (int y = 0; y < BarHeight; ++y)
        for (int x = Width / 4; x < Width * 3 / 4; ++x)
            redPixels += red.pixelColor(x, y).red() > 200 && red.pixelColor(x, y).green() < 80;
    EXPECT_GT(redPixels, 20);
}

TEST(JYBaseWindow, ABarColourSetAfterTheSkinIsPainted)
{
    ShownWindow shown;
    shown.window.setTitleBarColor(QColor(0x2B, 0x2F, 0x38));
    const QImage image = shown.picture();
    for (const QPoint& point : BarPoints)
        EXPECT_EQ(image.pixelColor(point), QColor(0x2B, 0x2F, 0x38)) << point.x() << "," << point.y();
    EXPECT_EQ(shown.window.titleBarColor(), QColor(0x2B, 0x2F, 0x38));
}

TEST(JYThemeFrame, AnEqualValueSchedulesNoRepaintADifferentOneDoes)
{
    struct Case
    {
        const char* name;
        std::function<void(JYBaseWindow&)> equal;
        std::function<void(JYBaseWindow&)> different;
    };
    const Case cases[] = {
        {"bar colour", [](JYBaseWindow& w) { w.setTitleBarColor(QColor(0, 0, 0)); },
         [](JYBaseWindow& w) { w.setTitleBarColor(QColor(0, 0, 1)); }},
        {"title colour", [](JYBaseWindow& w) { w.setTitleColor(QColor(Qt::black)); },
         [](JYBaseWindow& w) { w.setTitleColor(Qt::white); }},
        {"title font", [](JYBaseWindow& w) { w.setTitleFont(QFont(w.titleFont())); },
         [](JYBaseWindow& w) {
             QFont larger = w.titleFont();
             larger.setPixelSize(15);
             w.setTitleFont(larger);
         }},
        {"title", [](JYBaseWindow& w) { w.setTitle(QString()); },
         [](JYBaseWindow& w) { w.setTitle(QStringLiteral("提示")); }},
    };
    for (const Case& c : cases) {
        JYBaseWindow window;
        const JYThemeFrame& frame = *window.frameView();
        c.equal(window);
        EXPECT_EQ(frame.scheduledRepaints(), 0) << c.name;
        c.different(window);
        EXPECT_EQ(frame.scheduledRepaints(), 1) << c.name;
        c.different(window);
        EXPECT_EQ(frame.scheduledRepaints(), 1) << c.name << ", set again";
    }
}

TEST(JYBaseWindow, TheContentViewFillsTheWindowBelowTheBar)
{
    ShownWindow shown;
    auto* content = new QWidget;
    shown.window.setContentView(content);
    const QPointer<QWidget> replaced = content;
    QApplication::processEvents();

    EXPECT_EQ(content->parentWidget(), shown.window.frameView());
    EXPECT_EQ(content->geometry(), QRect(0, BarHeight, Width, Height - BarHeight));
    shown.window.setContentView(new QWidget);
    EXPECT_TRUE(replaced.isNull());
}

TEST(JYBaseWindow, DraggingTheBarMovesTheWindowAndDraggingBelowItDoesNot)
{
    ShownWindow shown;
    JYThemeFrame* frame = shown.window.frameView();
    const QPoint start = shown.window.pos();
    const auto send = [frame](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, frame->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(frame, &event);
    };

    send(QEvent::MouseButtonPress, {50, 10}, Qt::LeftButton);
    send(QEvent::MouseMove, {80, 30}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {80, 30}, Qt::NoButton);
    EXPECT_EQ(shown.window.pos(), start + QPoint(30, 20));

    send(QEvent::MouseButtonPress, {50, 60}, Qt::LeftButton);
    send(QEvent::MouseMove, {90, 90}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {90, 90}, Qt::NoButton);
    EXPECT_EQ(shown.window.pos(), start + QPoint(30, 20));
}

TEST(JYBaseWindow, TheCloseButtonInTheBarClosesTheWindow)
{
    ShownWindow shown;
    auto* close = shown.window.findChild<QToolButton*>(QStringLiteral("jyCloseButton"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(shown.window.frameView()->titleBarRect().contains(close->geometry()));

    close->click();
    EXPECT_FALSE(shown.window.isVisible());
}
