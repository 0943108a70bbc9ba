/*
 * Paints a label's text in a font shrunk to fit the contents width, then elides whatever still
 * overflows. Painting and both queries recompute from the current font, text and width.
 */
#include "FittedTextLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

FittedTextLabel::FittedTextLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QFont FittedTextLabel::fittedFont() const
{
    QFont fitted = font();
    const int width = contentsRect().width();
    int pixelSize = QFontInfo(fitted).pixelSize();
    // This is the floor for shrinking: a 13 px font gives ceil(9.75) = 10, so at most 3 one-pixel
    // steps.
    const int smallest = int(std::ceil(pixelSize * 0.75));
    // The loop stops when the text fits or when one more step would go below the floor.
    while (QFontMetrics(fitted).horizontalAdvance(text()) > width && pixelSize - 1 >= smallest) {
        --pixelSize;
        fitted.setPixelSize(pixelSize);
    }
    return fitted;
}

QString FittedTextLabel::fittedText() const
{
    return QFontMetrics(fittedFont()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize FittedTextLabel::minimumSizeHint() const
{
    // The layout may give less than the text needs: the text then fits itself.
    return {0, QLabel::minimumSizeHint().height()};
}

void FittedTextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(fittedFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()), fittedText());
}
