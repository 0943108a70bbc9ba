#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/FenShiCurveStateViewController.h"
#include "Platform/SegmentedControl.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

TEST(FenShiCurveStateViewController, OffersVolumeRatioAndMacdOnTheStyledBar)
{
    FenShiCurveStateViewController bar;
    EXPECT_EQ(bar.indexSegment()->segmentCount(), 2);
    EXPECT_EQ(bar.indexSegment()->labelForSegment(0), QStringLiteral("量比"));
    EXPECT_EQ(bar.indexSegment()->labelForSegment(1), QStringLiteral("MACD"));
    EXPECT_EQ(bar.contentView()->backgroundColor(), QColor(248, 249, 251));
    EXPECT_TRUE(bar.contentView()->topBorder());
    EXPECT_EQ(bar.contentView()->borderColor(), QColor(212, 221, 226));
    EXPECT_EQ(bar.preSelectedTag(), -1);
}

TEST(FenShiCurveStateViewController, ReportsIndicatorClicksWithThePreviousSelection)
{
    FenShiCurveStateViewController bar;
    QList<std::pair<int, int>> reports;
    bar.setIndexControlBlock([&](int clicked, int previous) { reports.append({clicked, previous}); });
    bar.setIndexControlBlock(nullptr);
    for (int segment : {1, 0, 0, 1})
        bar.indexSegment()->buttonForSegment(segment)->click();
    EXPECT_EQ(reports, (QList<std::pair<int, int>>{{1, -1}, {0, 1}, {0, 0}, {1, -1}}));
    EXPECT_EQ(bar.preSelectedTag(), 1);
}
