#include "Platform/ChartTextLayer.h"

#include "FakeTextMeasurer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

TEST(ChartTextLayer, FitsItsTextPlusMarginsAndRefitsToNewText)
{
    FakeTextMeasurer measurer;
    ChartTextLayer layer("09:30", ChartTextStyle(), &measurer);
    EXPECT_EQ(layer.size(), QSizeF(5 * 7 + 4, 14 + 4));

    layer.setFrame(QRectF(12, 30, 50, 20));
    layer.setText("10.35%");
    EXPECT_EQ(layer.frame(), QRectF(12, 30, 6 * 7 + 4, 18));

    layer.setText("净流入\n+120");
    EXPECT_EQ(layer.size(), QSizeF(4 * 7 + 4, 2 * 14 + 4));

    layer.setText(QString());
    EXPECT_EQ(layer.size(), QSizeF(0, 0));
}

TEST(ChartTextLayer, SettingAStyleRestylesTheWholeText)
{
    FakeTextMeasurer measurer;
    ChartAttributedText text("流入500", ChartTextStyle{QString(), 14, QColor(30, 50, 65)});
    text.setColor(2, 3, QColor(233, 51, 51));
    ChartTextLayer layer(text, &measurer);
    EXPECT_EQ(layer.attributedText().runs().size(), 2u);

    layer.setTextStyle(ChartTextStyle{QString(), 14, QColor(68, 169, 80)});
    ASSERT_EQ(layer.attributedText().runs().size(), 1u);
    EXPECT_EQ(layer.attributedText().runs().front().style.color, QColor(68, 169, 80));
    EXPECT_EQ(layer.text(), "流入500");
}

// 7 points a character and 2 of margin on each side: "281.068" takes 53 points. The fake
// measurer ignores the font size, so only the ellipsis makes room, keeping the leading digits.
TEST(ChartTextLayer, FitWidthKeepsWhatFitsAndElidesWhatCannotShrinkEnough)
{
    FakeTextMeasurer measurer;
    ChartTextLayer fits("281.068", ChartTextStyle(), &measurer);
    fits.fitWidth(53);
    EXPECT_EQ(fits.text(), "281.068");
    EXPECT_EQ(fits.textStyle().fontSize, ChartTextStyle().fontSize);

    ChartTextLayer narrow("281.068", ChartTextStyle(), &measurer);
    narrow.fitWidth(40);
    EXPECT_EQ(narrow.text(), QString("281.") + QChar(0x2026));
    EXPECT_LE(narrow.size().width(), 40);
    EXPECT_EQ(narrow.textStyle().fontSize, 9) << "shrunk to its smallest first";
}

// With real fonts a slightly too long number stays whole in a smaller font.
TEST(ChartTextLayer, FitWidthShrinksTheFontBeforeCuttingTheText)
{
    const ChartTextLayer roomy("281.068");
    ChartTextLayer fitted("281.068");
    fitted.fitWidth(roomy.size().width() - 4);
    EXPECT_EQ(fitted.text(), "281.068");
    EXPECT_LE(fitted.size().width(), roomy.size().width() - 4);
    EXPECT_LT(fitted.textStyle().fontSize, roomy.textStyle().fontSize);
}

TEST(ChartTextLayer, DrawsItsTextInItsColourOnItsBackground)
{
    ChartTextStyle style;
    style.fontSize = 20;
    style.color = QColor(233, 51, 51);
    ChartTextLayer layer("WWWW", style);
    layer.setBackgroundColor(QColor(212, 229, 250));
    QImage image(layer.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    layer.paint(&painter);
    painter.end();

    EXPECT_EQ(image.pixelColor(0, 0), QColor(212, 229, 250));
    bool textColourFound = false;
    for (int y = 0; y < image.height() && !textColourFound; ++y)
        for (int x = 0; x < image.width() && !textColourFound; ++x)
            textColourFound = image.pixelColor(x, y) == style.color;
    EXPECT_TRUE(textColourFound);
}

TEST(ChartAttributedText, RunsFollowColourAndFontRanges)
{
    ChartAttributedText text("净流入\n+300", ChartTextStyle{QString(), 12, QColor(30, 50, 65)});
    text.setColor(4, 100, QColor(233, 51, 51));
    text.setFont(0, 3, "Helvetica", 14);
    text.setFont(3, 100, "Helvetica", 20);
    text.setColor(-5, 2, QColor(1, 1, 1)); // out of range: nothing

    const std::vector<ChartTextRun> runs = text.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "净流入");
    EXPECT_EQ(runs[0].style, (ChartTextStyle{"Helvetica", 14, QColor(30, 50, 65)}));
    EXPECT_EQ(runs[1].text, "\n");
    EXPECT_EQ(runs[1].style, (ChartTextStyle{"Helvetica", 20, QColor(30, 50, 65)}));
    EXPECT_EQ(runs[2].text, "+300");
    EXPECT_EQ(runs[2].style, (ChartTextStyle{"Helvetica", 20, QColor(233, 51, 51)}));
}

TEST(FontMetricsTextMeasurer, MeasuresLinesAndNothingForEmptyText)
{
    const TextMeasurer& measurer = TextMeasurer::sharedInstance();
    const ChartTextStyle style;

    EXPECT_EQ(measurer.textSize(QString(), style), QSizeF(0, 0));
    const QSizeF one = measurer.textSize("10.00", style);
    const QSizeF two = measurer.textSize("10.00\n10.00", style);
    const QSizeF wider = measurer.textSize("10.00 10.00", style);
    const QSizeF larger = measurer.textSize("10.00", ChartTextStyle{QString(), 24, QColor()});
    EXPECT_GT(one.width(), 0);
    EXPECT_DOUBLE_EQ(two.width(), one.width());
    EXPECT_NEAR(two.height(), 2 * one.height(), 1);
    EXPECT_GT(wider.width(), one.width());
    EXPECT_GT(larger.height(), one.height());
}

TEST(ChartTextStyle, BoldSuffixPicksTheBoldFaceAndSizesArePixels)
{
    const QFont bold = ChartTextStyle{"Helvetica-Bold", 16, QColor()}.font();
    const QFont plain = ChartTextStyle{"Helvetica", 12, QColor()}.font();

    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(bold.family(), "Helvetica");
    EXPECT_EQ(bold.pixelSize(), 16);
    EXPECT_FALSE(plain.bold());
    EXPECT_EQ(plain.pixelSize(), 12);
}
