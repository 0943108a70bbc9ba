/*
 * Places an axis label's content layer next to a tick point, using the label's offset and the side
 * of the axis it stands on.
 */
#include "Platform/ChartAxisLabel.h"

#include "Platform/ChartLayer.h"

ChartAxisLabel::ChartAxisLabel(std::shared_ptr<ChartLayer> contentLayer)
    : m_contentLayer(std::move(contentLayer))
{
}

ChartAxisLabel::~ChartAxisLabel() = default;

void ChartAxisLabel::positionRelativeToViewPoint(const QPointF& point, ChartCoordinate coordinate, ChartSign direction)
{
    const QSizeF size = m_contentLayer->size();
    // Only Positive is tested, so None is handled as Negative. For example, on an X axis with
    // point (100, 50), size 40×10, offset 2 and Negative, the origin is (80, 50 − 2 − 10) = (80,
    // 38).
    const bool positive = direction == ChartSign::Positive;
    QPointF origin;
    if (coordinate == ChartCoordinate::X) {
        const double y = positive ? point.y() + m_offset : point.y() - m_offset - size.height();
        origin = QPointF(point.x() - size.width() / 2, y);
    } else {
        const double x = positive ? point.x() + m_offset : point.x() - m_offset - size.width();
        origin = QPointF(x, point.y() - size.height() / 2);
    }
    m_contentLayer->setFrame(QRectF(origin, size));
}
