/*
 * Pads a label's right margin by the width a scroll area keeps right of its viewport, and
 * recomputes it on every viewport resize.
 */
#include "GUI_Layer/AppKit/ScrollBarClearLabel.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>

#include <algorithm>

ScrollBarClearLabel::ScrollBarClearLabel(QLabel* label, QAbstractScrollArea* area, int margin)
    : QObject(label), m_label(label), m_area(area), m_margin(margin)
{
    // The viewport is resized whenever the scroll bar shows or hides, and with the area itself.
    area->viewport()->installEventFilter(this);
    align();
}

bool ScrollBarClearLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        align();
    return QObject::eventFilter(watched, event);
}

void ScrollBarClearLabel::align()
{
    const QRect viewport = m_area->viewport()->geometry();
    // The area's width minus the viewport's right edge, never below zero. An area 300 wide with
    // its viewport at x 1, 283 wide, leaves 16, so a margin of 8 gives a right margin of 24.
    const int rightOfViewport = std::max(0, m_area->width() - viewport.x() - viewport.width());
    // The other three margins are kept; only the right one is replaced.
    QMargins margins = m_label->contentsMargins();
    margins.setRight(m_margin + rightOfViewport);
    m_label->setContentsMargins(margins);
}
