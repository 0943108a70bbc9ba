#include "file/CArcBaseData.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "file/TLArchiveCodes.h"

namespace pendrel {

namespace {

// Truncation toward zero; out of range saturates and NaN gives 0, where a plain cast would be
// undefined.
template <class To, class From>
To FloatToInteger(From value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<From>(std::numeric_limits<To>::min()))
    return std::numeric_limits<To>::min();
  if (value >= static_cast<From>(std::numeric_limits<To>::max()))
    return std::numeric_limits<To>::max();
  return static_cast<To>(value);
}

template <class To, class From>
To ConvertOne(From value) {
  if constexpr (std::is_floating_point_v<From> && std::is_integral_v<To>)
    return FloatToInteger<To>(value);
  else
    return static_cast<To>(value);
}

// Elements are read and written as bytes: items lie unaligned in the archive.
template <class From, class To>
void Convert(const void* from, void* to, int count) {
  const char* source = static_cast<const char*>(from);
  char* target = static_cast<char*>(to);
  for (int i = 0; i < count; ++i) {
    From value;
    std::memcpy(&value, source + static_cast<std::size_t>(i) * sizeof(From), sizeof value);
    const To converted = ConvertOne<To>(value);
    std::memcpy(target + static_cast<std::size_t>(i) * sizeof(To), &converted, sizeof converted);
  }
}

template <class From>
constexpr std::array<TLArcConverter, 6> RowFrom() {
  return {std::is_same_v<From, signed char> ? nullptr : &Convert<From, signed char>,
          std::is_same_v<From, short> ? nullptr : &Convert<From, short>,
          std::is_same_v<From, int> ? nullptr : &Convert<From, int>,
          std::is_same_v<From, float> ? nullptr : &Convert<From, float>,
          std::is_same_v<From, long long> ? nullptr : &Convert<From, long long>,
          std::is_same_v<From, double> ? nullptr : &Convert<From, double>};
}

// The row or column of a numeric type code in g_ConvertTable; -1 for any other code.
int NumericIndex(unsigned char type) {
  switch (type) {
    case TLARC_CHAR:
      return 0;
    case TLARC_INT16:
      return 1;
    case TLARC_INT32:
      return 2;
    case TLARC_FLOAT:
      return 3;
    case TLARC_INT64:
      return 4;
    case TLARC_DOUBLE:
      return 5;
    default:
      return -1;
  }
}

}  // namespace

const std::array<std::array<TLArcConverter, 6>, 6> g_ConvertTable = {
    RowFrom<signed char>(), RowFrom<short>(),     RowFrom<int>(),
    RowFrom<float>(),       RowFrom<long long>(), RowFrom<double>()};

int CArcBaseData::ElementSize(unsigned char type) {
  const int nibble = type & 0x0F;
  if (nibble >= 8) return 8;
  if (nibble >= 4) return 4;
  if (nibble >= 2) return 2;
  return nibble;
}

int CArcBaseData::ConvertTo(unsigned char type, void* array, int count) const {
  if (m_nCount == 0 || count == 0) return 0;
  if (type == m_cType) {
    const int wanted = count * ElementSize(type);
    std::memcpy(array, m_pData, static_cast<std::size_t>(wanted < m_nLength ? wanted : m_nLength));
    return 0;
  }
  const int from = NumericIndex(m_cType);
  const int to = NumericIndex(type);
  if (from < 0 || to < 0) return TLARC_NO_CONVERSION;
  g_ConvertTable[from][to](m_pData, array, count < m_nCount ? count : m_nCount);
  return 0;
}

}  // namespace pendrel
