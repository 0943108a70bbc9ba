/*
 * Checks how FittedTextLabel fits a bold 20-pixel text into a label narrower than that text. The
 * font shrinks until the text fits, but never below three quarters of its size. If it still does
 * not fit, the text ends in an ellipsis. text() always keeps what was set. The Label fixture sizes
 * the widget from the text's full-size advance, and the tests read the result back through
 * fittedFont() and fittedText().
 */
#include "GUI_Layer/AppKit/FittedTextLabel.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString Figure = u"10493.81↑"_s;

struct Label
{
    explicit Label(int widthShare)
    {
        QFont font = label.font();
        font.setPixelSize(FontPixels);
        font.setBold(true);
        label.setFont(font);
        label.setText(Figure);
        // The width is a share of the full-size advance, using integer division: an advance of 100
        // at share 90 gives a 90-pixel label, 30 pixels high.
        label.resize(QFontMetrics(font).horizontalAdvance(Figure) * widthShare / 100, 30);
    }

    int fittedPixels() const { return QFontInfo(label.fittedFont()).pixelSize(); }
    int fittedAdvance() const { return QFontMetrics(label.fittedFont()).horizontalAdvance(label.fittedText()); }

    static constexpr int FontPixels = 20;
    FittedTextLabel label;
};
}

TEST(FittedTextLabel, AWideEnoughLabelDrawsItsTextAsSet)
{
    Label f(100);
    EXPECT_EQ(f.fittedPixels(), Label::FontPixels);
    EXPECT_EQ(f.label.fittedText(), Figure);
}

TEST(FittedTextLabel, ASomewhatNarrowLabelShrinksTheFontAndKeepsEveryCharacter)
{
    Label f(90);
    EXPECT_LT(f.fittedPixels(), Label::FontPixels);
    // The floor is 20 * 3 / 4 = 15 pixels, so a 10 percent squeeze must land between 15 and 19.
    EXPECT_GE(f.fittedPixels(), Label::FontPixels * 3 / 4);
    EXPECT_EQ(f.label.fittedText(), Figure);
    EXPECT_LE(f.fittedAdvance(), f.label.width());
    EXPECT_EQ(f.label.text(), Figure);
}

TEST(FittedTextLabel, ATooNarrowLabelEndsTheTextInAnEllipsisAtThreeQuartersOfTheFont)
{
    Label f(50);
    // At half the width even 15 pixels overflows, so the font stops at the floor and the text is
    // cut instead.
    EXPECT_EQ(f.fittedPixels(), Label::FontPixels * 3 / 4);
    EXPECT_TRUE(f.label.fittedText().endsWith(QChar(0x2026)));
    EXPECT_LE(f.fittedAdvance(), f.label.width());
    EXPECT_EQ(f.label.text(), Figure);
}

TEST(FittedTextLabel, ItsLayoutMayGiveItLessThanItsText)
{
    Label f(100);
    EXPECT_EQ(f.label.minimumSizeHint().width(), 0);
    EXPECT_GT(f.label.sizeHint().width(), 0);
}
