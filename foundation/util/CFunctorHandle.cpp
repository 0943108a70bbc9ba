#include "util/CFunctorHandle.h"

#include "util/CTLKey2Value.h"

namespace pendrel {

void CFunctorHandle::operator()(const char* key, const char* value) {
  if (key != nullptr && value != nullptr) m_pMap->SetRawValue(key, value);
}

}  // namespace pendrel
