#include "GUI_Layer/Drawing/QVPlotAxisLabel.h"

#include "FakeTextMeasurer.h"
#include "Platform/ChartLayer.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/ChartTextStyle.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ChartLayer> contentOfSize(double width, double height)
{
    return std::make_shared<ChartLayer>(QRectF(0, 0, width, height));
}

struct Placement
{
    ChartCoordinate coordinate;
    ChartSign direction;
};

const Placement placements[] = {
    {ChartCoordinate::Y, ChartSign::Negative},
    {ChartCoordinate::Y, ChartSign::Positive},
    {ChartCoordinate::X, ChartSign::Negative},
    {ChartCoordinate::X, ChartSign::Positive},
};

const QPointF tickPoint(49, 120);

} // namespace

TEST(QVPlotAxisLabel, ZeroOffsetsPlaceLikeAPlainLabelAtDistanceZero)
{
    for (const Placement& placement : placements) {
        QVPlotAxisLabel label(contentOfSize(40, 18));
        ChartAxisLabel plain(contentOfSize(40, 18));
        plain.setOffset(0);
        label.setOffset(12); // the inherited distance takes no part

        label.positionRelativeToViewPoint(tickPoint, placement.coordinate, placement.direction);
        plain.positionRelativeToViewPoint(tickPoint, placement.coordinate, placement.direction);

        EXPECT_EQ(label.contentLayer()->frame(), plain.contentLayer()->frame())
            << static_cast<int>(placement.coordinate) << " " << static_cast<int>(placement.direction);
    }
}

TEST(QVPlotAxisLabel, OffsetXIsTheDistanceFromTheAxisLine)
{
    QVPlotAxisLabel left(contentOfSize(40, 18));
    QVPlotAxisLabel right(contentOfSize(40, 18));
    QVPlotAxisLabel below(contentOfSize(40, 18));
    for (QVPlotAxisLabel* label : {&left, &right, &below})
        label->setOffset_x(6);

    left.positionRelativeToViewPoint(tickPoint, ChartCoordinate::Y, ChartSign::Negative);
    right.positionRelativeToViewPoint(tickPoint, ChartCoordinate::Y, ChartSign::Positive);
    below.positionRelativeToViewPoint(tickPoint, ChartCoordinate::X, ChartSign::Negative);

    EXPECT_EQ(left.contentLayer()->frame(), QRectF(49 - 6 - 40, 120 - 9, 40, 18));
    EXPECT_EQ(right.contentLayer()->frame(), QRectF(49 + 6, 120 - 9, 40, 18));
    EXPECT_EQ(below.contentLayer()->frame(), QRectF(49 - 20, 120 - 6 - 18, 40, 18));
}

TEST(QVPlotAxisLabel, OffsetYLiftsTheLabel)
{
    for (const Placement& placement : placements) {
        QVPlotAxisLabel lifted(contentOfSize(40, 18));
        QVPlotAxisLabel level(contentOfSize(40, 18));
        lifted.setOffset_y(5);

        lifted.positionRelativeToViewPoint(tickPoint, placement.coordinate, placement.direction);
        level.positionRelativeToViewPoint(tickPoint, placement.coordinate, placement.direction);

        EXPECT_EQ(lifted.contentLayer()->frame(), level.contentLayer()->frame().translated(0, 5));
    }
}

namespace {

std::shared_ptr<ChartTextLayer> fittedLayer(const QString& text, double width, TextMeasurer* measurer)
{
    auto label = QVPlotAxisLabel::withText(text, Qt::red, 2, 0, measurer);
    label->fitWidth(width);
    return std::dynamic_pointer_cast<ChartTextLayer>(label->contentLayer());
}

} // namespace

// 7 points a character and 2 of margin on each side: "281.068" takes 53 points.
TEST(QVPlotAxisLabel, FitWidthKeepsATextThatFitsAsItIs)
{
    FakeTextMeasurer measurer;
    const auto layer = fittedLayer(QStringLiteral("281.068"), 53, &measurer);
    EXPECT_EQ(layer->text(), QStringLiteral("281.068"));
    EXPECT_EQ(layer->textStyle().fontSize, ChartTextStyle().fontSize);
}

// The fake measurer ignores the font size: only the ellipsis can make room, and it keeps the
// leading digits.
TEST(QVPlotAxisLabel, FitWidthEndsAnUnfittableTextInAnEllipsis)
{
    FakeTextMeasurer measurer;
    const auto layer = fittedLayer(QStringLiteral("281.068"), 40, &measurer);
    EXPECT_EQ(layer->text(), QStringLiteral("281.") + QChar(0x2026));
    EXPECT_LE(layer->size().width(), 40);
    EXPECT_EQ(layer->textStyle().fontSize, 9) << "shrunk to its smallest first";
}

// With real fonts a slightly too long number stays whole in a smaller font.
TEST(QVPlotAxisLabel, FitWidthShrinksTheFontBeforeCuttingTheText)
{
    const auto wide = fittedLayer(QStringLiteral("281.068"), 1000, nullptr);
    const double roomy = wide->size().width();
    const auto fitted = fittedLayer(QStringLiteral("281.068"), roomy - 4, nullptr);
    EXPECT_EQ(fitted->text(), QStringLiteral("281.068"));
    EXPECT_LE(fitted->size().width(), roomy - 4);
    EXPECT_LT(fitted->textStyle().fontSize, wide->textStyle().fontSize);
}
