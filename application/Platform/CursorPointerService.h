#pragma once

#include "Platform/PointerService.h"

// The system pointer through QCursor.
class CursorPointerService final : public PointerService
{
public:
    QPointF globalPosition() const override;
    void moveTo(const QPointF& globalPosition) override;
};
