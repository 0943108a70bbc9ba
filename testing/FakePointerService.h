#pragma once

#include "Platform/PointerService.h"

#include <QList>
#include <QPointF>

// A pointer that stands where it was put and remembers every move.
class FakePointerService final : public PointerService
{
public:
    QPointF globalPosition() const override { return m_position; }
    void moveTo(const QPointF& globalPosition) override;

    void setPosition(const QPointF& position) { m_position = position; }
    const QList<QPointF>& moves() const { return m_moves; }

private:
    QPointF m_position;
    QList<QPointF> m_moves;
};
