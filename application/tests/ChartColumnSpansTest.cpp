/*
 * Tests ChartColumnSpans, which gathers vertical spans per pixel column within a bounding
 * rectangle and fills each column from the first row any span covers to the last. expectedPixels
 * rebuilds that coverage pixel by pixel. mismatches compares it with what fill paints in a
 * translucent colour, where a pixel filled twice or missed shows a different value. The tests
 * cover hand-picked cases, random spans, the merging of neighbouring equal columns into one
 * rectangle, and NaN input.
 */
#include "Platform/ChartColumnSpans.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Span
{
    int left;
    int right;
    double top;
    double bottom;
};

// Each column's pixels from the first row its spans cover to the last, set one by one; a span
// covers the rows whose centres lie within it, and at least one.
std::vector<std::vector<bool>> expectedPixels(const std::vector<Span>& spans, const QSize& size)
{
    // Indexed as [column][row].
    std::vector<std::vector<bool>> filled(std::size_t(size.width()), std::vector<bool>(std::size_t(size.height())));
    // first starts at the height and last at −1, so a column no span touches has first ≥ last and
    // fills no rows.
    std::vector<int> first(filled.size(), size.height());
    std::vector<int> last(filled.size(), -1);
    for (const Span& span : spans) {
        // Clamping to ±(height + 10) keeps values such as 1e12 within int range before the
        // conversion.
        const double limit = size.height() + 10.0;
        // floor(v + 0.5) picks the rows whose centres lie within the span. For example, top 10.2
        // gives row 10 and bottom 20.7 gives 21, so rows 10 to 20 are filled.
        const int top = int(std::floor(std::clamp(span.top, -limit, limit) + 0.5));
        // Forces at least one row. A span from 12.9 to 12.9 gives top 13 and bottom 13, which is
        // raised to 14, so row 13 is filled.
        const int bottom = std::max(top + 1, int(std::floor(std::clamp(span.bottom, -limit, limit) + 0.5)));
        for (int column = std::max(span.left, 0); column < std::min(span.right, size.width()); ++column) {
            // Rows are clamped to the image, so a span wholly above still pulls first to 0. In the
            // out-of-sight case, column 7 gets first 0 from the span −30 to −20 and last 45 from
            // the span 40 to 45, so rows 0 to 44 are filled.
            first[std::size_t(column)] = std::min(first[std::size_t(column)], std::clamp(top, 0, size.height()));
            last[std::size_t(column)] = std::max(last[std::size_t(column)], std::clamp(bottom, 0, size.height()));
        }
    }
    for (std::size_t column = 0; column < filled.size(); ++column)
        for (int row = first[column]; row < last[column]; ++row)
            filled[column][std::size_t(row)] = true;
    return filled;
}

// Filled translucent, so that a pixel filled twice would show.
QImage filled(const std::vector<Span>& spans, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The bounding rectangle is the whole image.
    ChartColumnSpans columns(QRect(QPoint(0, 0), size));
    for (const Span& span : spans)
        columns.extend(span.left, span.right, span.top, span.bottom);
    columns.fill(&painter, QColor(0, 0, 255, 128));
    return image;
}

int mismatches(const std::vector<Span>& spans, const QSize& size)
{
    const QImage image = filled(spans, size);
    const std::vector<std::vector<bool>> expected = expectedPixels(spans, size);
    // The colour of one fill over white is taken from a painted single pixel, so the check does
    // not depend on blending arithmetic.
    const QRgb once = filled({{0, 1, 0, 1}}, QSize(1, 1)).pixel(0, 0);
    int wrong = 0;
    for (int x = 0; x < size.width(); ++x)
        for (int y = 0; y < size.height(); ++y)
            wrong += image.pixel(x, y) != (expected[std::size_t(x)][std::size_t(y)] ? once : qRgb(255, 255, 255));
    return wrong;
}

} // namespace

TEST(ChartColumnSpans, FillsTheUnionOfEachColumnsSpansOnce)
{
    const struct
    {
        const char* what;
        std::vector<Span> spans;
    } cases[] = {
        {"one span", {{3, 4, 10.2, 20.7}}},
        {"a span of no height still fills its row", {{5, 6, 12.9, 12.9}}},
        {"overlapping spans on a column join", {{2, 3, 10, 20}, {2, 3, 15, 30}}},
        {"apart spans on a column fill between", {{2, 3, 10, 12}, {2, 3, 40, 44}}},
        {"wide spans and narrow ones", {{1, 9, 30, 35}, {4, 5, 5, 50}, {8, 12, 33, 34}}},
        {"neighbouring columns of one span make one run", {{0, 40, 10, 20}}},
        {"spans beyond the edges are cut", {{-5, 3, -40, 8}, {55, 70, 50, 1e9}, {20, 21, -1e12, 1e12}}},
        {"a span out of sight still joins one in sight", {{7, 8, -30, -20}, {7, 8, 40, 45}, {9, 10, 80, 90}, {9, 10, 5, 6}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mismatches(c.spans, QSize(60, 60)), 0) << c.what;
}

TEST(ChartColumnSpans, ManyRandomSpansMatchColumnByColumn)
{
    std::mt19937 random(17);
    // Columns from −3 to 62 and rows from −5 to 65 run past the 60 × 60 image. A negative draw
    // divided by 4 puts the bottom above the top, which the reference still counts as one row.
    std::uniform_int_distribution<int> column(-3, 62);
    std::uniform_real_distribution<double> row(-5, 65);
    std::vector<Span> spans;
    for (int i = 0; i < 400; ++i) {
        const int left = column(random);
        const double top = row(random);
        spans.push_back({left, left + 1 + i % 3, top, top + row(random) / 4});
    }
    EXPECT_EQ(mismatches(spans, QSize(60, 60)), 0);
}

TEST(ChartColumnSpans, NeighbouringColumnsOfTheSameSpanShareARectangle)
{
    ChartColumnSpans columns(QRect(0, 0, 100, 50));
    for (int x = 0; x < 100; ++x)
        columns.extend(x, x + 1, 10, x < 60 ? 20 : 30);
    const QList<QRect> rects = columns.rects();
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0], QRect(0, 10, 60, 10));
    EXPECT_EQ(rects[1], QRect(60, 10, 40, 20));
}

TEST(ChartColumnSpans, NotANumberAddsNothing)
{
    ChartColumnSpans columns(QRect(0, 0, 10, 10));
    // A NaN in left, top or bottom in turn must each add nothing.
    columns.extend(std::nan(""), 3, 1, 2);
    columns.extend(1, 3, std::nan(""), 2);
    columns.extend(1, 3, 1, std::nan(""));
    EXPECT_TRUE(columns.rects().isEmpty());
}
