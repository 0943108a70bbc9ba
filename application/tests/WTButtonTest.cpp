/*
 * Tests WTButton's hover colours and images, its border lines and its automatic title font. enter
 * and leave send the mouse enter and leave events straight to the button without a real pointer,
 * and painted results are read back from snapshots. The first normal colour set is the one
 * restored on leave, and a null entered colour still turns hover on. Each border side takes the
 * last colour that applies to it. A title too wide for the button ends on the seven point system
 * font.
 */
#include "Trade/GUI_Layer/Controls/AutomaticTitleFont.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include "WidgetPixels.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <functional>

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 160, 0);
const QColor Blue(0, 0, 255);

void enter(WTButton& button)
{
    // The local, window and screen positions are all (5, 5), inside the button.
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &event);
}

void leave(WTButton& button)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &event);
}

// An alpha of zero is taken as transparent whatever the other channels hold.
bool isTransparent(const QColor& color)
{
    return color.alpha() == 0;
}

} // namespace

TEST(WTButton, TheNormalColourSetFirstIsTheExitColour)
{
    WTButton button;
    button.setTitleColor(Red);
    button.setMouseEnteredTitleColor(Blue);
    button.setBackgroundColor(Green);
    button.setMouseEnteredBackgroundeColor(Red);
    button.setBackgroundImage(filledPixmap(Red));
    button.setMouseEnteredBackgroundeImage(filledPixmap(Blue));

    // Entering swaps in all three entered values: title, background colour and background image.
    enter(button);
    EXPECT_EQ(button.titleColor(), Blue);
    EXPECT_EQ(button.backgroundColor(), Red);
    EXPECT_EQ(button.backgroundImage().toImage().pixelColor(0, 0), Blue);

    // Leaving restores the normal values set first, including the image, checked by its top-left
    // pixel.
    leave(button);
    EXPECT_EQ(button.titleColor(), Red);
    EXPECT_EQ(button.backgroundColor(), Green);
    EXPECT_EQ(button.backgroundImage().toImage().pixelColor(0, 0), Red);
    EXPECT_EQ(button.cell().exitedTitleColor(), Red) << "the cell restores it after a press";
}

TEST(WTButton, ANullEnteredColourTurnsHoverOnAndEnteringSetsNoColour)
{
    WTButton button;
    button.setTitleColor(Red);

    // An invalid QColor still marks hover as on, and entering then sets that invalid colour as the
    // title colour.
    button.setMouseEnteredTitleColor(QColor());
    EXPECT_TRUE(button.isChangeTextColor());
    EXPECT_FALSE(button.enteredTitleColor().isValid());

    enter(button);
    EXPECT_FALSE(button.titleColor().isValid());
    leave(button);
    EXPECT_EQ(button.titleColor(), Red);
}

TEST(WTButton, WithoutHoverValuesEnterAndLeaveChangeNothing)
{
    WTButton button;
    button.resize(60, 24);
    button.setText(QStringLiteral("OK"));
    button.setBackgroundColor(Green);
    button.setTitleColor(Red);
    // The before image is compared pixel for pixel after enter and again after leave.
    const QImage before = snapshot(button);

    enter(button);
    EXPECT_EQ(snapshot(button), before);
    leave(button);

    EXPECT_EQ(snapshot(button), before);
    EXPECT_EQ(button.titleColor(), Red);
    EXPECT_EQ(button.backgroundColor(), Green);
}

// A transparent 40 x 20 button; the pixels just inside each edge.
TEST(WTButton, BorderLinesTakeTheColourSetLast)
{
    struct Edges
    {
        QColor top, bottom, left, right;
    };
    struct Case
    {
        const char* name;
        std::function<void(WTButton&)> setUp;
        Edges expected;
    };
    // Fully transparent black, what an untouched pixel of the transparent button reads as.
    const QColor none(0, 0, 0, 0);
    const Case cases[] = {
        {"all borders use the border colour alone",
         [](WTButton& b) {
             // With all borders on, every side uses the border colour, even though a top colour
             // was set.
             b.setAllBorder(true);
             b.setBorderColor(Green);
             b.setTopBorderColor(Red);
             b.setBorderWidth(2);
         },
         {Green, Green, Green, Green}},
        {"the last own colour wins",
         [](WTButton& b) {
             b.setTopBorder(true);
             b.setRightBorder(true);
             // Blue is set after red, so both the top and the right side draw blue, and the bottom
             // and left stay off.
             b.setTopBorderColor(Red);
             b.setRightBorderColor(Blue);
             b.setBorderWidth(2);
         },
         {Blue, none, none, Blue}},
        {"an own colour beats the border colour",
         [](WTButton& b) {
             b.setTopBorder(true);
             b.setLeftBorder(true);
             // Top and left take the red own colour over the green border colour, whatever the
             // order.
             b.setBorderColor(Green);
             b.setTopBorderColor(Red);
             b.setBorderWidth(2);
         },
         {Red, none, Red, none}},
    };
    for (const Case& c : cases) {
        WTButton button;
        button.resize(40, 20);
        c.setUp(button);

        const QImage shown = snapshot(button);

        // The probes sit at the middle of each edge: (20, 0), (20, 19), (0, 10) and (39, 10).
        EXPECT_TRUE(sameColor(pixelAt(shown, 20, 0), c.expected.top)) << c.name << " top " << describe(pixelAt(shown, 20, 0));
        EXPECT_TRUE(sameColor(pixelAt(shown, 20, 19), c.expected.bottom)) << c.name << " bottom";
        EXPECT_TRUE(sameColor(pixelAt(shown, 0, 10), c.expected.left)) << c.name << " left";
        EXPECT_TRUE(sameColor(pixelAt(shown, 39, 10), c.expected.right)) << c.name << " right";
    }
}

TEST(WTButton, WidthZeroDrawsTheThinnestLine)
{
    WTButton button;
    button.resize(40, 20);
    button.setBottomBorder(true);
    button.setBorderColor(Green);
    // Width zero still draws a line along the bottom edge, as the checks of rows 19 and 18 show.
    button.setBorderWidth(0);

    const QImage shown = snapshot(button);

    const QColor bottom = pixelAt(shown, 20, 19);
    EXPECT_GT(bottom.alpha(), 0) << describe(bottom);
    // Colour but no red shows the line is the green border, not some other colour.
    EXPECT_EQ(bottom.red(), 0);
    EXPECT_TRUE(isTransparent(pixelAt(shown, 20, 18))) << "one device pixel, half of it outside";
}

TEST(WTButton, TheTitleFontShrinksToTheFirstSizeBelowEight)
{
    WTButton button;
    button.resize(200, 24);
    // A 14 pixel serif, so the font restored for a fitting title can be told apart from the system
    // fonts.
    QFont original(QStringLiteral("Serif"));
    original.setPixelSize(14);
    button.setOriginalFont(original);
    // The button starts on a 20 point system font, so the test sees which font the call sets.
    button.setFont(AutomaticTitleFont::systemFont(20));

    button.setAutomaticFontWithTitle(QStringLiteral("OK"));
    // OK fits in 200 pixels, so the 14 pixel original is put back in place of the 20 point font.
    EXPECT_EQ(button.font(), original) << "a title that fits keeps the original font";
    EXPECT_EQ(button.text(), QStringLiteral("OK"));

    // At 20 pixels wide the long title never fits, so the size runs down and stops at 7.
    button.resize(20, 24);
    const QString wide = QStringLiteral("A title far too wide for the button");
    button.setAutomaticFontWithTitle(wide);
    EXPECT_EQ(button.font(), AutomaticTitleFont::systemFont(7));
    EXPECT_GT(QFontMetricsF(button.font()).horizontalAdvance(wide), 20) << "it may still overflow";

    // The button keeps both the long title and its 7 point font.
    button.setAutomaticFontWithTitle(QString());
    EXPECT_EQ(button.text(), wide) << "a null title does nothing";
}

TEST(WTButton, WithoutAnOriginalFontTheStartIsTheFourteenPointSystemFont)
{
    WTButton button;
    button.resize(400, 24);
    // With no original font the start is the 14 point system font, and OK fits it at 400 pixels.
    button.setOriginalFont(std::nullopt);

    button.setAutomaticFontWithTitle(QStringLiteral("OK"));

    EXPECT_EQ(button.font(), AutomaticTitleFont::systemFont(14));
}
