/*
 * Checks for the leading 0x01 mark; a buffer under 16 bytes fails before any byte is read.
 */
#include "Deep_Layer/StuffDesModel.h"

#include <algorithm>

bool StuffDesModel::isDesDataValid() const
{
    constexpr qsizetype kMarkLength = 16;
    return m_data.size() >= kMarkLength
        && std::all_of(m_data.cbegin(), m_data.cbegin() + kMarkLength, [](char byte) { return byte == 0x01; });
}
