#include "clientinterface/CReadQovanAddress.h"

#include <cstring>

int CReadQovanAddress::HandleServerAddress(const char* section, const char* key, const char* value) {
  if (section == nullptr && key == nullptr) {
    const std::size_t length = value != nullptr ? std::strlen(value) : 0;
    const bool user = length > 0 && value[length - 1] == '7';
    m_dwAddFlags = user ? 0 : CServerListInfo::ADD_NOT_USER;
    return 0;
  }
  m_list.AddAddressInfo(key, value, m_dwAddFlags);
  return 0;
}
