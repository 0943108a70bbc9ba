#pragma once

#include <QList>
#include <QRect>
#include <QRectF>

#include <cmath>
#include <cstdint>

class QBrush;
class QPainter;

// Bars narrower than a few pixels are drawn without anti-aliasing on whole pixel columns: the
// raster engine then fills plain rectangles, and no bar fades away between two columns.
namespace ChartPixelColumns {

// Bars narrower than this many pixels are drawn on whole columns.
inline constexpr double NarrowWidth = 3.0;

// std::round without the library call, which costs more than the rounding where thousands of
// points are placed a draw: halves away from zero, the same results.
inline double roundedHalfAway(double value)
{
    if (!(std::fabs(value) < 0x1p52))
        return std::round(value);
    const double truncated = double(std::int64_t(value));
    const double fraction = value - truncated;
    // Without branches: the fractions come in no order a predictor could follow.
    return truncated + double(fraction >= 0.5) - double(fraction <= -0.5);
}

// The bar on whole pixel columns, at least one, its top and bottom unchanged.
QRectF onPixelColumns(const QRectF& bar);

// Fills the rectangles with the brush, without anti-aliasing or outline.
void fillRects(QPainter* painter, const QList<QRect>& rects, const QBrush& brush);

} // namespace ChartPixelColumns
