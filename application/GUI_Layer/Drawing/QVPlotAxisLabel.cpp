#include "GUI_Layer/Drawing/QVPlotAxisLabel.h"

#include <QPointF>

void QVPlotAxisLabel::positionRelativeToViewPoint(const QPointF& point, ChartCoordinate coordinate, ChartSign direction)
{
    ChartAxisLabel plain(contentLayer());
    plain.setOffset(m_offsetX);
    plain.positionRelativeToViewPoint(QPointF(point.x(), point.y() + m_offsetY), coordinate, direction);
}
