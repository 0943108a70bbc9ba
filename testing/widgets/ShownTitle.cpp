#include "ShownTitle.h"

#include <QLabel>

#include <ostream>

namespace {
QColor shownColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}
}

ShownTitle ShownTitle::of(const QLabel* price, const QLabel* change, const QLabel* percent)
{
    const QColor color = shownColor(price);
    const bool shared = shownColor(change) == color && shownColor(percent) == color;
    return {price->text(), change->text(), percent->text(), shared ? color : QColor()};
}

std::ostream& operator<<(std::ostream& out, const ShownTitle& title)
{
    return out << '"' << title.price.toStdString() << "\" \"" << title.change.toStdString() << "\" \""
               << title.percent.toStdString() << "\" " << title.color.name().toStdString();
}
