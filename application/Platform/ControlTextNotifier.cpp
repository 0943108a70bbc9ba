/*
 * Attaches a hidden child object to a line edit that turns user edits, leaving the field and
 * Return into begin, change and end posts on a notification centre. The notifier is the field's
 * direct child, so findChild finds it and it is destroyed with the field. m_editing ties begin to
 * end, so each editing run posts begin once before its first change and end once.
 */
#include "Platform/ControlTextNotifier.h"

#include "Platform/NotificationCenter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

ControlTextNotifier* notifierOf(const QLineEdit* field)
{
    return field->findChild<ControlTextNotifier*>(QString(), Qt::FindDirectChildrenOnly);
}

bool isReturn(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// Parenting to the field is what lets notifierOf() find it later.
ControlTextNotifier::ControlTextNotifier(QLineEdit* field, NotificationCenter& center)
    : QObject(field)
    , m_field(field)
    , m_center(center)
{
    connect(field, &QLineEdit::textEdited, this, &ControlTextNotifier::userEdited);
    field->installEventFilter(this);
}

void ControlTextNotifier::install(QLineEdit* field, NotificationCenter* center)
{
    // A null field or a field that already has a notifier is ignored.
    if (field && !notifierOf(field))
        new ControlTextNotifier(field, center ? *center : NotificationCenter::sharedInstance());
}

bool ControlTextNotifier::isInstalled(const QLineEdit* field)
{
    return field && notifierOf(field);
}

NotificationCenter& ControlTextNotifier::centerOf(const QLineEdit* field)
{
    const ControlTextNotifier* notifier = field ? notifierOf(field) : nullptr;
    // Fields without a notifier post on the shared centre.
    return notifier ? notifier->m_center : NotificationCenter::sharedInstance();
}

void ControlTextNotifier::post(QLatin1StringView name, QLineEdit* field)
{
    centerOf(field).post(name, QVariant::fromValue<QObject*>(field));
}

QObject* ControlTextNotifier::sender(const Notification& notification)
{
    return notification.object.value<QObject*>();
}

bool ControlTextNotifier::movesTheFocus(const QFocusEvent* event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

bool ControlTextNotifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        // Losing focus to another window or a popup does not end editing. Return ends editing only
        // after an edit, because endEditing() returns early otherwise.
        if (event->type() == QEvent::FocusOut && movesTheFocus(static_cast<QFocusEvent*>(event)))
            endEditing();
        else if (event->type() == QEvent::KeyPress && isReturn(static_cast<QKeyEvent*>(event)))
            endEditing();
    }
    // Never consumes the event, so the field still handles the key or focus change.
    return QObject::eventFilter(watched, event);
}

void ControlTextNotifier::userEdited()
{
    // The first edit of a run posts begin ahead of its change.
    if (!m_editing) {
        m_editing = true;
        post(DidBeginEditing, m_field);
    }
    post(DidChange, m_field);
}

void ControlTextNotifier::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    post(DidEndEditing, m_field);
}
