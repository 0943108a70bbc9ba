#pragma once
// CTLColumn2: one column of a CTLTable2: its creation index, caption, id, display hints
// (properties) and the output format its cells are shown with. A copyable record; copies carry
// the property map, moves hand it over.
// Thread safety: none; it belongs to its table's owner.

#include <cstddef>
#include <type_traits>

#include "file/CTLValue.h"
#include "file/TLPropertyMap.h"
#include "util/mfcport/CString.h"

namespace pendrel {

// The column id that means no id.
inline constexpr unsigned int TL_NO_COLUMN_ID = 0xFFFFFFFFu;

class CTLColumn2 {
 public:
  static constexpr unsigned short kDefaultFormat = 3;
  static constexpr unsigned short kDefaultMask = 0x000F;

  static void* operator new(std::size_t size);
  static void operator delete(void* column);

  CTLColumn2(int index, const char* caption, unsigned int id);

  int GetIndex() const { return m_nIndex; }
  const CString& GetCaption() const { return m_strCaption; }
  unsigned int GetId() const { return m_nId; }
  unsigned short GetFormat() const { return m_nFormat; }
  unsigned short GetMask() const { return m_nMask; }

  // The property under name, or CTLTable2::m_nullValue.
  const CTLValue& GetProperty(const char* name) const;
  // Stores value (any type CTLValue takes) under name, replacing an earlier one.
  template <class T>
  void SetProperty(const char* name, const T& value) {
    TL_SetProperty(m_properties, name, value);
  }

  void SetOutputFormat(unsigned short format, unsigned short mask);
  // Gives value this column's output format under its mask.
  void FormatValue(CTLValue& value) const;

 private:
  int m_nIndex;
  CString m_strCaption;
  unsigned int m_nId;
  TLPropertyMap m_properties;
  unsigned short m_nMask = kDefaultMask;
  unsigned short m_nFormat = kDefaultFormat;
};

// The table's column vector moves its records when it grows; a copy would copy every property map.
static_assert(std::is_nothrow_move_constructible_v<CTLColumn2>);

}  // namespace pendrel
