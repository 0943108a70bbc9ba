#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>

class QAbstractButton;
class QPainter;

// Paints a themed button: background colour or image and title colour for the normal and the
// pressed (down) state, clipped to rounded corners, with padding around the title. An invalid
// colour or a null image means none. Titles are drawn centred in the painter's font (the
// button sets it), in the button's own title colour (ButtonText) where the cell has none.
// Pressing a button with exitedTitleColor makes that its title colour again, so the title comes
// back in the pointer-outside colour after the press.
class WTButtonCell
{
public:
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    QMarginsF padding() const { return m_padding; }
    void setPadding(const QMarginsF& padding) { m_padding = padding; }
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor& color) { m_bgColor = color; }
    QColor highlightBgColor() const { return m_highlightBgColor; }
    void setHighlightBgColor(const QColor& color) { m_highlightBgColor = color; }
    QColor exitedTitleColor() const { return m_exitedTitleColor; }
    void setExitedTitleColor(const QColor& color) { m_exitedTitleColor = color; }
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color) { m_titleColor = color; }
    QColor highlightTitleColor() const { return m_highlightTitleColor; }
    void setHighlightTitleColor(const QColor& color) { m_highlightTitleColor = color; }
    QPixmap bgImage() const { return m_bgImage; }
    void setBgImage(const QPixmap& image) { m_bgImage = image; }
    QPixmap highlightBgImage() const { return m_highlightBgImage; }
    void setHighlightBgImage(const QPixmap& image) { m_highlightBgImage = image; }

    // The image and the title as a plain button draws them, then the state's colours over them.
    void drawInterior(QPainter& painter, const QRectF& frame, const QAbstractButton& button);
    // In titleColor when there is a title and one is set and the button is up; else in the
    // button's own title colour.
    void drawTitle(QPainter& painter, const QRectF& frame, const QAbstractButton& button) const;
    // The pressed image while the button is down and one is set, else the normal image.
    void drawImage(QPainter& painter, const QRectF& frame, const QAbstractButton& button) const;
    QRectF titleRectForBounds(const QRectF& bounds) const;
    // The title's size in the button's font, grown to the image's.
    QSizeF cellSize(const QAbstractButton& button) const;
    // cellSize with the padding added (whatever the bounds: a title's size does not depend on them).
    QSizeF cellSizeForBounds(const QAbstractButton& button) const;

private:
    void clipRounded(QPainter& painter, const QRectF& frame) const;

    double m_cornerRadius = 0;
    QMarginsF m_padding;
    QColor m_bgColor;
    QColor m_highlightBgColor;
    QColor m_exitedTitleColor;
    QColor m_titleColor;
    QColor m_highlightTitleColor;
    QPixmap m_bgImage;
    QPixmap m_highlightBgImage;
};
