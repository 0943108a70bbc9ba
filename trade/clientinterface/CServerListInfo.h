#pragma once
// One server list (one server type): name, type id, type name and type data, its named server
// entries in order, the current server and the ISP filter that hides entries from candidate
// lists. Type text "data,id,name" (empty fields kept), written "%s,%d,%s". Shared through
// CTLRefPtr; no lock of its own (the owning handle's server-list lock guards it).
// Entries are found by name through an index of the first entry of each name, so a list of many
// entries costs its length to load; an entry's name changes only through the list.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "clientinterface/CQovanAddrInfo.h"
#include "util/EnableRefPtr.h"
#include "util/mfcport/CString.h"

class CServerListInfo : public pendrel::EnableRefPtr<CServerListInfo*> {
 public:
  // Add flags.
  static constexpr unsigned int ADD_REPLACE = 0x1;   // reuse an entry of the same name
  static constexpr unsigned int ADD_NOT_USER = 0x2;  // sets option bit 0
  // Low nibble of a GetAddressInfo mode: pass the named or current server first.
  static constexpr unsigned int MODE_CURRENT_FIRST = 0x1;

  using EntryVisitor = fastdelegate::FastDelegate1<CQovanAddrInfo*, int>;

  CServerListInfo() = default;
  ~CServerListInfo() override = default;
  CServerListInfo(const CServerListInfo&) = delete;
  CServerListInfo& operator=(const CServerListInfo&) = delete;

  // Type.
  int InitServerType(const char* name, const char* typeText);
  int UpdateServerType(const char* typeText);
  void _SpliteTypeValue(const char* typeText);
  int GetServerTypeString(pendrel::CString& name, pendrel::CString& typeText) const;
  void Empty();
  void InitMember();

  // Entries; names compare without regard to case.
  int AddAddressInfo(const char* name, const char* entryText, unsigned int addFlags);
  int UpdateAddressInfo(const char* name, const CAddressInfo& address, unsigned int addFlags);
  CQovanAddrInfo* FindAddrByNameForAdd(const char* name, unsigned int addFlags);
  int DeleteAddressInfo(const char* name);
  CQovanAddrInfo* FindAddrByName(const char* name) const;
  CQovanAddrInfo* FindAddrByAddr(const char* host, unsigned short port) const;
  pendrel::CString FindServerName(const char* host, unsigned short port) const;
  int FindAddressInfo(const char* name, CAddressInfo& address) const;
  int GetAddressInfoString(const char* name, pendrel::CString& entryText) const;
  // The candidates of a session: with MODE_CURRENT_FIRST the named entry (or the current server)
  // first, then every entry in order; the ISP filter hides entries from lookup.
  int GetAddressInfo(unsigned int mode, const char* name, AddressLookup lookup) const;
  // Visits the entries in order until the visitor answers a negative value.
  void LookupAddrList(EntryVisitor visitor) const;
  int GetEntryCount() const { return static_cast<int>(m_arrAddress.size()); }
  CQovanAddrInfo* GetEntry(int index) const { return m_arrAddress[static_cast<size_t>(index)].get(); }

  // Current server.
  int SetCurServerName(const char* name);
  pendrel::CString GetCurServerName() const;

  // The dormant one-list ("host:port:data:extra:first:weight:group:list") and other-list
  // ("host:port:name:weight:group,...") loaders.
  int InitServerListFromString(const char* typeName, unsigned int typeId, const char* text, int index);
  void _InitServerListString(const char* text, char entrySeparator, char fieldSeparator, int number);
  int InitOtherServerListFromString(const char* listName, unsigned int typeId, const char* text);

  ServerNameFilter m_fnIspFilter;
  pendrel::CString m_strListName;
  pendrel::CString m_strTypeName;
  unsigned int m_nTypeId = 0;
  pendrel::CString m_strTypeData;
  CQovanAddrInfo* m_pCurServer = nullptr;

 private:
  void Append(std::unique_ptr<CQovanAddrInfo> entry, const char* name);
  void IndexFirstNamed(const std::string& key);

  std::vector<std::unique_ptr<CQovanAddrInfo>> m_arrAddress;
  // Names folded as strcasecmp folds them, each to the first entry of that name.
  std::unordered_map<std::string, CQovanAddrInfo*> m_nameIndex;
};
