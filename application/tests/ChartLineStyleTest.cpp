#include "Platform/ChartLineStyle.h"

#include "Platform/ChartGradient.h"
#include "Platform/ChartRange.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QLinearGradient>
#include <QPen>

TEST(ChartLineStyle, DashesAreGivenInPoints)
{
    struct Case
    {
        double width;
        QList<qreal> expected;
    };
    const Case cases[] = {{1.0, {3.5, 1.0}}, {2.0, {1.75, 0.5}}, {0.5, {7.0, 2.0}}, {0.0, {3.5, 1.0}}};
    for (const Case& c : cases) {
        ChartLineStyle style = ChartLineStyle::solid(c.width, QColor(178, 201, 230));
        style.dashPattern = {3.5, 1.0};
        EXPECT_EQ(style.pen().dashPattern(), c.expected) << c.width;
        EXPECT_EQ(style.pen().color(), QColor(178, 201, 230));
    }
    EXPECT_EQ(ChartLineStyle::solid(0.5, Qt::black).pen().style(), Qt::SolidLine);
}

TEST(ChartGradient, MinusNinetyDegreesRunsFromTopToBottom)
{
    const ChartGradient gradient{QColor(180, 229, 250, 51), QColor(248, 249, 251, 25), -90};

    const QBrush brush = gradient.brushOver(QRectF(0, 100, 200, 50));

    const auto* linear = static_cast<const QLinearGradient*>(brush.gradient());
    ASSERT_NE(linear, nullptr);
    EXPECT_NEAR(linear->start().y(), 100, 1e-9);
    EXPECT_NEAR(linear->finalStop().y(), 150, 1e-9);
    EXPECT_NEAR(linear->start().x(), linear->finalStop().x(), 1e-9);
    EXPECT_EQ(linear->stops().front().second, QColor(180, 229, 250, 51));
}

TEST(ChartRange, ClampsIntoEitherDirection)
{
    struct Case
    {
        ChartRange range;
        double value;
        double clamped;
        bool contained;
    };
    const Case cases[] = {
        {{0, 241}, -3, 0, false},
        {{0, 241}, 300, 241, false},
        {{0, 241}, 12.5, 12.5, true},
        {{10, -4}, 5, 6, false},
        {{10, -4}, 7, 7, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.range.clamp(c.value), c.clamped);
        EXPECT_EQ(c.range.contains(c.value), c.contained);
    }
}
