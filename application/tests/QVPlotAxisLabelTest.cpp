/*
 * Places QVPlotAxisLabel content frames around a tick point and compares them with the plain
 * ChartAxisLabel. With both offsets at zero the frame matches the base class at distance zero,
 * whatever the inherited offset is; offset_x is the gap from the axis line, and offset_y moves the
 * frame by that much in y for every placement.
 */
#include "GUI_Layer/Drawing/QVPlotAxisLabel.h"

#include "Platform/ChartLayer.h"

#include <gtest/gtest.h>

namespace {

// Each label gets its own content layer at the origin, because positioning moves that layer's
// frame.
std::shared_ptr<ChartLayer> contentOfSize(double width, double height)
{
    return std::make_shared<ChartLayer>(QRectF(0, 0, width, height));
}

struct Placement
{
    ChartCoordinate coordinate;
    ChartSign direction;
};

// As the offset test reads them: Y-Negative places the label left of the tick, Y-Positive right of
// it, and X-Negative below it.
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

    // Tick (49, 120), a 40x18 box and a gap of 6: left gives x = 49 - 6 - 40 = 3 with y centred at
    // 120 - 9 = 111, and below gives x = 49 - 20 = 29 with y = 120 - 6 - 18 = 96.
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

        // The lift is +5 in y on top of the level frame in each of the four placements.
        EXPECT_EQ(lifted.contentLayer()->frame(), level.contentLayer()->frame().translated(0, 5));
    }
}
