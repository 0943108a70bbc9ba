/*
 * Adapts a text-checking rule to QValidator: subclasses answer acceptsEdit, validate turns that
 * into Acceptable or Invalid, and the static helpers carry a field's value as plain text.
 */
#include "Trade/GUI_Layer/Controls/TextValueFormatter.h"

TextValueFormatter::TextValueFormatter(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State TextValueFormatter::validate(QString& input, int&) const
{
    return acceptsEdit(input) ? Acceptable : Invalid;
}

QString TextValueFormatter::stringForObjectValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool TextValueFormatter::getObjectValue(QVariant* value, const QString& text)
{
    if (!value)
        return false;
    *value = text;
    return true;
}
