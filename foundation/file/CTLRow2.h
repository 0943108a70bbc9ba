#pragma once
// CTLRow2: one row of a CTLTable2: one cell per created column (addressed by creation index,
// hidden columns included), a caption, a 64-bit id, its position in the table and named
// properties. The table owns its rows and renumbers their index when rows move.
// Thread safety: none; it belongs to its table's owner.

#include <vector>

#include "file/CTLObject.h"
#include "file/CTLValue.h"
#include "file/TLPropertyMap.h"
#include "mem/TLAllocator.h"
#include "util/mfcport/CString.h"

namespace pendrel {

// The row id that means no id: the low 32 bits set, the high 32 clear.
inline constexpr unsigned long long TL_NO_ROW_ID = 4294967295ULL;

class CTLRow2 : public CTLObject {
 public:
  CTLRow2(int index, const char* caption, unsigned long long id);
  ~CTLRow2() override;
  CTLRow2(const CTLRow2&) = delete;
  CTLRow2& operator=(const CTLRow2&) = delete;

  // Replaces the values by count copies of value.
  void Init(int count, const CTLValue& value);
  // Appends a null value; the new number of values.
  int AppendCol();
  // Inserts a null value at position and returns it; a position outside 0 to the value count
  // appends instead and returns where.
  int InsertCol(int position);
  void DeleteAll();
  // Drops the values from position count on.
  void Truncate(int count);
  // Appends a copy of value; the new number of values.
  int AppendValue(const CTLValue& value);

  int GetCount() const { return static_cast<int>(m_values.size()); }
  // Unchecked: position is below GetCount().
  CTLValue& GetValue(int position) { return m_values[static_cast<std::size_t>(position)]; }
  const CTLValue& GetValue(int position) const {
    return m_values[static_cast<std::size_t>(position)];
  }
  // The text form of the value at position (unchecked).
  CString GetString(int position) const;

  const CString& GetCaption() const { return m_strCaption; }
  unsigned long long GetId() const { return m_nId; }
  int GetIndex() const { return m_nIndex; }
  void SetIndex(int index) { m_nIndex = index; }

  // The property under name, or CTLTable2::m_nullValue.
  const CTLValue& GetProperty(const char* name) const;
  // Stores value (any type CTLValue takes) under name, replacing an earlier one.
  template <class T>
  void SetProperty(const char* name, const T& value) {
    TL_SetProperty(Properties(), name, value);
  }
  // Copies caption, id, index and (unless other is this row) the properties; not the values.
  void CloneOtherProp(const CTLRow2* other);

 private:
  // Made on the first property: most rows never get one.
  TLPropertyMap& Properties();

  std::vector<CTLValue, tlallocator<CTLValue>> m_values;
  CString m_strCaption;
  unsigned long long m_nId;
  int m_nIndex;
  TLPropertyMap* m_properties = nullptr;
};

}  // namespace pendrel
