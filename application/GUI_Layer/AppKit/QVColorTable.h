#pragma once

#include <QColor>

// Colour conversions over 0xRRGGBB integers and the 16-entry colour table clrsz.
class QVColorTable
{
public:
    // Red from bits 16-23, green from 8-15, blue from 0-7; opaque.
    static QColor colorWithInt(quint32 rgb);
    // The 0xRRGGBB entry of clrsz at the index, or 0 when the index read as unsigned
    // is above 15.
    static quint32 colorWithIndex(qint32 index);
};
