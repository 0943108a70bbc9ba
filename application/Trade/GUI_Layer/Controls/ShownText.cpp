/*
 * Applies the trade views' text rule: replaces decides, and setIfReal writes a label only when it
 * agrees.
 */
#include "Trade/GUI_Layer/Controls/ShownText.h"

#include "Trade/tools.h"

#include <QLabel>

bool ShownText::replaces(const QString& shown, const QString& text)
{
    return !tools::isNilOrEmpty(text) && shown != text;
}

void ShownText::setIfReal(QLabel* label, const QString& text)
{
    // A null label is checked first, so text() is never called on it.
    if (label && replaces(label->text(), text))
        label->setText(text);
}
