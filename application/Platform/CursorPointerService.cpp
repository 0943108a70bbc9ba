/*
 * Reads and moves the system pointer through QCursor, rounding the target to whole pixels.
 */
#include "Platform/CursorPointerService.h"

#include <QCursor>
#include <QPointF>

QPointF CursorPointerService::globalPosition() const
{
    return QCursor::pos();
}

void CursorPointerService::moveTo(const QPointF& globalPosition)
{
    QCursor::setPos(globalPosition.toPoint());
}
