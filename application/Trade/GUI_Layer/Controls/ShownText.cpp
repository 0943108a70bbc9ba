#include "Trade/GUI_Layer/Controls/ShownText.h"

#include "Trade/tools.h"

#include <QLabel>

void ShownText::setIfReal(QLabel* label, const QString& text)
{
    if (label && !tools::isNilOrEmpty(text) && label->text() != text)
        label->setText(text);
}
