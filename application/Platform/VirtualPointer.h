#pragma once

#include <QPointF>

#include <memory>
#include <optional>

class PointerService;
class QMouseEvent;
class QWidget;

// The pointer as the charts' crosshair steps see it. A key step moves the system pointer
// to the minute it lands on, but that move does nothing under offscreen and Wayland; the
// pointer therefore stands where it was last seen by an event or last moved to, and only
// without either is the system pointer asked. Where the platform does move it (X11), the
// move event it then sends for the target is an echo of the step, not a user move.
//
// Positions are global, Qt's (origin top-left). Main thread only.
class VirtualPointer
{
public:
    // Null means the shared pointer service.
    explicit VirtualPointer(PointerService* service = nullptr);

    QPointF globalPosition() const;
    // Moves the system pointer there and keeps the point.
    void moveTo(const QPointF& globalPosition);
    // A pointer event was seen there.
    void track(const QPointF& globalPosition);
    // True once for a move event at the point last moved to.
    bool isEchoOfMove(const QPointF& globalPosition);
    // A move event to follow: false for the echo of a step (unless it is the replayed
    // event), else its position is tracked.
    bool acceptMove(const QMouseEvent& event, const QMouseEvent* replayed);
    // A key step onto a global target: a step right of less than a point from `fromX`
    // still moves the pointer one point.
    void stepTo(const QPointF& target, double fromX);
    // The move event a step stands for: at the target, with the modifiers of `like`.
    static std::unique_ptr<QMouseEvent> syntheticMove(const QWidget& view, const QPointF& target,
                                                      const QMouseEvent* like);

    // A view point (origin bottom-left, y up) in global coordinates.
    static QPointF globalPointOfViewPoint(const QWidget& view, const QPointF& viewPoint);
    // A global point in a view's points (origin bottom-left, y up).
    static QPointF viewPointOfGlobalPoint(const QWidget& view, const QPointF& globalPoint);
    // Screen points counted from the bottom-left corner of a screen of that height, as the
    // design gives them, to Qt's top-left origin; its own inverse.
    static QPointF convertDownLeftToUpperLeft(const QPointF& point, double screenHeight);

private:
    PointerService* m_service;
    std::optional<QPointF> m_position;
    std::optional<QPointF> m_pendingEcho;
};
