/*
 * Logs each move and keeps the pointer at the last one; setPosition places it without logging.
 */
#include "FakePointerService.h"

void FakePointerService::moveTo(const QPointF& globalPosition)
{
    m_moves.append(globalPosition);
    m_position = globalPosition;
}
