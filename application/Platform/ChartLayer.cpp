#include "Platform/ChartLayer.h"

#include "Platform/FrameConversion.h"

#include <QPainter>
#include <QPainterPath>

ChartLayer::ChartLayer(const QRectF& frame)
    : m_frame(frame)
{
}

ChartLayer::~ChartLayer() = default;

template <typename T>
void ChartLayer::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    setNeedsDisplay();
}

void ChartLayer::setFrame(const QRectF& frame)
{
    change(m_frame, frame);
}

void ChartLayer::setSize(const QSizeF& size)
{
    setFrame(QRectF(m_frame.topLeft(), size));
}

void ChartLayer::setHidden(bool hidden)
{
    change(m_hidden, hidden);
}

void ChartLayer::setBackgroundColor(const QColor& color)
{
    change(m_backgroundColor, color);
}

void ChartLayer::setBorderWidth(double width)
{
    change(m_borderWidth, width);
}

void ChartLayer::setBorderColor(const QColor& color)
{
    change(m_borderColor, color);
}

void ChartLayer::setCornerRadius(double radius)
{
    change(m_cornerRadius, radius);
}

void ChartLayer::setNeedsDisplay()
{
    emit changed();
}

void ChartLayer::paint(QPainter* painter) const
{
    if (m_hidden)
        return;
    painter->save();
    painter->fillPath(outline(), m_backgroundColor);
    drawContent(painter);
    if (m_borderWidth > 0) {
        // The border lies inside the bounds, as a view's backing layer draws it.
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(m_borderColor, m_borderWidth));
        painter->drawPath(outline(m_borderWidth / 2));
    }
    painter->restore();
}

void ChartLayer::drawContent(QPainter*) const
{
}

QRectF ChartLayer::painterRect(const QRectF& layerRect) const
{
    return FrameConversion::toQt(layerRect, m_frame.height());
}

QPainterPath ChartLayer::outline(double inset) const
{
    QPainterPath path;
    const QRectF rect = painterRect(bounds()).adjusted(inset, inset, -inset, -inset);
    path.addRoundedRect(rect, m_cornerRadius, m_cornerRadius);
    return path;
}
