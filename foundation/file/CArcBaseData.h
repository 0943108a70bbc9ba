#pragma once
// The in-memory form of one archive item: its 4-byte head ('[', type code, 16-bit byte length)
// with the element count, and a pointer to its data in place. Converts the stored numbers into
// an array of another numeric type.

#include <array>

namespace pendrel {

struct CArcBaseData {
  static constexpr unsigned char kMarker = '[';
  static constexpr int kHeadSize = 4;
  static constexpr int kMaxLength = 0xFFFF;

  // The element size of a type code: the largest of 1, 2, 4 and 8 within its low 4 bits; 0 when
  // they are 0.
  static int ElementSize(unsigned char type);

  // Copies the stored bytes into array (count elements of type): the same type copies the
  // smaller byte length; another numeric type converts the smaller element count one by one,
  // leaving the rest of array untouched. 0, or TLARC_NO_CONVERSION for a pair without converter
  // (texts, raw codes). A stored or requested count of 0 succeeds without converting.
  int ConvertTo(unsigned char type, void* array, int count) const;

  unsigned char m_cMarker = 0;
  unsigned char m_cType = 0;
  unsigned short m_nLength = 0;
  int m_nCount = 0;
  const char* m_pData = nullptr;
};

// One converter per ordered pair of different numeric types (char, int16, int32, float, int64,
// double), each converting count elements.
using TLArcConverter = void (*)(const void* from, void* to, int count);
// Rows are the stored type, columns the requested one; the diagonal is null.
extern const std::array<std::array<TLArcConverter, 6>, 6> g_ConvertTable;

}  // namespace pendrel
