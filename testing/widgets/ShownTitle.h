#pragma once

#include <QColor>
#include <QString>

#include <iosfwd>

class QLabel;

// A top panel's three title fields as shown: their texts, and their colour when all three
// share it (invalid otherwise).
struct ShownTitle
{
    QString price;
    QString change;
    QString percent;
    QColor color;

    static ShownTitle of(const QLabel* price, const QLabel* change, const QLabel* percent);
    bool operator==(const ShownTitle&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShownTitle& title);
