/*
 * Paints the widget as a black, antialiased rounded rectangle over a translucent background, so
 * the window shows through outside the corners.
 */
#include "GUI_Layer/WindowController/QVTransparentView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

QVTransparentView::QVTransparentView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void QVTransparentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(event->rect()), CornerRadius, CornerRadius);
    painter.fillPath(path, Qt::black);
}
