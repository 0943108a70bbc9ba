/*
 * Lets a view swallow wheel events. wheelEvent asks interdictEvent, which says yes only while
 * interdictAllEvent is set, and first reports the event and the view's description to the delegate
 * when that object implements the delegate interface. Swallowed events are accepted, which keeps
 * them from travelling to parent widgets; the rest go to the base view.
 */
#include "GUI_Layer/AppKit/QVEventControlBaseView.h"

#include "GUI_Layer/AppKit/QVEventControlBaseViewDelegate.h"

#include <QWheelEvent>

QVEventControlBaseView::QVEventControlBaseView(QWidget* parent)
    : QVBaseView(parent)
{
}

QObject* QVEventControlBaseView::delegate() const
{
    return m_delegate;
}

void QVEventControlBaseView::setDelegate(QObject* delegate)
{
    if (delegate)
        m_delegate = delegate;
}

bool QVEventControlBaseView::interdictAllEvent() const
{
    return m_interdictAllEvent;
}

void QVEventControlBaseView::setInterdictAllEvent(bool interdict)
{
    m_interdictAllEvent = interdict;
}

bool QVEventControlBaseView::interdictEvent(QWheelEvent* event)
{
    if (!m_interdictAllEvent)
        return false;
    // The delegate may be any QObject, so dynamic_cast picks out those implementing the interface;
    // a destroyed delegate reads as null through the QPointer.
    if (auto* listener = dynamic_cast<QVEventControlBaseViewDelegate*>(m_delegate.data()))
        listener->eventDidInterdicted(event, description());
    return true;
}

QString QVEventControlBaseView::description() const
{
    // Uses the class name from the meta-object, so a subclass reports its own name, followed by
    // the address in lowercase hex without padding.
    return QStringLiteral("<%1: 0x%2>")
        .arg(QString::fromLatin1(metaObject()->className()))
        .arg(reinterpret_cast<quintptr>(this), 0, 16);
}

void QVEventControlBaseView::wheelEvent(QWheelEvent* event)
{
    if (interdictEvent(event))
        event->accept();
    else
        QVBaseView::wheelEvent(event);
}
