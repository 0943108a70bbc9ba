/*
 * Tests ChartColumnFill, which gathers column spans that reach from a base row to a y value,
 * within a visible rectangle, and fills them together. The first test paints random spans with it
 * and compares the result against a reference that fills each column as a rectangle of its own.
 * The brush is translucent, so any pixel filled twice or missed changes the image. The other tests
 * check that a smooth outline collapses into few rectangles, and that huge or NaN input stays
 * inside the visible rectangle.
 */
#include "Platform/ChartColumnFill.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

namespace {

// Covers the columns from left up to but not including right, each reaching from the base to y.
struct ColumnSpan
{
    int left;
    int right;
    double y;
};

QImage blankImage()
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Each column as its own rectangle from the base, as the raster engine fills it aliased;
// translucent, so that a pixel filled twice would show.
QImage filledColumnByColumn(const std::vector<ColumnSpan>& spans, double baseY, const QBrush& brush)
{
    QImage image = blankImage();
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    std::vector<QRectF> columns;
    for (const ColumnSpan& span : spans) {
        for (int column = span.left; column < span.right; ++column) {
            // Normalized so that a y above or below the base both give a rectangle of positive
            // height.
            const QRectF rect = QRectF(QPointF(column, baseY), QPointF(column + 1, span.y)).normalized();
            // Spans that land on the same column are united into one rectangle, so the reference
            // fills each pixel at most once. Both rectangles start at the base, so the union is
            // the taller of the two, or both sides when they lie on opposite sides of the base.
            auto same = std::find_if(columns.begin(), columns.end(),
                                     [&](const QRectF& each) { return each.left() == column; });
            if (same == columns.end())
                columns.push_back(rect);
            else
                *same = same->united(rect);
        }
    }
    // All columns go out in one call, with no pen, so only the brush marks pixels.
    painter.drawRects(columns.data(), int(columns.size()));
    return image;
}

QImage filledAtOnce(const std::vector<ColumnSpan>& spans, double baseY, const QBrush& brush)
{
    QImage image = blankImage();
    QPainter painter(&image);
    // The visible rectangle comes from the painter, so clipping matches the image being painted.
    ChartColumnFill fill(baseY, ChartColumnFill::visibleRect(painter));
    for (const ColumnSpan& span : spans)
        fill.extend(span.left, span.right, span.y);
    fill.fill(&painter, brush);
    return image;
}

} // namespace

TEST(ChartColumnFill, FillsThePixelsOfItsColumnsEachOnce)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> row(-20, 140);
    std::uniform_int_distribution<int> column(-5, 165);
    std::uniform_int_distribution<int> width(1, 3);
    const QBrush translucent(QColor(30, 90, 200, 100));
    for (int round = 0; round < 20; ++round) {
        // Off the half pixel, where the rasterizer's own rounding decides.
        const double baseY = std::floor(row(random)) + 0.3;
        std::vector<ColumnSpan> spans;
        for (int i = 0; i < 300; ++i) {
            const int left = column(random);
            // The fractional parts cycle through .2, .45 and .7, for example 0.25 × 2 − 0.05 =
            // 0.45, so spans end on both sides of a pixel centre. Columns from −5 to 167 and rows
            // from −20 to 140 run past the 160 × 120 image.
            spans.push_back({left, left + width(random), std::floor(row(random)) + 0.25 * (i % 3 + 1) - 0.05});
        }
        // The round number is printed on failure, so a failing seed can be reproduced.
        ASSERT_EQ(filledAtOnce(spans, baseY, translucent), filledColumnByColumn(spans, baseY, translucent)) << round;
    }
}

TEST(ChartColumnFill, FillsASmoothOutlineInLongRuns)
{
    // 150 columns about 50 rows high: a rectangle a column would make 7,500 runs of a pixel.
    ChartColumnFill fill(110.5, QRect(0, 0, 160, 120));
    for (int column = 0; column < 150; ++column)
        fill.extend(column, column + 1, 60 + 40 * std::sin(column / 20.0));
    int filledRows = 0;
    for (const QRect& rect : fill.rects())
        filledRows += rect.height();
    // 1,500 is a fifth of the one-pixel-wide total, so on average each rectangle must span several
    // columns.
    EXPECT_LT(filledRows, 150 * 50 / 5);
}

TEST(ChartColumnFill, KeepsToTheVisiblePixels)
{
    // The base lies far below the view and the first span covers everything, so the whole visible
    // rectangle is filled. The NaN left and the NaN y must add nothing beyond it.
    ChartColumnFill fill(1e12, QRect(10, 20, 30, 40));
    fill.extend(-1e15, 1e15, -1e15);
    fill.extend(std::nan(""), 5, 0);
    fill.extend(0, 100, std::nan(""));
    const QList<QRect> rects = fill.rects();
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects.front(), QRect(10, 20, 30, 40));
}
