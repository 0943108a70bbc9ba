#pragma once

#include "GUI_Layer/AppKit/QVEdgePainter.h"
#include "Trade/GUI_Layer/Controls/WTButtonCell.h"

#include <QAbstractButton>
#include <QFont>

#include <optional>

// The push button of the trade views and windows, looked after by the trade skin. Its cell
// (WTButtonCell) paints colours and images of the normal and the pressed state; the button adds
// hover switching of the title colour, background colour and background image, border lines
// over the cell, and a title font that shrinks until the title fits.
//
// Hover: a setMouseEntered... call turns switching on for good and captures the value in force
// as the exit value, so callers set the normal value first. Entering sets the entered values,
// leaving the exited ones (invalid colour or null image: none).
// Borders: with allBorder the four edges are stroked in borderColor; otherwise every enabled
// edge is stroked in the colour set last (the own colour of the last enabled edge that has one,
// else borderColor). Width 0 is the thinnest line. The border, hover, font and antialiasing
// setters do not repaint. GUI thread only.
class WTButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit WTButton(QWidget* parent = nullptr);

    WTButtonCell& cell() { return m_cell; }
    const WTButtonCell& cell() const { return m_cell; }

    // Held by the cell; the setters repaint.
    double cornerRadius() const { return m_cell.cornerRadius(); }
    void setCornerRadius(double radius);
    QMarginsF padding() const { return m_cell.padding(); }
    void setPadding(const QMarginsF& padding);
    QColor backgroundColor() const { return m_cell.bgColor(); }
    void setBackgroundColor(const QColor& color);
    QColor highlightBackgroundColor() const { return m_cell.highlightBgColor(); }
    void setHighlightBackgroundColor(const QColor& color);
    QColor titleColor() const { return m_cell.titleColor(); }
    void setTitleColor(const QColor& color);
    QColor highlightTitleColor() const { return m_cell.highlightTitleColor(); }
    void setHighlightTitleColor(const QColor& color);
    QPixmap backgroundImage() const { return m_cell.bgImage(); }
    void setBackgroundImage(const QPixmap& image);
    QPixmap highlightBackgroundImage() const { return m_cell.highlightBgImage(); }
    void setHighlightBackgroundImage(const QPixmap& image);

    void setMouseEnteredTitleColor(const QColor& color);
    void setMouseEnteredBackgroundeColor(const QColor& color);
    void setMouseEnteredBackgroundeImage(const QPixmap& image);
    void mouseEntered();
    void mouseExited();

    // Sets the title and the font at which it fits the width (AutomaticTitleFont), starting from
    // originalFont. A null text does nothing.
    void setAutomaticFontWithTitle(const QString& title);

    bool isChangeTextColor() const { return m_isChangeTextColor; }
    bool isChangeBackgroundColor() const { return m_isChangeBackgroundColor; }
    bool isChangeBackgroundImage() const { return m_isChangeBackgroundImage; }
    bool topBorder() const { return m_edges.top; }
    void setTopBorder(bool on) { m_edges.top = on; }
    bool bottomBorder() const { return m_edges.bottom; }
    void setBottomBorder(bool on) { m_edges.bottom = on; }
    bool leftBorder() const { return m_edges.left; }
    void setLeftBorder(bool on) { m_edges.left = on; }
    bool rightBorder() const { return m_edges.right; }
    void setRightBorder(bool on) { m_edges.right = on; }
    bool allBorder() const { return m_edges.all; }
    void setAllBorder(bool on) { m_edges.all = on; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color) { m_borderColor = color; }
    QColor topBorderColor() const { return m_edgeColors[QVEdgePainter::Top]; }
    void setTopBorderColor(const QColor& color) { m_edgeColors[QVEdgePainter::Top] = color; }
    QColor bottomBorderColor() const { return m_edgeColors[QVEdgePainter::Bottom]; }
    void setBottomBorderColor(const QColor& color) { m_edgeColors[QVEdgePainter::Bottom] = color; }
    QColor leftBorderColor() const { return m_edgeColors[QVEdgePainter::Left]; }
    void setLeftBorderColor(const QColor& color) { m_edgeColors[QVEdgePainter::Left] = color; }
    QColor rightBorderColor() const { return m_edgeColors[QVEdgePainter::Right]; }
    void setRightBorderColor(const QColor& color) { m_edgeColors[QVEdgePainter::Right] = color; }
    // Text antialiasing and subpixel glyphs while the button paints; on at creation.
    bool subpixelAntialiasing() const { return m_subpixelAntialiasing; }
    void setSubpixelAntialiasing(bool on) { m_subpixelAntialiasing = on; }
    // The button's font at creation; none means the 14-point system font.
    std::optional<QFont> originalFont() const { return m_originalFont; }
    void setOriginalFont(const std::optional<QFont>& font) { m_originalFont = font; }
    QColor enteredTitleColor() const { return m_enteredTitleColor; }
    void setEnteredTitleColor(const QColor& color) { m_enteredTitleColor = color; }
    // Held by the cell: a press restores it as the title colour.
    QColor exitedTitleColor() const { return m_cell.exitedTitleColor(); }
    void setExitedTitleColor(const QColor& color) { m_cell.setExitedTitleColor(color); }
    QColor enteredBackgroundColor() const { return m_enteredBackgroundColor; }
    void setEnteredBackgroundColor(const QColor& color) { m_enteredBackgroundColor = color; }
    QColor exitedBackgroundColor() const { return m_exitedBackgroundColor; }
    void setExitedBackgroundColor(const QColor& color) { m_exitedBackgroundColor = color; }
    QPixmap enteredBackgroundImage() const { return m_enteredBackgroundImage; }
    void setEnteredBackgroundImage(const QPixmap& image) { m_enteredBackgroundImage = image; }
    QPixmap exitedBackgroundImage() const { return m_exitedBackgroundImage; }
    void setExitedBackgroundImage(const QPixmap& image) { m_exitedBackgroundImage = image; }

    // The colour the border lines are stroked in; invalid: the painter's default (black).
    QColor borderStrokeColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void drawRectBorder(QPainter& painter) const;

    WTButtonCell m_cell;
    bool m_isChangeTextColor = false;
    bool m_isChangeBackgroundColor = false;
    bool m_isChangeBackgroundImage = false;
    QVEdgeFlags m_edges;
    bool m_subpixelAntialiasing = true;
    double m_borderWidth = 0;
    QColor m_borderColor;
    QVEdgePainter::EdgeColors m_edgeColors;
    std::optional<QFont> m_originalFont;
    QColor m_enteredTitleColor;
    QColor m_enteredBackgroundColor;
    QColor m_exitedBackgroundColor;
    QPixmap m_enteredBackgroundImage;
    QPixmap m_exitedBackgroundImage;
};
