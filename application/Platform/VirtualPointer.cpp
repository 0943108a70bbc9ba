#include "Platform/VirtualPointer.h"

#include "Platform/FrameConversion.h"
#include "Platform/PointerService.h"

#include <QMouseEvent>
#include <QWidget>

VirtualPointer::VirtualPointer(PointerService* service)
    : m_service(service ? service : &PointerService::sharedInstance())
{
}

QPointF VirtualPointer::globalPosition() const
{
    return m_position.value_or(m_service->globalPosition());
}

void VirtualPointer::moveTo(const QPointF& globalPosition)
{
    m_service->moveTo(globalPosition);
    m_position = globalPosition;
    m_pendingEcho = globalPosition;
}

void VirtualPointer::track(const QPointF& globalPosition)
{
    m_position = globalPosition;
}

bool VirtualPointer::isEchoOfMove(const QPointF& globalPosition)
{
    // Compared at whole pixels: the platform reports the pointer in those.
    const bool echo = m_pendingEcho && m_pendingEcho->toPoint() == globalPosition.toPoint();
    m_pendingEcho.reset();
    return echo;
}

bool VirtualPointer::acceptMove(const QMouseEvent& event, const QMouseEvent* replayed)
{
    if (&event != replayed && isEchoOfMove(event.globalPosition()))
        return false;
    track(event.globalPosition());
    return true;
}

void VirtualPointer::stepTo(const QPointF& target, double fromX)
{
    const double stepRight = target.x() - fromX;
    moveTo(QPointF(stepRight > 0 && stepRight < 1 ? fromX + 1 : target.x(), target.y()));
}

std::unique_ptr<QMouseEvent> VirtualPointer::syntheticMove(const QWidget& view, const QPointF& target,
                                                           const QMouseEvent* like)
{
    const Qt::KeyboardModifiers modifiers = like ? like->modifiers() : Qt::NoModifier;
    return std::make_unique<QMouseEvent>(QEvent::MouseMove, view.mapFromGlobal(target), target, Qt::NoButton,
                                         Qt::NoButton, modifiers);
}

QPointF VirtualPointer::globalPointOfViewPoint(const QWidget& view, const QPointF& viewPoint)
{
    return view.mapToGlobal(FrameConversion::toQt(viewPoint, view.height()));
}

QPointF VirtualPointer::viewPointOfGlobalPoint(const QWidget& view, const QPointF& globalPoint)
{
    return FrameConversion::fromQt(view.mapFromGlobal(globalPoint), view.height());
}

QPointF VirtualPointer::convertDownLeftToUpperLeft(const QPointF& point, double screenHeight)
{
    return QPointF(point.x(), screenHeight - point.y());
}
