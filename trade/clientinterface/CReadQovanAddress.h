#pragma once
// Reads the entries of one server list from every level of server.ini: each configuration's
// announcement sets the add flags (user level: 0; any other: option bit 0), each key adds one
// entry; the first level that names a server wins.

#include "clientinterface/CServerListInfo.h"

class CReadQovanAddress {
 public:
  explicit CReadQovanAddress(CServerListInfo& list) : m_list(list) {}
  int HandleServerAddress(const char* section, const char* key, const char* value);

 private:
  CServerListInfo& m_list;
  unsigned int m_dwAddFlags = 0;
};
