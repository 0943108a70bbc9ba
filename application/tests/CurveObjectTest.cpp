#include "GUI_Layer/Drawing/CurveObject.h"

#include <gtest/gtest.h>

TEST(CurveObject, KeepsItsSeriesWhenTheSourceChangesOrIsCleared)
{
    std::vector<CurvePoint> modelSeries{{0, 10.0, "09:30"}, {1, 10.1, "09:31"}};
    CurveObject curve;
    curve.setCurveData(modelSeries);

    modelSeries[0].y = 99;
    modelSeries.push_back({2, 10.2, "09:32"});
    ASSERT_EQ(curve.points().size(), 2u);
    EXPECT_EQ(curve.points()[0], (CurvePoint{0, 10.0, "09:30"}));

    modelSeries.clear();
    EXPECT_EQ(curve.count(), 2u);
    EXPECT_EQ(curve.points()[1].time, "09:31");
}

TEST(CurveObject, CopiesAllFiveFieldsOnAssignment)
{
    CurveObject original;
    original.setCurveType(CurveObject::CurveType::Line);
    original.setCurveData(std::vector<CurvePoint>{{0, 1.5, ""}});
    original.setCurveProperty(CurveProperty{1.5f, QColor(233, 51, 51), true});
    original.setCurveIdentifier("MA1_data_plot");
    original.setCurvePosition(0);

    CurveObject copy;
    copy = original;
    original.setCurveType(CurveObject::CurveType::Bar);
    original.setCurveData(std::vector<double>{1, 2, 3});
    original.setCurveProperty(std::nullopt);
    original.setCurveIdentifier("volume_data_plot");
    original.setCurvePosition(1);

    EXPECT_EQ(copy.curveType(), CurveObject::CurveType::Line);
    ASSERT_EQ(copy.points().size(), 1u);
    EXPECT_EQ(copy.points()[0].y, 1.5);
    ASSERT_TRUE(copy.curveProperty().has_value());
    EXPECT_EQ(copy.curveProperty()->lineColor, QColor(233, 51, 51));
    EXPECT_EQ(copy.curveProperty()->lineExist, true);
    EXPECT_EQ(copy.curveIdentifier(), "MA1_data_plot");
    EXPECT_EQ(copy.curvePosition(), 0);
}

TEST(CurveObject, EachShapeReadsEmptyWhenTheSeriesHasAnother)
{
    CurveObject bars;
    bars.setCurveType(CurveObject::CurveType::TradingRange);
    bars.setCurveData(std::vector<CurveBar>{{20240304, 10.0, 10.5, 9.8, 10.2}});
    CurveObject slices;
    slices.setCurveType(CurveObject::CurveType::Pie);
    slices.setCurveData(std::vector<double>{120, 80, 0, 0, 50, 250});
    const CurveObject empty;

    EXPECT_EQ(bars.bars().size(), 1u);
    EXPECT_EQ(bars.bars()[0].close, 10.2);
    EXPECT_TRUE(bars.points().empty());
    EXPECT_TRUE(bars.numbers().empty());
    EXPECT_EQ(slices.count(), 6u);
    EXPECT_TRUE(slices.bars().empty());
    EXPECT_EQ(empty.count(), 0u);
    EXPECT_FALSE(empty.curveProperty().has_value());
}
