#pragma once

class QPointF;

// The system pointer: where it is and moving it.
//
// Contract: positions are global screen coordinates with the origin at the top-left
// (Qt's). Moving the pointer does nothing where the platform forbids it (offscreen,
// Wayland); callers must cope with a pointer that stays put. Main thread only. Code
// takes a PointerService* that defaults to sharedInstance(); tests hand it the fake
// from testing/.
class PointerService
{
public:
    virtual ~PointerService() = default;

    virtual QPointF globalPosition() const = 0;
    virtual void moveTo(const QPointF& globalPosition) = 0;

    // The real pointer through QCursor; never destroyed.
    static PointerService& sharedInstance();
};
