/*
 * Converts packed 0xRRGGBB values to QColor and looks up packed values by index in a fixed
 * 16-entry table.
 */
#include "GUI_Layer/AppKit/QVColorTable.h"

#include <array>

namespace {

constexpr std::array<quint32, 16> clrsz = {
    0x000000, 0x00A8A8, 0x009900, 0x003399, 0x5454FF, 0x009900, 0x54FFFF, 0xA80000,
    0x818181, 0xC8C8C8, 0xFF0000, 0xFF5454, 0xFF54FF, 0x003399, 0x003399, 0x000000,
};

} // namespace

QColor QVColorTable::colorWithInt(quint32 rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

quint32 QVColorTable::colorWithIndex(qint32 index)
{
    // A negative index turns into a large unsigned value, so the single bound check rejects it as
    // well; -1 gives 0.
    const auto slot = static_cast<quint32>(index);
    return slot < clrsz.size() ? clrsz[slot] : 0;
}
