/*
 * Tests how JYTextField's setAutomaticFontWithTitle chooses a font: a fitting text brings back the
 * original font, a text too wide drops to a smaller AutomaticTitleFont system font, and a null
 * text changes nothing. The last test renders the field to check that an over-wide text shows its
 * start.
 */
#include "Trade/GUI_Layer/Controls/AutomaticTitleFont.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"

#include "QStringPrinting.h"
#include "WidgetPixels.h"

#include <gtest/gtest.h>

TEST(JYTextField, AFittingTextKeepsTheOriginalFontEvenAfterAFontChange)
{
    QFont original(QStringLiteral("Serif"));
    original.setPixelSize(12);
    JYTextField field;
    field.setFont(original);
    field.setOriginalFont(original);
    field.resize(200, 22);
    // The size-20 font set after the original shows that a fitting text restores the original
    // font, not the current one.
    field.setFont(AutomaticTitleFont::systemFont(20));

    field.setAutomaticFontWithTitle(QStringLiteral("10.25"));

    EXPECT_EQ(field.font(), original);
    EXPECT_EQ(field.text(), QStringLiteral("10.25"));
}

TEST(JYTextField, ATextTooWideAtEightPointsEndsAtSeven)
{
    JYTextField field;
    // At ten pixels wide, twelve characters do not fit at size 8, so size 7 is expected.
    field.resize(10, 22);

    field.setAutomaticFontWithTitle(QStringLiteral("123456789.00"));

    EXPECT_EQ(field.font(), AutomaticTitleFont::systemFont(7));
    EXPECT_EQ(field.text(), QStringLiteral("123456789.00"));
}

TEST(JYTextField, ANullTextDoesNothingAndTheFontAtCreationIsTheOriginal)
{
    JYTextField field;
    const QFont atCreation = field.font();
    field.setText(QStringLiteral("1"));

    // A null QString, not an empty one.
    field.setAutomaticFontWithTitle(QString());

    EXPECT_EQ(field.text(), QStringLiteral("1"));
    EXPECT_EQ(field.originalFont(), atCreation);
}

// The trailing spaces make the text too wide; scrolled to its end the field would show nothing.
TEST(JYTextField, ATextTooWideShowsItsStart)
{
    JYTextField field;
    field.resize(40, 22);

    field.setAutomaticFontWithTitle(QStringLiteral("8") + QString(40, u' '));

    const QImage shown = snapshot(field);
    int dark = 0;
    // Skipping five rows and four columns at each edge keeps the count inside the field; lightness
    // under 128 counts as dark.
    for (int y = 5; y < shown.height() - 5; ++y) {
        for (int x = 4; x < shown.width() - 4; ++x)
            dark += pixelAt(shown, x, y).lightness() < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 0) << "the leading digit shows";
}
