#include "GUI_Layer/Drawing/TitleTextField.h"

#include "Platform/FrameConversion.h"

TitleTextField::TitleTextField(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QLabel(text, parent)
{
    setFont(font);
    setTextColor(color);
    // A little room on each side, so that chained fields do not touch.
    setMargin(2);
    setIndent(0);
    sizeToFit();
}

QColor TitleTextField::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void TitleTextField::setTextColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void TitleTextField::sizeToFit()
{
    resize(sizeHint());
}

QRectF TitleTextField::frame() const
{
    return FrameConversion::frame(this);
}

void TitleTextField::setFrameOrigin(const QPointF& origin)
{
    FrameConversion::place(this, QRectF(origin, QSizeF(size())));
}

double TitleTextField::xAfter(double gap) const
{
    const QRectF own = frame();
    return own.x() + own.width() + gap;
}
