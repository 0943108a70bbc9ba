/*
 * Tracks whether the mouse is inside a rectangle captured at install, reporting only transitions.
 * moveInside compares with the stored state and returns None when nothing changed, so many moves
 * inside give a single Entered. Before install every position counts as outside.
 */
#include "GUI_Layer/AppKit/QVHoverRegion.h"

#include <QPointF>
#include <QWidget>

void QVHoverRegion::install(QWidget* owner)
{
    // Local coordinates of the owner, matching event positions; a later resize does not update the
    // rectangle.
    m_rect = owner->rect();
    m_installed = true;
    owner->setMouseTracking(true);
}

bool QVHoverRegion::isInstalled() const
{
    return m_installed;
}

bool QVHoverRegion::isInside() const
{
    return m_inside;
}

QVHoverRegion::Change QVHoverRegion::follow(const QPointF& position)
{
    // The position is rounded to a whole point; a rectangle 30 wide at x 0 contains x 0 to 29.
    return moveInside(m_installed && m_rect.contains(position.toPoint()));
}

QVHoverRegion::Change QVHoverRegion::leave()
{
    return moveInside(false);
}

QVHoverRegion::Change QVHoverRegion::moveInside(bool inside)
{
    if (inside == m_inside)
        return Change::None;
    m_inside = inside;
    return inside ? Change::Entered : Change::Exited;
}
