#pragma once

#include <QColor>
#include <QFont>
#include <QMetaType>

#include <optional>

class QAbstractButton;
class QPainter;
class QRectF;

// The attributes of a button's title: colour, background, font, underline and
// shadow. The setters keep them on the button; buttons that draw their own title
// (QVButton) draw all of them, other buttons follow the colour and the font.
struct QVButtonTitleStyle
{
    QColor textColor;
    QColor backgroundColor;
    std::optional<QFont> font;
    // 0 none, 1 single, 2 thick, 9 double; other bits are ignored.
    qint32 underlineStyle = 0;
    QColor underlineColor;
    QColor shadowColor;

    static QVButtonTitleStyle of(const QAbstractButton* button);

    static void setTextColor(QAbstractButton* button, const QColor& color);
    static void setTextBgColor(QAbstractButton* button, const QColor& color);
    static void setTextFont(QAbstractButton* button, const QFont& font);
    // An invalid colour underlines in black.
    static void setTextUnderLine(QAbstractButton* button, qint32 style, const QColor& color = QColor());
    // A shadow of the colour offset half a point right and up, unblurred.
    static void setTextShadow(QAbstractButton* button, const QColor& color);

    // The font the title is drawn in: the style's font, else the button's.
    QFont titleFont(const QAbstractButton* button) const;
    // The title's height in that font.
    qreal titleHeight(const QAbstractButton* button) const;
    // Draws the text in the rectangle, centred, in the given colour (the style's
    // own when invalid).
    void draw(QPainter& painter, const QAbstractButton* button, const QRectF& rect, const QColor& color) const;

private:
    static void store(QAbstractButton* button, const QVButtonTitleStyle& style);
    void drawUnderline(QPainter& painter, const QRectF& textRect, const QFont& font) const;
};

Q_DECLARE_METATYPE(QVButtonTitleStyle)
