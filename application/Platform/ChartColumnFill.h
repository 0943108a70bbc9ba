#pragma once

#include <QList>
#include <QRect>

#include <vector>

class QBrush;
class QPainter;

// Whole pixel columns filled from a common base line, each as far as the farthest point
// given for it (widget coordinates). A pixel row is filled where its centre lies within
// the span. Filled without anti-aliasing as row-long rectangles, one per step of the
// outline, so that the raster engine fills long runs rather than a one-pixel run per row
// and column.
class ChartColumnFill
{
public:
    // Only the visible pixels are kept.
    ChartColumnFill(double baseY, const QRect& visible);

    // The columns between the whole-pixel edges left and right reach from the base line at
    // least to y.
    void extend(double left, double right, double y);
    // Non-overlapping rectangles covering exactly the filled pixels.
    QList<QRect> rects() const;
    void fill(QPainter* painter, const QBrush& brush) const;

    // The part of the painter's device its clip leaves visible.
    static QRect visibleRect(const QPainter& painter);

private:
    int rowOf(double y) const;
    // The index of the visible column at a whole-pixel edge (0 to the visible width).
    int columnIndexOf(double x) const;
    // Rectangles over a histogram of heights (in rows) away from the base row.
    void appendSteps(QList<QRect>& rects, const std::vector<int>& heights, int direction) const;

    QRect m_visible;
    int m_baseRow;
    // Per visible column, the rows filled above and below the base row.
    std::vector<int> m_above;
    std::vector<int> m_below;
};
