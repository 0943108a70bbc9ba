/*
 * Records, for each visible pixel column, how many rows a fill reaches above and below a base row,
 * then turns those two histograms into row-long rectangles that ChartPixelColumns fills without
 * anti-aliasing. The constructor fixes the visible rectangle and the base row, and every count
 * starts at zero. extend only ever raises counts, so the order of its calls does not change the
 * result. rects and fill read the counts and can be called at any time.
 */
#include "Platform/ChartColumnFill.h"

#include "Platform/ChartPixelColumns.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ChartColumnFill::ChartColumnFill(double baseY, const QRect& visible)
    : m_visible(visible.normalized())
    , m_baseRow(rowOf(baseY))
    , m_above(std::size_t(std::max(0, m_visible.width())), 0)
    , m_below(m_above.size(), 0)
{
}

// The first row whose centre lies below y, within the visible rows (or one past them).
int ChartColumnFill::rowOf(double y) const
{
    // A NaN y maps to one past the last visible row.
    if (std::isnan(y))
        return m_visible.bottom() + 1;
    // The first clamp keeps far-off values within one row of the visible ones, so the int
    // conversion cannot overflow; the second keeps the result in top..bottom+1. With top 0 and
    // bottom 99: y 1e12 gives 101, then 100; y 10.6 gives floor(11.1) = 11, since row 10's centre
    // is at 10.5.
    const double clamped = std::clamp(y, double(m_visible.top()) - 1, double(m_visible.bottom()) + 2);
    return std::clamp(int(std::floor(clamped + 0.5)), m_visible.top(), m_visible.bottom() + 1);
}

int ChartColumnFill::columnIndexOf(double x) const
{
    // Truncates toward zero after clamping, so a negative x gives column 0 and any x past the
    // right edge gives the width.
    return int(std::clamp(x - m_visible.left(), 0.0, double(m_above.size())));
}

void ChartColumnFill::extend(double left, double right, double y)
{
    // Any NaN coordinate adds nothing.
    if (std::isnan(y) || std::isnan(left) || std::isnan(right))
        return;
    const int row = rowOf(y);
    const int last = columnIndexOf(right);
    for (int column = columnIndexOf(left); column < last; ++column) {
        // Only one difference is positive for a given row; the other is zero or negative and
        // leaves its count unchanged. With base row 50, row 30 raises m_above to at least 20.
        m_above[std::size_t(column)] = std::max(m_above[std::size_t(column)], m_baseRow - row);
        m_below[std::size_t(column)] = std::max(m_below[std::size_t(column)], row - m_baseRow);
    }
}

QList<QRect> ChartColumnFill::rects() const
{
    QList<QRect> rects;
    appendSteps(rects, m_above, -1);
    appendSteps(rects, m_below, 1);
    return rects;
}

// A stack of open steps, each higher than the one below it: when a column is lower than the
// top step, that step ends there and is emitted from its own height down to the next level.
void ChartColumnFill::appendSteps(QList<QRect>& rects, const std::vector<int>& heights, int direction) const
{
    struct Step
    {
        int start;
        int height;
    };
    std::vector<Step> steps;
    // Converts a band from lower to upper rows away from the base into widget rows. Above the base
    // with lower 0 and upper 20, and base 50, the band covers rows 30 to 49.
    const auto addRect = [&](int start, int end, int lower, int upper) {
        const int near = m_baseRow + direction * lower;
        const int far = m_baseRow + direction * upper;
        const int top = std::min(near, far);
        rects.append(QRect(m_visible.left() + start, top, end - start, std::abs(far - near)));
    };
    const int columns = int(heights.size());
    // The extra pass at column == columns uses height 0, which closes every step still open.
    for (int column = 0; column <= columns; ++column) {
        const int height = column < columns ? heights[std::size_t(column)] : 0;
        int start = column;
        // Heights [2,5,3]: at column 2 the step {1,5} closes as columns 1–2, rows 3–5, and a step
        // {1,3} opens; at the end {1,3} gives columns 1–3, rows 2–3, and {0,2} gives columns 0–3,
        // rows 0–2.
        while (!steps.empty() && steps.back().height > height) {
            const Step step = steps.back();
            steps.pop_back();
            const int lower = std::max(height, steps.empty() ? 0 : steps.back().height);
            addRect(step.start, column, lower, step.height);
            start = step.start;
        }
        // An equal height just continues the top step, and a zero height opens none.
        if (height > 0 && (steps.empty() || steps.back().height < height))
            steps.push_back({start, height});
    }
}

void ChartColumnFill::fill(QPainter* painter, const QBrush& brush) const
{
    ChartPixelColumns::fillRects(painter, rects(), brush);
}

QRect ChartColumnFill::visibleRect(const QPainter& painter)
{
    // The window is mapped back through the inverse world transform into the painter's logical
    // coordinates, then cut to the clip's bounding rectangle when one is set.
    const QRect window = painter.worldTransform().inverted().mapRect(painter.window());
    return painter.hasClipping() ? window & painter.clipBoundingRect().toAlignedRect() : window;
}
