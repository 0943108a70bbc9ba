#pragma once

#include <QtGlobal>

// A first row and a row count.
struct QVRowRange
{
    quint64 location = 0;
    quint64 length = 0;

    bool operator==(const QVRowRange&) const = default;
};
