#pragma once

#include "GUI_Layer/AppKit/QVHoverRegion.h"

#include <QIcon>
#include <QPushButton>

// An image button that shows its alternate image while the mouse is over it. With
// mouseMoveInHighlight set, the first paint starts following the mouse over the
// bounds of that moment. Without an alternate image it keeps its image.
class QVHighlightImageButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QVHighlightImageButton(QWidget* parent = nullptr);

    bool mouseMoveInHighlight() const;
    void setMouseMoveInHighlight(bool on);
    bool isTrackingAreaAdded() const;
    QIcon image() const;
    void setImage(const QIcon& image);
    QIcon alternateImage() const;
    void setAlternateImage(const QIcon& image);

    void addMyTrackingArea();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void hoverChanged(QVHoverRegion::Change change);
    void mouseEntered();
    void mouseExited();

    bool m_mouseMoveInHighlight = false;
    bool m_isTrackingAreaAdded = false;
    QVHoverRegion m_hover;
    QIcon m_alternateImage;
    QIcon m_tempImg;
};
