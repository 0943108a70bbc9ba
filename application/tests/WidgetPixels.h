#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// Pixel probes of a widget as it draws itself offscreen. Unlike grab(), no window
// background is laid under the widget, so what it leaves undrawn stays transparent.
inline QImage snapshot(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline QColor pixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

inline bool sameColor(const QColor& a, const QColor& b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

inline std::string describe(const QColor& color)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha())
        .toStdString();
}

// A small image of one colour, to tell images apart by a pixel.
inline QPixmap filledPixmap(const QColor& color)
{
    QPixmap image(8, 8);
    image.fill(color);
    return image;
}
