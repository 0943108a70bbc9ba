#pragma once
// The named properties of table columns and rows: caption-like names (compared byte for byte)
// to typed values.

#include "file/CTLValue.h"
#include "util/CMap.h"
#include "util/mfcport/CString.h"

namespace pendrel {

using TLPropertyMap = CMap<CString, const char*, CTLValue, const CTLValue&>;

// The property under name, or the table's shared null value when there is none.
const CTLValue& TL_FindProperty(const TLPropertyMap& properties, const char* name);

// Stores a value made by assigning value (any type CTLValue takes) under name, replacing an
// earlier one.
template <class T>
void TL_SetProperty(TLPropertyMap& properties, const char* name, const T& value) {
  CTLValue property;
  property = value;
  properties.SetAt(name, property);
}

}  // namespace pendrel
