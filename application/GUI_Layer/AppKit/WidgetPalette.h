#pragma once

#include <QPalette>

#include <initializer_list>

class QColor;
class QWidget;

// Skins colour plain widgets through their palettes.
class WidgetPalette
{
public:
    // The colour in each role; nothing for a null widget or an invalid colour.
    static void setColor(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& color);
};
