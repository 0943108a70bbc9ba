/*
 * Paints its pixmap clipped to an ellipse inscribed in the view, then strokes that ellipse with a
 * half-pixel grey pen. With no image, only the edge is drawn.
 */
#include "GUI_Layer/AppKit/QVRoundImageView.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor EdgeColor(128, 128, 128);
constexpr double EdgeWidth = 0.5;

} // namespace

QVRoundImageView::QVRoundImageView(QWidget* parent)
    : QWidget(parent)
{
}

void QVRoundImageView::setImage(const QPixmap& image)
{
    m_image = image;
    update();
}

void QVRoundImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Inset by half the pen width so the whole stroke stays inside the view; for a 40x40 view the
    // circle spans 0.25 to 39.75.
    const QRectF bounds = QRectF(rect()).adjusted(EdgeWidth / 2, EdgeWidth / 2, -EdgeWidth / 2, -EdgeWidth / 2);
    QPainterPath circle;
    circle.addEllipse(bounds);
    if (!m_image.isNull()) {
        painter.save();
        painter.setClipPath(circle);
        // The pixmap is stretched over the full rect, not the inset one, without keeping its
        // aspect ratio; the clip trims it to the circle.
        painter.drawPixmap(rect(), m_image);
        painter.restore();
    }
    // Drawn after the clip is restored, so the edge lies over the image's border and is not
    // clipped.
    painter.setPen(QPen(EdgeColor, EdgeWidth));
    painter.drawPath(circle);
}
