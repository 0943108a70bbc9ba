/*
 * Tests WTButtonCell through a WTButton. It covers how padding moves the title rect and enlarges
 * the size, and when the exited title colour comes back. It also covers which background a button
 * paints for its colour, image and pressed state. Painted results are read back from snapshot
 * images with the pixel helpers, and colours are compared with sameColor.
 */
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/Controls/WTButtonCell.h"

#include "WidgetPixels.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 160, 0);
const QColor Blue(0, 0, 255);

} // namespace

TEST(WTButtonCell, PaddingInsetsTheTitleAndGrowsTheSize)
{
    WTButton button;
    button.setText(QStringLiteral("OK"));
    WTButtonCell& cell = button.cell();
    // Measured before padding, as the base for the grown size below.
    const QSizeF unpadded = cell.cellSizeForBounds(button);

    cell.setPadding(QMarginsF(10, 2, 10, 2));

    // With margins 10, 2, 10, 2, a 100 x 24 bound leaves 100 - 20 = 80 by 24 - 4 = 20, placed at
    // (10, 2).
    EXPECT_EQ(cell.titleRectForBounds(QRectF(0, 0, 100, 24)), QRectF(10, 2, 80, 20));
    EXPECT_EQ(cell.cellSizeForBounds(button), unpadded + QSizeF(20, 4));
    // Only cellSizeForBounds adds the 20 x 4 of margins; cellSize stays as it was.
    EXPECT_EQ(cell.cellSize(button), unpadded) << "the plain size has no padding";
}

TEST(WTButtonCell, APressRestoresTheExitedTitleColour)
{
    WTButton button;
    button.resize(60, 24);
    button.setText(QStringLiteral("OK"));
    button.setTitleColor(Red);
    button.setExitedTitleColor(Blue);

    // A paint while up keeps the red title.
    snapshot(button);
    EXPECT_EQ(button.titleColor(), Red) << "only a press restores it";

    // Pressing and painting again puts the exited colour, blue, in its place.
    button.setDown(true);
    snapshot(button);
    EXPECT_EQ(button.titleColor(), Blue);
}

// Colour, image and pressed state of a 40 x 20 button without a title, probed in the middle.
TEST(WTButtonCell, BackgroundByStateColourAndImage)
{
    // Each case sets up a fresh button and names the colour expected in its middle.
    struct Case
    {
        const char* name;
        std::function<void(WTButton&)> setUp;
        bool down;
        QColor middle;
    };
    const Case cases[] = {
        {"the colour covers the image",
         [](WTButton& b) {
             b.setBackgroundColor(Green);
             b.setBackgroundImage(filledPixmap(Red));
         },
         false, Green},
        {"an image alone shows", [](WTButton& b) { b.setBackgroundImage(filledPixmap(Red)); }, false, Red},
        {"pressed without a pressed colour keeps the image drawn",
         [](WTButton& b) {
             b.setBackgroundColor(Green);
             b.setBackgroundImage(filledPixmap(Red));
         },
         true, Red},
        {"pressed with a pressed colour",
         [](WTButton& b) {
             b.setBackgroundColor(Green);
             b.setHighlightBackgroundColor(Blue);
         },
         true, Blue},
        {"pressed image",
         [](WTButton& b) {
             b.setBackgroundImage(filledPixmap(Red));
             b.setHighlightBackgroundImage(filledPixmap(Green));
         },
         true, Green},
    };
    for (const Case& c : cases) {
        WTButton button;
        button.resize(40, 20);
        c.setUp(button);
        button.setDown(c.down);

        // (20, 10) is the middle of the 40 x 20 button.
        const QColor middle = pixelAt(snapshot(button), 20, 10);

        EXPECT_TRUE(sameColor(middle, c.middle)) << c.name << ": " << describe(middle);
    }
}

TEST(WTButtonCell, RoundedCornersClipTheBackground)
{
    WTButton button;
    button.resize(40, 20);
    button.setBackgroundColor(Green);
    button.setCornerRadius(8);

    const QImage shown = snapshot(button);

    // With radius 8 the top-left corner pixel lies outside the rounded shape and stays fully
    // transparent, while the top edge's middle is green.
    EXPECT_EQ(pixelAt(shown, 0, 0).alpha(), 0);
    EXPECT_TRUE(sameColor(pixelAt(shown, 20, 0), Green)) << describe(pixelAt(shown, 20, 0));
}
