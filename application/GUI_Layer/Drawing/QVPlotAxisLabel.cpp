#include "GUI_Layer/Drawing/QVPlotAxisLabel.h"

#include "Platform/ChartTextLayer.h"
#include "Platform/ChartTextStyle.h"

#include <QColor>
#include <QPointF>
#include <QString>

std::shared_ptr<QVPlotAxisLabel> QVPlotAxisLabel::withText(const QString& text, const QColor& colour, double offsetX,
                                                           double offsetY, TextMeasurer* measurer)
{
    auto label = std::make_shared<QVPlotAxisLabel>(textLayer(text, colour, measurer));
    label->setOffset_x(offsetX);
    label->setOffset_y(offsetY);
    return label;
}

std::shared_ptr<ChartTextLayer> QVPlotAxisLabel::textLayer(const QString& text, const QColor& colour,
                                                          TextMeasurer* measurer)
{
    ChartTextStyle style;
    style.color = colour;
    return std::make_shared<ChartTextLayer>(text, style, measurer);
}

QString QVPlotAxisLabel::textAt(const std::map<double, QString>& table, double location)
{
    const auto text = table.find(location);
    return text == table.end() ? QString() : text->second;
}

void QVPlotAxisLabel::positionRelativeToViewPoint(const QPointF& point, ChartCoordinate coordinate, ChartSign direction)
{
    ChartAxisLabel plain(contentLayer());
    plain.setOffset(m_offsetX);
    plain.positionRelativeToViewPoint(QPointF(point.x(), point.y() + m_offsetY), coordinate, direction);
}
