#pragma once

#include "GUI_Layer/AppKit/QVEdgePainter.h"
#include "GUI_Layer/AppKit/QVHoverRegion.h"

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

class QLabel;
class QPainter;

// A flat button that draws its own fill, title and edges, with colours for the
// normal, hovered, pressed and selected states. Coordinates count from the top-left
// corner. An invalid colour means none: a button without colours is transparent, and
// the title is drawn only when textColorDefault is set.
//
// Hover: with shouldTracking set, the first paint installs a tracking region over
// the bounds of that moment; entering and leaving it change the colours. A press
// shows the pressed colours; the release restores the background (selected or
// normal) but not the title colour.
class QVButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit QVButton(QWidget* parent = nullptr);

    bool shouldTracking() const;
    void setShouldTracking(bool on);
    bool canBeSelected() const;
    void setCanBeSelected(bool on);
    bool isSelected() const;
    // Has an effect only when canBeSelected is set.
    void setIsSelected(bool selected);

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    QColor backgroundColorMouseEntered() const;
    void setBackgroundColorMouseEntered(const QColor& color);
    QColor backgroundColorSelected() const;
    void setBackgroundColorSelected(const QColor& color);
    QColor backgroundColorMouseDown() const;
    void setBackgroundColorMouseDown(const QColor& color);
    QColor textColorDefault() const;
    void setTextColorDefault(const QColor& color);
    QColor textColorMouseEntered() const;
    void setTextColorMouseEntered(const QColor& color);
    QColor textColorSelected() const;
    void setTextColorSelected(const QColor& color);
    QColor textColorMouseDown() const;
    void setTextColorMouseDown(const QColor& color);

    bool topBorder() const;
    void setTopBorder(bool on);
    bool bottomBorder() const;
    void setBottomBorder(bool on);
    bool leftBorder() const;
    void setLeftBorder(bool on);
    bool rightBorder() const;
    void setRightBorder(bool on);
    bool allBorder() const;
    void setAllBorder(bool on);
    double borderWidth() const;
    void setBorderWidth(double width);
    QColor borderColor() const;
    void setBorderColor(const QColor& color);
    QColor topBorderColor() const;
    void setTopBorderColor(const QColor& color);
    QColor bottomBorderColor() const;
    void setBottomBorderColor(const QColor& color);
    QColor leftBorderColor() const;
    void setLeftBorderColor(const QColor& color);
    QColor rightBorderColor() const;
    void setRightBorderColor(const QColor& color);

    // The colours in effect now.
    QColor currentBackgroundColor() const;
    QColor currentTextColor() const;

    // Rounds the corners: the fill is drawn rounded and the title and edges are clipped to it.
    double cornerRadius() const;
    void setCornerRadius(double radius);

    // An image over the bounds inset by borderWidth, made on the first call.
    void setBgImage(const QPixmap& image);
    QLabel* bgImageView() const;
    // A caption strip along the bottom 20 points, made on the first call of either.
    void setImageTitle(const QString& title);
    void setImageTitleColor(const QColor& color);
    QLabel* imageTitleTF() const;

    // Starts following the mouse over the present bounds.
    void addMyTrackingArea();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    virtual void mouseEntered();
    virtual void mouseExited();

private:
    // Sets the current colours from the valid ones of the pair; false when neither is.
    bool apply(const QColor& background, const QColor& text);
    void hoverChanged(QVHoverRegion::Change change);
    QLabel* captionStrip();
    QVEdgePainter::EdgeColors edgeColors() const;
    void fillBackgroundAndClip(QPainter& painter) const;

    bool m_shouldTracking = false;
    bool m_canBeSelected = false;
    bool m_isSelected = false;
    QColor m_backgroundColor;
    QColor m_backgroundColorMouseEntered;
    QColor m_backgroundColorSelected;
    QColor m_backgroundColorMouseDown;
    QColor m_textColorDefault;
    QColor m_textColorMouseEntered;
    QColor m_textColorSelected;
    QColor m_textColorMouseDown;
    QVEdgeFlags m_edges;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    QColor m_borderColor;
    QVEdgePainter::EdgeColors m_edgeColors;
    QColor m_currentBackgroundColor;
    QColor m_currentTextColor;
    QLabel* m_bgImageView = nullptr;
    QLabel* m_imageTitleTF = nullptr;
    QVHoverRegion m_hover;
};
