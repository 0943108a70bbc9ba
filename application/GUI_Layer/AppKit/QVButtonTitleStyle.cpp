/*
 * Keeps a button's title style as a QVariant in a dynamic property. Each setter reads the stored
 * copy, changes one field and writes it back, so the fields accumulate across calls. draw then
 * paints the background, the shadow, the text and the underline from that copy. The colour and
 * font setters also set the button's palette or font.
 */
#include "GUI_Layer/AppKit/QVButtonTitleStyle.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>

namespace {

const char* const StyleProperty = "qvButtonTitleStyle";

} // namespace

QVButtonTitleStyle QVButtonTitleStyle::of(const QAbstractButton* button)
{
    // A button without the property yields a default-constructed style: every colour invalid, no
    // font and no underline.
    return button->property(StyleProperty).value<QVButtonTitleStyle>();
}

void QVButtonTitleStyle::store(QAbstractButton* button, const QVButtonTitleStyle& style)
{
    button->setProperty(StyleProperty, QVariant::fromValue(style));
    // The button repaints so that a change shows without the caller asking.
    button->update();
}

void QVButtonTitleStyle::setTextColor(QAbstractButton* button, const QColor& color)
{
    QVButtonTitleStyle style = of(button);
    style.textColor = color;
    store(button, style);
    QPalette colors = button->palette();
    colors.setColor(QPalette::ButtonText, color);
    button->setPalette(colors);
}

void QVButtonTitleStyle::setTextBgColor(QAbstractButton* button, const QColor& color)
{
    QVButtonTitleStyle style = of(button);
    style.backgroundColor = color;
    store(button, style);
}

void QVButtonTitleStyle::setTextFont(QAbstractButton* button, const QFont& font)
{
    QVButtonTitleStyle style = of(button);
    style.font = font;
    store(button, style);
    button->setFont(font);
}

void QVButtonTitleStyle::setTextUnderLine(QAbstractButton* button, qint32 underline, const QColor& color)
{
    QVButtonTitleStyle style = of(button);
    style.underlineStyle = underline;
    style.underlineColor = color.isValid() ? color : QColor(Qt::black);
    store(button, style);
}

void QVButtonTitleStyle::setTextShadow(QAbstractButton* button, const QColor& color)
{
    QVButtonTitleStyle style = of(button);
    style.shadowColor = color;
    store(button, style);
}

QFont QVButtonTitleStyle::titleFont(const QAbstractButton* button) const
{
    return font.value_or(button->font());
}

qreal QVButtonTitleStyle::titleHeight(const QAbstractButton* button) const
{
    return QFontMetricsF(titleFont(button)).height();
}

void QVButtonTitleStyle::draw(QPainter& painter, const QAbstractButton* button, const QRectF& rect,
                              const QColor& color) const
{
    const QFont drawFont = titleFont(button);
    const QString text = button->text();
    // The box the centred text actually covers; it bounds both the background fill and the
    // underline width.
    const QRectF textRect = QFontMetricsF(drawFont).boundingRect(rect, Qt::AlignCenter, text);
    painter.save();
    painter.setFont(drawFont);
    if (backgroundColor.isValid())
        painter.fillRect(textRect, backgroundColor);
    if (shadowColor.isValid()) {
        painter.setPen(shadowColor);
        // The shadow is drawn first so the text covers it.
        painter.drawText(rect.translated(0.5, -0.5), Qt::AlignCenter, text);
    }
    // The given colour wins; the style's textColor is used only when that colour is invalid.
    painter.setPen(color.isValid() ? color : textColor);
    painter.drawText(rect, Qt::AlignCenter, text);
    drawUnderline(painter, textRect, drawFont);
    painter.restore();
}

void QVButtonTitleStyle::drawUnderline(QPainter& painter, const QRectF& textRect, const QFont& font) const
{
    // Only the low byte counts. For example, 0x109 gives 9, a double underline.
    const qint32 kind = underlineStyle & 0xFF;
    if (kind == 0)
        return;
    const QFontMetricsF metrics(font);
    // Style 2 doubles the font's line width; the other kinds use it once.
    const qreal thickness = (kind == 2 ? 2.0 : 1.0) * metrics.lineWidth();
    // top plus ascent is the baseline, and underlinePos moves the line below it.
    const qreal y = textRect.top() + metrics.ascent() + metrics.underlinePos();
    painter.fillRect(QRectF(textRect.left(), y, textRect.width(), thickness), underlineColor);
    if (kind == 9)
        painter.fillRect(QRectF(textRect.left(), y + 2 * thickness, textRect.width(), thickness), underlineColor);
}
