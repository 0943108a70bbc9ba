/*
 * A line edit that registers with the control-text notifier when built. On focus changes the
 * notifier counts as real focus moves, it posts did begin or did end editing with itself as the
 * object, so its box can react before any text is typed.
 */
#include "GUI_Layer/AppKit/QVQuotaTextField.h"

#include "Platform/ControlTextNotifier.h"

#include <QFocusEvent>

QVQuotaTextField::QVQuotaTextField(QWidget* parent, NotificationCenter* center)
    : QLineEdit(parent)
{
    ControlTextNotifier::install(this, center);
}

void QVQuotaTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The base handler runs first, so the field's focus state is already updated when observers
    // receive the post.
    if (ControlTextNotifier::movesTheFocus(event))
        ControlTextNotifier::post(ControlTextNotifier::DidBeginEditing, this);
}

void QVQuotaTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (ControlTextNotifier::movesTheFocus(event))
        ControlTextNotifier::post(ControlTextNotifier::DidEndEditing, this);
}
