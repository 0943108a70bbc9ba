/*
 * Unpacks a record time from one 32-bit word by masking fixed bit fields, and formats its date.
 */
#include "Deep_Layer/HqTimeSet.h"

namespace {
int bits(std::uint32_t word, int first, int count)
{
    // Example: first 6, count 5 shifts right by 6 and masks with 0x1F.
    return static_cast<int>((word >> first) & ((1u << count) - 1));
}
}

HqTimeSet::HqTimeSet(std::int32_t word)
{
    const auto packed = static_cast<std::uint32_t>(word);
    m_min = bits(packed, 0, 6);
    m_hour = bits(packed, 6, 5);
    m_day = bits(packed, 11, 5);
    m_month = bits(packed, 16, 4);
    // Example: 116 stored in bits 20-27 gives year 2016.
    m_year = bits(packed, 20, 8) + 1900;
    m_zero = bits(packed, 28, 4);
}

QString HqTimeSet::stringDayValue() const
{
    return QString::asprintf("%d-%02d-%d", m_year, m_month, m_day);
}
