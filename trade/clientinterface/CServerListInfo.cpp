#include "clientinterface/CServerListInfo.h"

#include <algorithm>
#include <cstdlib>

#include "util/IntoContainer.h"
#include "util/TLSpliteString.h"

namespace {

std::vector<pendrel::CString> Fields(const char* text, char separator, int keepEmpty) {
  std::vector<pendrel::CString> fields;
  pendrel::TL_SpliteString(text, separator, pendrel::IntoContainer(fields, keepEmpty));
  return fields;
}

bool IsEmptyText(const char* text) { return text == nullptr || *text == '\0'; }

// Names folded as strcasecmp folds them.
std::string NameKey(const char* name) {
  pendrel::CString key(name);
  key.MakeLower();
  return std::string(static_cast<const char*>(key));
}

}  // namespace

void CServerListInfo::Empty() {
  m_strListName.Empty();
  m_strTypeData.Empty();
  m_nTypeId = 0;
  m_arrAddress.clear();
  m_nameIndex.clear();
  m_pCurServer = nullptr;
  m_fnIspFilter.clear();
}

void CServerListInfo::InitMember() {
  m_nTypeId = 0;
  m_pCurServer = nullptr;
  m_fnIspFilter.clear();
}

int CServerListInfo::InitServerType(const char* name, const char* typeText) {
  Empty();
  if (IsEmptyText(name)) return -1;
  m_strListName = name;
  if (typeText != nullptr) _SpliteTypeValue(typeText);
  return 0;
}

int CServerListInfo::UpdateServerType(const char* typeText) {
  if (typeText == nullptr) return -1;
  _SpliteTypeValue(typeText);
  return 0;
}

void CServerListInfo::_SpliteTypeValue(const char* typeText) {
  const std::vector<pendrel::CString> fields = Fields(typeText, ',', 1);
  if (fields.empty()) return;
  m_strTypeData = fields[0];
  if (fields.size() >= 2) m_nTypeId = static_cast<unsigned int>(std::atol(fields[1]));
  if (fields.size() >= 3) m_strTypeName = fields[2];
}

int CServerListInfo::GetServerTypeString(pendrel::CString& name, pendrel::CString& typeText) const {
  name = m_strListName;
  typeText.Format("%s,%d,%s", static_cast<const char*>(m_strTypeData), static_cast<int>(m_nTypeId),
                  static_cast<const char*>(m_strTypeName));
  return 0;
}

// The entry takes name (null: its own) in the index unless an earlier entry holds it.
void CServerListInfo::Append(std::unique_ptr<CQovanAddrInfo> entry, const char* name) {
  const char* indexed = name != nullptr ? name : static_cast<const char*>(entry->m_strName);
  if (!IsEmptyText(indexed)) m_nameIndex.emplace(NameKey(indexed), entry.get());
  m_arrAddress.push_back(std::move(entry));
}

void CServerListInfo::IndexFirstNamed(const std::string& key) {
  m_nameIndex.erase(key);
  for (const auto& entry : m_arrAddress) {
    if (NameKey(entry->m_strName) == key) {
      m_nameIndex.emplace(key, entry.get());
      return;
    }
  }
}

// The new entry is indexed under name, which its caller gives it next.
CQovanAddrInfo* CServerListInfo::FindAddrByNameForAdd(const char* name, unsigned int addFlags) {
  if (CQovanAddrInfo* entry = FindAddrByName(name)) {
    if ((addFlags & ADD_REPLACE) == 0) return nullptr;
    entry->Empty();
    return entry;
  }
  Append(std::make_unique<CQovanAddrInfo>(), name);
  return m_arrAddress.back().get();
}

int CServerListInfo::AddAddressInfo(const char* name, const char* entryText, unsigned int addFlags) {
  if (IsEmptyText(name)) return -1;
  CQovanAddrInfo* entry = FindAddrByNameForAdd(name, addFlags);
  if (entry == nullptr) return -1;
  entry->InitAddressInfo(name, entryText);
  if (addFlags & ADD_NOT_USER) entry->m_dwOption |= CQovanAddrInfo::OPTION_NOT_USER;
  return 0;
}

int CServerListInfo::UpdateAddressInfo(const char* name, const CAddressInfo& address,
                                       unsigned int addFlags) {
  if (IsEmptyText(name)) return -1;
  CQovanAddrInfo* entry = FindAddrByNameForAdd(name, addFlags);
  if (entry == nullptr) return -1;
  entry->SetAddressInfo(name, address);
  if (addFlags & ADD_NOT_USER) entry->m_dwOption |= CQovanAddrInfo::OPTION_NOT_USER;
  return 0;
}

// A later entry of the same name takes the index over. The name may be the entry's own.
int CServerListInfo::DeleteAddressInfo(const char* name) {
  CQovanAddrInfo* entry = FindAddrByName(name);
  if (entry == nullptr) return -1;
  const std::string key = NameKey(name);
  if (m_pCurServer == entry) m_pCurServer = nullptr;
  m_arrAddress.erase(std::find_if(m_arrAddress.begin(), m_arrAddress.end(),
                                  [entry](const auto& held) { return held.get() == entry; }));
  IndexFirstNamed(key);
  return 0;
}

CQovanAddrInfo* CServerListInfo::FindAddrByName(const char* name) const {
  if (IsEmptyText(name)) return nullptr;
  const auto found = m_nameIndex.find(NameKey(name));
  return found == m_nameIndex.end() ? nullptr : found->second;
}

CQovanAddrInfo* CServerListInfo::FindAddrByAddr(const char* host, unsigned short port) const {
  for (const auto& entry : m_arrAddress) {
    if (entry->m_addr.Compare(host, port) == 0) return entry.get();
  }
  return nullptr;
}

pendrel::CString CServerListInfo::FindServerName(const char* host, unsigned short port) const {
  const CQovanAddrInfo* entry = FindAddrByAddr(host, port);
  return entry == nullptr ? pendrel::CString() : entry->m_strName;
}

int CServerListInfo::FindAddressInfo(const char* name, CAddressInfo& address) const {
  const CQovanAddrInfo* entry = FindAddrByName(name);
  if (entry == nullptr) return -1;
  address = entry->m_addr;
  return 0;
}

int CServerListInfo::GetAddressInfoString(const char* name, pendrel::CString& entryText) const {
  const CQovanAddrInfo* entry = FindAddrByName(name);
  if (entry == nullptr) return -1;
  entryText = entry->EntryText();
  return 0;
}

int CServerListInfo::GetAddressInfo(unsigned int mode, const char* name, AddressLookup lookup) const {
  if ((mode & 0xF) == MODE_CURRENT_FIRST) {
    const CQovanAddrInfo* chosen = IsEmptyText(name) ? m_pCurServer : FindAddrByName(name);
    if (chosen != nullptr) chosen->GetAddressInfo(lookup, m_fnIspFilter);
  }
  for (const auto& entry : m_arrAddress) entry->GetAddressInfo(lookup, m_fnIspFilter);
  return 0;
}

void CServerListInfo::LookupAddrList(EntryVisitor visitor) const {
  if (visitor.empty()) return;
  for (const auto& entry : m_arrAddress) {
    if (visitor(entry.get()) < 0) return;
  }
}

int CServerListInfo::SetCurServerName(const char* name) {
  m_pCurServer = nullptr;
  if (IsEmptyText(name)) return -1;
  m_pCurServer = FindAddrByName(name);
  return m_pCurServer == nullptr ? -1 : 0;
}

pendrel::CString CServerListInfo::GetCurServerName() const {
  return m_pCurServer == nullptr ? pendrel::CString() : m_pCurServer->m_strName;
}

int CServerListInfo::InitServerListFromString(const char* typeName, unsigned int typeId,
                                              const char* text, int index) {
  Empty();
  m_nTypeId = typeId;
  std::vector<pendrel::CString> fields = Fields(text, ':', 1);
  if (fields.size() < 2) return -1;
  auto first = std::make_unique<CQovanAddrInfo>();
  first->m_addr.SetAddressAndPort(fields[0], fields[1]);
  if (fields.size() >= 6) {
    fields[5].Replace('$', '-');
    first->m_addr.m_nWeight = static_cast<short>(std::atol(fields[5]));
  }
  if (fields.size() >= 7) first->m_addr.m_nGroup = static_cast<unsigned int>(std::atol(fields[6]));
  if (fields.size() >= 3) m_strTypeData = fields[2];
  const pendrel::CString extra = fields.size() >= 4 ? fields[3] : pendrel::CString();
  if (fields.size() >= 5) first->m_strName = fields[4];
  if (fields.size() >= 8) m_strListName = fields[7];
  if (m_strListName.IsEmpty()) {
    m_strListName.Format("%x_%d", typeId, index);
    if (!IsEmptyText(typeName)) m_strTypeName = typeName;
  } else {
    m_strTypeName = m_strListName;
  }
  int number = 0;
  if (first->m_strName.IsEmpty()) {
    first->m_strName.Format("%s_%d", static_cast<const char*>(m_strListName), number++);
  }
  Append(std::move(first), nullptr);
  _InitServerListString(extra, '#', '-', number);
  return 0;
}

void CServerListInfo::_InitServerListString(const char* text, char entrySeparator,
                                            char fieldSeparator, int number) {
  for (const pendrel::CString& piece : Fields(text, entrySeparator, 0)) {
    auto entry = std::make_unique<CQovanAddrInfo>();
    if (entry->InitAddressFromString(piece, fieldSeparator) != 0) continue;
    if (entry->m_strName.IsEmpty())
      entry->m_strName.Format("%s_%d", static_cast<const char*>(m_strListName), number++);
    Append(std::move(entry), nullptr);
  }
}

int CServerListInfo::InitOtherServerListFromString(const char* listName, unsigned int typeId,
                                                   const char* text) {
  Empty();
  m_nTypeId = typeId;
  if (IsEmptyText(listName))
    m_strListName.Format("%x_%d", typeId, 0);
  else
    m_strListName = listName;
  _InitServerListString(text, ',', ':', 0);
  return 0;
}
