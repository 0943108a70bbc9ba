// The ISPs and server lists of the Qovan handle: loading and merging them from the configuration
// levels, the current ISP and servers, and edits written back at once.

#include <algorithm>
#include <cstring>

#include "clientinterface/CQovanHandle.h"
#include "clientinterface/CReadQovanAddress.h"
#include "clientinterface/qv_balance.h"
#include "thread/CSingleLock.h"

using pendrel::CSingleLock;
using pendrel::CString;

namespace {

constexpr unsigned int kReportValues = 4;
constexpr unsigned int kWriteNow = 1;

bool IsAnnouncement(const char* section, const char* key) { return section == nullptr && key == nullptr; }

}  // namespace

int CQovanHandle::InitCurISP() {
  if (!m_arrISP.empty()) return static_cast<int>(m_arrISP.size());
  FindKey("isp", kReportValues, LEVEL_COMMU, ConfigKeyDelegate(this, &CQovanHandle::HandleISP));
  if (m_arrISP.empty()) {
    m_arrISP.emplace_back();
    m_pCurISP = nullptr;
    return 0;
  }
  const int id = static_cast<int>(GetDWord("system", "cur_isp", LEVEL_COMMU, 0));
  SelectISP(id);
  return id;
}

int CQovanHandle::HandleISP(const char* section, const char* key, const char* value) {
  if (IsAnnouncement(section, key)) return 0;
  CQovanISPInfo isp;
  if (isp.BuildFromString(value) >= 0) m_arrISP.push_back(isp);
  return 0;
}

void CQovanHandle::SelectISP(int id) {
  m_pCurISP = FindISP(id);
}

const CQovanISPInfo* CQovanHandle::FindISP(int id) const {
  for (const CQovanISPInfo& isp : m_arrISP)
    if (isp.m_nID == id) return &isp;
  return nullptr;
}

int CQovanHandle::GetCurISP_ID() {
  InitCurISP();
  return m_pCurISP != nullptr ? m_pCurISP->m_nID : 0;
}

void CQovanHandle::SetCurISP_ID(int id) {
  SetDWord("system", "cur_isp", static_cast<unsigned int>(id), LEVEL_COMMU, kWriteNow);
  SelectISP(id);
}

void CQovanHandle::ForeachISP(ISPVisitor visitor) {
  InitCurISP();
  for (const CQovanISPInfo& isp : m_arrISP)
    if (!isp.m_strName.IsEmpty()) visitor(isp.m_nID, isp.m_strName.c_str());
}

bool CQovanHandle::FilterServerName(const char* serverName) {
  return m_pCurISP == nullptr || m_pCurISP->Filter(serverName);
}

void CQovanHandle::InitISPMember() {
  m_arrISP.clear();
  m_pCurISP = nullptr;
}

void CQovanHandle::ClearServerList() {
  {
    CSingleLock lock(&m_csServerList, 1);
    m_vecServerList.ClearServerList();
  }
  ClearSessionData();
}

void CQovanHandle::InitServerList() {
  ClearServerList();
  CSingleLock lock(&m_csServerList, 1);
  FindKey("server_list", kReportValues, LEVEL_SERVER, ConfigKeyDelegate(this, &CQovanHandle::HandleServerList));
  FindKey("server_balance", kReportValues, LEVEL_SERVER, ConfigKeyDelegate(this, &CQovanHandle::HandleServerBalance));
}

int CQovanHandle::HandleServerList(const char* section, const char* key, const char* value) {
  if (IsAnnouncement(section, key)) return 0;
  if (CServerListInfo* list = _AddServerList(key, value)) ReadServerAddress(*list);
  return 0;
}

int CQovanHandle::HandleServerBalance(const char* section, const char* key, const char* value) {
  if (IsAnnouncement(section, key) || key == nullptr || *key == 0) return 0;
  SetClientBalance(key, value);
  return 0;
}

CServerListInfo* CQovanHandle::_AddServerList(const char* name, const char* typeText) {
  pendrel::CTLRefPtr<CServerListInfo> list(new CServerListInfo);
  if (list->InitServerType(name, typeText) < 0) return nullptr;
  list->m_fnIspFilter.bind(this, &CQovanHandle::FilterServerName);
  CSingleLock lock(&m_csServerList, 1);
  m_vecServerList.AddServerList(list);
  return list;
}

int CQovanHandle::ReadServerAddress(CServerListInfo& list) {
  CSingleLock lock(&m_csServerList, 1);
  if (list.GetEntryCount() > 0) return 0;
  CReadQovanAddress reader(list);
  FindAllKey(list.m_strListName.c_str(), kReportValues, LEVEL_SERVER,
             ConfigKeyDelegate(&reader, &CReadQovanAddress::HandleServerAddress));
  const CString current = GetString("cur_server_name", list.m_strListName.c_str(), LEVEL_SERVER, "");
  if (!current.IsEmpty()) list.SetCurServerName(current.c_str());
  return 0;
}

void CQovanHandle::ForeachServerType(CServerListVector::TypeVisitor visitor) {
  CSingleLock lock(&m_csServerList, 1);
  m_vecServerList.ForeachServerType(visitor);
}

CServerListRef CQovanHandle::FindServerList(const char* name) {
  CSingleLock lock(&m_csServerList, 1);
  return m_vecServerList.FindServerList(name);
}

void CQovanHandle::FindServerListByType(unsigned int connectMode, std::vector<CServerListRef>& out) {
  CSingleLock lock(&m_csServerList, 1);
  m_vecServerList.FindServerListByType(connectMode & 0xFFFF, out);
  if (connectMode <= 0xFFFF) return;
  out.erase(std::remove_if(out.begin(), out.end(),
                           [&](const CServerListRef& list) { return list->m_nTypeId != connectMode; }),
            out.end());
}

void CQovanHandle::DeleteServerList(const char* name) {
  struct Remove {
    const char* name;
    int Visit(const char* listName, unsigned int) {
      return listName != nullptr && name != nullptr && std::strcmp(listName, name) == 0
                 ? CServerListVector::VISIT_REMOVE
                 : 0;
    }
  } remove{name};
  ForeachServerType(CServerListVector::TypeVisitor(&remove, &Remove::Visit));
}

int CQovanHandle::UpdateServerType(const char* name, const char* typeText) {
  if (typeText == nullptr || *typeText == 0) {
    DeleteServerList(name);
    SetString(name, nullptr, nullptr, LEVEL_SERVER, kWriteNow);
    SetString("server_list", name, nullptr, LEVEL_SERVER, kWriteNow);
    return 0;
  }
  CSingleLock lock(&m_csServerList, 1);
  CServerListRef list = m_vecServerList.FindServerList(name);
  if (list != nullptr)
    list->UpdateServerType(typeText);
  else
    list = _AddServerList(name, typeText);
  if (list == nullptr) return -1;
  CString listName;
  CString listType;
  list->GetServerTypeString(listName, listType);
  SetString("server_list", listName.c_str(), listType.c_str(), LEVEL_SERVER, kWriteNow);
  return 0;
}

CString CQovanHandle::GetServerTypeData(const char* name) {
  CServerListRef list = FindServerList(name);
  return list != nullptr ? list->m_strTypeData : CString();
}

int CQovanHandle::SetCurServerName(const char* listName, const char* serverName) {
  CSingleLock lock(&m_csServerList, 1);
  CServerListRef list = m_vecServerList.FindServerList(listName);
  if (list == nullptr) return -1;
  const int result = list->SetCurServerName(serverName);
  SetString("cur_server_name", listName, result == 0 ? serverName : nullptr, LEVEL_SERVER, kWriteNow);
  return result;
}

CString CQovanHandle::GetCurServerName(const char* listName) {
  CSingleLock lock(&m_csServerList, 1);
  CServerListRef list = m_vecServerList.FindServerList(listName);
  return list != nullptr ? list->GetCurServerName() : CString();
}

int CQovanHandle::ForeachServerList(const char* listName, AddressLookup visitor) {
  CSingleLock lock(&m_csServerList, 1);
  CServerListRef list = m_vecServerList.FindServerList(listName);
  if (list == nullptr) return -1;
  list->GetAddressInfo(0, nullptr, visitor);
  return 0;
}

int CQovanHandle::UpdateAddressInfo(const char* listName, const char* serverName, const CAddressInfo& address,
                                    unsigned int addFlags) {
  CSingleLock lock(&m_csServerList, 1);
  CServerListRef list = m_vecServerList.FindServerList(listName);
  if (list == nullptr || list->UpdateAddressInfo(serverName, address, addFlags) < 0) return -1;
  CString entryText;
  list->GetAddressInfoString(serverName, entryText);
  return SetString(listName, serverName, entryText.c_str(), LEVEL_SERVER, kWriteNow);
}

int CQovanHandle::DeleteAddressInfo(const char* listName, const char* serverName) {
  CSingleLock lock(&m_csServerList, 1);
  CServerListRef list = m_vecServerList.FindServerList(listName);
  if (list == nullptr || list->DeleteAddressInfo(serverName) < 0) return -1;
  return SetString(listName, serverName, nullptr, LEVEL_SERVER, kWriteNow);
}

int CQovanHandle::WriteServerBalance(const char* addressText, const char* listText) {
  SetString("server_balance", addressText, listText, LEVEL_SERVER, kWriteNow);
  if (addressText != nullptr) SetClientBalance(addressText, listText);
  return 0;
}
