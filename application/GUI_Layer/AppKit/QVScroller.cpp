/*
 * A scroll bar whose overlay check compares the dynamic type with QVScroller exactly, so any
 * subclass answers false.
 */
#include "GUI_Layer/AppKit/QVScroller.h"

#include <typeinfo>

QVScroller::QVScroller(QWidget* parent)
    : QScrollBar(parent)
{
}

bool QVScroller::isCompatibleWithOverlayScrollers() const
{
    return typeid(*this) == typeid(QVScroller);
}
