#pragma once

#include <QList>
#include <QRect>
#include <QRectF>

class QBrush;
class QPainter;

// Bars narrower than a few pixels are drawn without anti-aliasing on whole pixel columns: the
// raster engine then fills plain rectangles, and no bar fades away between two columns.
namespace ChartPixelColumns {

// Bars narrower than this many pixels are drawn on whole columns.
inline constexpr double NarrowWidth = 3.0;

// The bar on whole pixel columns, at least one, its top and bottom unchanged.
QRectF onPixelColumns(const QRectF& bar);

// Fills the rectangles with the brush, without anti-aliasing or outline.
void fillRects(QPainter* painter, const QList<QRect>& rects, const QBrush& brush);

} // namespace ChartPixelColumns
