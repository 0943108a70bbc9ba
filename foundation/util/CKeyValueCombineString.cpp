#include "util/CKeyValueCombineString.h"

#include <cstring>

#include "util/CTLSmartBuffer.h"

namespace pendrel {

void CKeyValueCombineString::HandleKeyValuye(const char* key, const char* value) {
  m_pOut->AppendDataEx(key, static_cast<int>(std::strlen(key)));
  m_pOut->AppendDataEx(&m_cKeyValue, 1);
  m_pOut->AppendDataEx(value, static_cast<int>(std::strlen(value)));
  m_pOut->AppendDataEx(&m_cPair, 1);
}

}  // namespace pendrel
