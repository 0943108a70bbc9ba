/*
 * Sets one colour in several palette roles of a widget with a single setPalette call; a null
 * widget or an invalid colour is left alone.
 */
#include "GUI_Layer/AppKit/WidgetPalette.h"

#include <QColor>
#include <QWidget>

void WidgetPalette::setColor(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& color)
{
    if (!widget || !color.isValid())
        return;
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : roles)
        palette.setColor(role, color);
    widget->setPalette(palette);
}
