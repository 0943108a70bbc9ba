#pragma once

#include <QString>

// A layout's widget under the object name its view or window finds it by.
template <class Widget>
Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}
