#pragma once

#include <QList>
#include <QRect>

#include <vector>

class QBrush;
class QPainter;

// Whole pixel columns each filled over one span of rows, from the first row any span given
// for it covers to the last (widget coordinates), so that many narrow marks sharing a column
// cost one rectangle, as a mark for all of them would. Filled without anti-aliasing, one
// rectangle per run of neighbouring columns with the same span.
class ChartColumnSpans
{
public:
    // Only the visible pixels are kept.
    explicit ChartColumnSpans(const QRect& visible);

    // The columns between the whole-pixel edges left and right cover the rows whose centres lie
    // between top and bottom, and at least one row.
    void extend(double left, double right, double top, double bottom);
    // Non-overlapping rectangles covering exactly the filled pixels.
    QList<QRect> rects() const;
    void fill(QPainter* painter, const QBrush& brush) const;

private:
    int columnIndexOf(double x) const;

    QRect m_visible;
    // Per visible column, its first row and the row past its last; empty while first >= last.
    std::vector<int> m_first;
    std::vector<int> m_last;
};
