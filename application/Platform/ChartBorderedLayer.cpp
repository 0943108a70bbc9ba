/*
 * Draws an optional fill and an optional border line along the layer's outline. Each setter
 * ignores an unchanged value and otherwise asks for a redraw.
 */
#include "Platform/ChartBorderedLayer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

void ChartBorderedLayer::setFill(const std::optional<QColor>& fill)
{
    if (m_fill == fill)
        return;
    m_fill = fill;
    setNeedsDisplay();
}

void ChartBorderedLayer::setBorderLineStyle(const std::optional<ChartLineStyle>& style)
{
    if (m_borderLineStyle == style)
        return;
    m_borderLineStyle = style;
    setNeedsDisplay();
}

void ChartBorderedLayer::drawContent(QPainter* painter) const
{
    drawFillAndBorderLine(painter);
}

void ChartBorderedLayer::drawFillAndBorderLine(QPainter* painter) const
{
    // The fill is drawn before the border, so the border stroke lies on top of it.
    if (m_fill)
        painter->fillPath(outline(), *m_fill);
    if (m_borderLineStyle) {
        painter->save();
        painter->setBrush(Qt::NoBrush);
        painter->setPen(m_borderLineStyle->pen());
        // The outline is asked for with half the pen width, which is how far a stroke centred on
        // the path reaches to each side. save and restore keep the pen and brush changes local to
        // this drawing.
        painter->drawPath(outline(m_borderLineStyle->width / 2));
        painter->restore();
    }
}
