#include "file/TLPropertyMap.h"

#include "file/CTLTable2.h"

namespace pendrel {

const CTLValue& TL_FindProperty(const TLPropertyMap& properties, const char* name) {
  const CTLValue* value = properties.LookupRef(name);
  return value != nullptr ? *value : CTLTable2::m_nullValue;
}

}  // namespace pendrel
