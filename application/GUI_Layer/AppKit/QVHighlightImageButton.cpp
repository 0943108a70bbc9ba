/*
 * A flat push button that swaps its icon for the alternate one while the mouse is inside its hover
 * region. Enter, leave and move events feed the region, and only its Entered and Exited changes
 * reach mouseEntered and mouseExited. The icon shown before the swap is kept in m_tempImg and put
 * back on exit. The region is installed on the first paint after mouseMoveInHighlight is set, so
 * it records the bounds at that paint; until then every position counts as outside and nothing
 * swaps.
 */
#include "GUI_Layer/AppKit/QVHighlightImageButton.h"

#include <QEnterEvent>
#include <QMouseEvent>

QVHighlightImageButton::QVHighlightImageButton(QWidget* parent)
    : QPushButton(parent)
{
    setFlat(true);
}

bool QVHighlightImageButton::mouseMoveInHighlight() const
{
    return m_mouseMoveInHighlight;
}

void QVHighlightImageButton::setMouseMoveInHighlight(bool on)
{
    m_mouseMoveInHighlight = on;
}

bool QVHighlightImageButton::isTrackingAreaAdded() const
{
    return m_isTrackingAreaAdded;
}

QIcon QVHighlightImageButton::image() const
{
    return icon();
}

void QVHighlightImageButton::setImage(const QIcon& image)
{
    setIcon(image);
}

QIcon QVHighlightImageButton::alternateImage() const
{
    return m_alternateImage;
}

void QVHighlightImageButton::setAlternateImage(const QIcon& image)
{
    m_alternateImage = image;
}

void QVHighlightImageButton::addMyTrackingArea()
{
    m_hover.install(this);
}

void QVHighlightImageButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    // The flag keeps this to one install; installing also turns on mouse tracking, so move events
    // arrive without a pressed button.
    if (m_mouseMoveInHighlight && !m_isTrackingAreaAdded) {
        addMyTrackingArea();
        m_isTrackingAreaAdded = true;
    }
}

void QVHighlightImageButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // Entry goes through follow rather than straight to Entered, so a point outside the recorded
    // region, as after the button grew, counts as outside.
    hoverChanged(m_hover.follow(event->position()));
}

void QVHighlightImageButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    hoverChanged(m_hover.leave());
}

void QVHighlightImageButton::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
    hoverChanged(m_hover.follow(event->position()));
}

void QVHighlightImageButton::hoverChanged(QVHoverRegion::Change change)
{
    if (change == QVHoverRegion::Change::Entered)
        mouseEntered();
    else if (change == QVHoverRegion::Change::Exited)
        mouseExited();
}

void QVHighlightImageButton::mouseEntered()
{
    // Nothing swaps without both an alternate and a current icon; the current one is saved before
    // it is replaced.
    if (m_alternateImage.isNull() || icon().isNull())
        return;
    m_tempImg = icon();
    setIcon(m_alternateImage);
}

void QVHighlightImageButton::mouseExited()
{
    // Needs an icon saved by an earlier entry and restores that saved one, even if setImage
    // changed the icon while the mouse was inside.
    if (m_alternateImage.isNull() || icon().isNull() || m_tempImg.isNull())
        return;
    setIcon(m_tempImg);
}
