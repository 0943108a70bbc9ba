/*
 * Keeps, for each visible pixel column, the union of every row span given for it as a first row
 * and a past-last row. rects merges neighbouring columns with equal bounds into one rectangle and
 * skips empty ones. fill hands those rectangles to ChartPixelColumns.
 */
#include "Platform/ChartColumnSpans.h"

#include "Platform/ChartPixelColumns.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

ChartColumnSpans::ChartColumnSpans(const QRect& visible)
    : m_visible(visible.normalized())
    , m_first(std::size_t(std::max(0, m_visible.width())), INT_MAX)
    , m_last(m_first.size(), INT_MIN)
{
}

int ChartColumnSpans::columnIndexOf(double x) const
{
    return int(std::clamp(x - m_visible.left(), 0.0, double(m_first.size())));
}

void ChartColumnSpans::extend(double left, double right, double top, double bottom)
{
    if (std::isnan(left) || std::isnan(right) || std::isnan(top) || std::isnan(bottom))
        return;
    // Clamped first, so that no far-off coordinate overflows an int.
    const double above = double(m_visible.top()) - 1;
    const double below = double(m_visible.bottom()) + 2;
    const int first = int(std::floor(std::clamp(top, above, below) + 0.5));
    // The max keeps at least one row: top and bottom both 10.2 give first 10 and last max(11, 10)
    // = 11.
    const int last = std::max(first + 1, int(std::floor(std::clamp(bottom, above, below) + 0.5)));
    // Rows beyond the visible ones still count for the union with the column's other spans.
    const int firstVisible = std::clamp(first, m_visible.top(), m_visible.bottom() + 1);
    const int lastVisible = std::clamp(last, m_visible.top(), m_visible.bottom() + 1);
    const int end = columnIndexOf(right);
    // left >= right covers no columns.
    for (int column = columnIndexOf(left); column < end; ++column) {
        m_first[std::size_t(column)] = std::min(m_first[std::size_t(column)], firstVisible);
        m_last[std::size_t(column)] = std::max(m_last[std::size_t(column)], lastVisible);
    }
}

QList<QRect> ChartColumnSpans::rects() const
{
    QList<QRect> rects;
    const int columns = int(m_first.size());
    for (int column = 0; column < columns;) {
        const int first = m_first[std::size_t(column)];
        const int last = m_last[std::size_t(column)];
        int end = column + 1;
        // A run also gathers neighbouring empty columns with the same bounds; the check below
        // drops the whole run.
        while (end < columns && m_first[std::size_t(end)] == first && m_last[std::size_t(end)] == last)
            ++end;
        if (first < last)
            rects.append(QRect(m_visible.left() + column, first, end - column, last - first));
        column = end;
    }
    return rects;
}

void ChartColumnSpans::fill(QPainter* painter, const QBrush& brush) const
{
    ChartPixelColumns::fillRects(painter, rects(), brush);
}
