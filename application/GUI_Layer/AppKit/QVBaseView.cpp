/*
 * Paints a widget's background fill, gradient and chosen edges from its properties; each setter
 * stores its value and schedules a repaint. The background is clipped to a rounded rectangle when
 * a corner radius is set. The edges are then stroked on top through QVEdgePainter with the border
 * width and colour. areaIn builds a child view placed at a frame with a resizing mask.
 */
#include "GUI_Layer/AppKit/QVBaseView.h"

#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"

#include <QPainter>
#include <QPainterPath>

QVBaseView::QVBaseView(QWidget* parent)
    : QWidget(parent)
{
}

// The frame placement and resizing mask go through the platform helpers, so a caller gets a
// positioned child in one call.
QVBaseView* QVBaseView::areaIn(QWidget* parent, const QRectF& frame, unsigned resizingMask)
{
    auto* area = new QVBaseView(parent);
    FrameConversion::place(area, frame);
    AutoresizingMask::set(area, resizingMask);
    return area;
}

qint32 QVBaseView::instanceId() const
{
    return m_instanceId;
}

void QVBaseView::setInstanceId(qint32 instanceId)
{
    m_instanceId = instanceId;
}

QColor QVBaseView::backgroundColor() const
{
    return m_backgroundColor;
}

void QVBaseView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

Gradient QVBaseView::gradient() const
{
    return m_gradient;
}

void QVBaseView::setGradient(const Gradient& gradient)
{
    m_gradient = gradient;
    update();
}

double QVBaseView::angle() const
{
    return m_angle;
}

void QVBaseView::setAngle(double degrees)
{
    m_angle = degrees;
    update();
}

bool QVBaseView::topBorder() const
{
    return m_edges.top;
}

void QVBaseView::setTopBorder(bool on)
{
    m_edges.top = on;
    update();
}

bool QVBaseView::bottomBorder() const
{
    return m_edges.bottom;
}

void QVBaseView::setBottomBorder(bool on)
{
    m_edges.bottom = on;
    update();
}

bool QVBaseView::leftBorder() const
{
    return m_edges.left;
}

void QVBaseView::setLeftBorder(bool on)
{
    m_edges.left = on;
    update();
}

bool QVBaseView::rightBorder() const
{
    return m_edges.right;
}

void QVBaseView::setRightBorder(bool on)
{
    m_edges.right = on;
    update();
}

bool QVBaseView::allBorder() const
{
    return m_edges.all;
}

void QVBaseView::setAllBorder(bool on)
{
    m_edges.all = on;
    update();
}

double QVBaseView::borderWidth() const
{
    return m_borderWidth;
}

void QVBaseView::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

QColor QVBaseView::borderColor() const
{
    return m_borderColor;
}

void QVBaseView::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

double QVBaseView::cornerRadius() const
{
    return m_cornerRadius;
}

void QVBaseView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

// The background is drawn first so the edges paint over it.
void QVBaseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawBackground(painter);
    drawEdges(painter);
}

void QVBaseView::drawBackground(QPainter& painter) const
{
    // Save and restore keep the clip and antialiasing from reaching the edge drawing that follows.
    painter.save();
    // Only a positive radius clips; zero or a negative radius leaves square corners.
    if (m_cornerRadius > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(rounded);
    }
    // An invalid colour leaves the area unfilled, so only the gradient draws.
    if (m_backgroundColor.isValid())
        painter.fillRect(rect(), m_backgroundColor);
    m_gradient.draw(painter, rect(), m_angle);
    painter.restore();
}

void QVBaseView::drawEdges(QPainter& painter) const
{
    // The edges are drawn after the rounded clip has been restored, so that clip does not cut
    // them.
    QVEdgePainter::stroke(painter, size(), m_edges, m_borderWidth, m_borderColor);
}

const QVEdgeFlags& QVBaseView::edgeFlags() const
{
    return m_edges;
}
