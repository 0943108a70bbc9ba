#include "clientinterface/CQovanHandle.h"

#include <cstdio>
#include <cstring>

#include "clientinterface/CH_ConnectParam.h"
#include "clientinterface/CSessionInfo.h"
#include "thread/CSingleLock.h"
#include "util/xml/CTLProxyInfo.h"

using pendrel::CSingleLock;
using pendrel::CString;
using pendrel::CTLRefPtr;

namespace {

constexpr unsigned int kClassMask = 0xFF000000u;
constexpr unsigned int kCloseOperation = 2;

CString DecimalText(unsigned int id) {
  char text[16];
  std::snprintf(text, sizeof(text), "%d", static_cast<int>(id));
  return CString(text);
}

bool IsEmptyText(const char* text) { return text == nullptr || *text == 0; }

// Collects the candidates of one list as an address-list text and the group of the first.
struct CandidateCollector {
  CString list;
  unsigned int group = 0;
  int count = 0;
  int Add(const char*, const CAddressInfo& address, unsigned int) {
    if (count++ == 0) group = address.m_nGroup;
    list += address.toString();
    list += "|";
    return 0;
  }
};

}  // namespace

CQovanHandle::CQovanHandle() = default;

CQovanHandle::~CQovanHandle() { ClearServerList(); }

CString CQovanHandle::LoadString(unsigned int id) { return LoadString(DecimalText(id).c_str()); }

CString CQovanHandle::LoadString(const char* key) { return GetString("string", key, LEVEL_STRING, ""); }

CString CQovanHandle::LoadErrorString(unsigned int id) { return LoadErrorString(DecimalText(id).c_str()); }

CString CQovanHandle::LoadErrorString(const char* key) { return GetString("error_string", key, LEVEL_STRING, ""); }

CString CQovanHandle::GetString(const char* section, const char* key, unsigned int level, const char* defaultValue) {
  return m_configMan.GetValue(section, key, level, defaultValue);
}

unsigned int CQovanHandle::GetDWord(const char* section, const char* key, unsigned int level,
                                    unsigned int defaultValue) {
  return m_configMan.GetValue(section, key, level, defaultValue);
}

int CQovanHandle::SetString(const char* section, const char* key, const char* value, unsigned int level,
                            unsigned int flags) {
  return m_configMan.SetValue(section, key, value, level, flags);
}

int CQovanHandle::SetDWord(const char* section, const char* key, unsigned int value, unsigned int level,
                           unsigned int flags) {
  return m_configMan.SetValue(section, key, value, level, flags);
}

int CQovanHandle::GetBinaryValue(const char* section, const char* key, unsigned int level,
                                 pendrel::CTLSmartBuffer& buffer) {
  return m_configMan.GetBinaryValue(section, key, level, buffer);
}

int CQovanHandle::SetBinaryValue(const char* section, const char* key, unsigned int level, const void* data,
                                 int length) {
  return m_configMan.SetBinaryValue(section, key, level, data, length);
}

int CQovanHandle::FindKey(const char* section, unsigned int flags, unsigned int level, ConfigKeyDelegate visitor) {
  return m_configMan.FindKey(section, flags, level, visitor);
}

int CQovanHandle::FindAllKey(const char* section, unsigned int flags, unsigned int level, ConfigKeyDelegate visitor) {
  return m_configMan.FindAllKey(section, flags, level, visitor);
}

int CQovanHandle::WriteConfig(unsigned int level) { return m_configMan.WriteConfig(level); }

void CQovanHandle::CheckConfigModified(unsigned int level, ConfigModifiedDelegate visitor) {
  m_configMan.CheckModified(level, visitor);
}

int CQovanHandle::GetFileModifyTime(const char* section, const char* key, unsigned int level) {
  return m_configMan.GetFileModifyTime(section, key, level);
}

void CQovanHandle::SetDomain(const char* domain) {
  m_strDomain.Empty();
  if (domain != nullptr) m_strDomain = domain;
}

int CQovanHandle::_InitHandle() {
  InitCurISP();
  InitServerList();
  return 0;
}

void CQovanHandle::_WriteProxyInfo() {
  // Only the encoded form reaches the file: the password field stays empty.
  CString stored;
  if (!m_strProxy.IsEmpty()) {
    pendrel::CTLProxyInfo proxy;
    proxy.fromString(m_strProxy.c_str());
    stored = proxy.toString(1);
  }
  SetString("system", "proxyinfo", stored.c_str(), LEVEL_COMMU, 1);
  SetDWord("system", "use_proxy", (m_dwFlags & FLAG_PROXY_USE) != 0 ? 1 : 0, LEVEL_COMMU, 1);
}

void CQovanHandle::_ReadProxyInfo() {
  m_strProxy = GetString("system", "proxyinfo", LEVEL_COMMU, "");
  if (GetDWord("system", "use_proxy", LEVEL_COMMU, 0) == 1)
    m_dwFlags |= FLAG_PROXY_USE;
  else
    m_dwFlags &= ~FLAG_PROXY_USE;
}

int CQovanHandle::OnFileStorageNofity(const char*, unsigned int) { return 0; }

CSessionData* CQovanHandle::AllocSessionData() { return new CSessionData; }

int CQovanHandle::InitSessionData(CSessionData*) { return 0; }

CTLRefPtr<CSessionData> CQovanHandle::FindSessionData(unsigned int sessionId) {
  CTLRefPtr<CSessionData> data;
  CSingleLock lock(&m_csServerList, 1);
  m_mapSessionData.Lookup(sessionId, data);
  return data;
}

void CQovanHandle::DeleteSessionData(unsigned int sessionId) {
  CSingleLock lock(&m_csServerList, 1);
  m_mapSessionData.RemoveKey(sessionId);
}

int CQovanHandle::GetSessionDataCount() {
  CSingleLock lock(&m_csServerList, 1);
  return m_mapSessionData.GetCount();
}

void CQovanHandle::LookupSessionData(unsigned int id, SessionDataVisitor visitor) {
  CSingleLock lock(&m_csServerList, 1);
  if (IsSessionID(id)) {
    CTLRefPtr<CSessionData> data;
    if (m_mapSessionData.Lookup(id, data) != 0) visitor(data);
    return;
  }
  for (int index = 0; index < m_mapSessionData.GetCount(); ++index) {
    unsigned int sessionId = 0;
    CTLRefPtr<CSessionData> data = m_mapSessionData.GetAt(index, sessionId);
    if (id == 0 || GetCommID(sessionId) == id) visitor(data);
  }
}

int CQovanHandle::GetSessionID(unsigned int id, unsigned int* sessionIds, int capacity) {
  if (sessionIds == nullptr || capacity <= 0) return 0;
  struct Collect {
    unsigned int* ids;
    int capacity;
    int count = 0;
    int Visit(const CTLRefPtr<CSessionData>& data) {
      if (count < capacity) ids[count++] = data->m_dwSessionID;
      return 0;
    }
  } collect{sessionIds, capacity};
  LookupSessionData(id, SessionDataVisitor(&collect, &Collect::Visit));
  return collect.count;
}

int CQovanHandle::PreClose(unsigned int id, unsigned int* sessionIds, int capacity) {
  const int found = GetSessionID(id, sessionIds, capacity);
  return found > 0 ? found : CClientHandle::PreClose(id, sessionIds, capacity);
}

void CQovanHandle::ClearSessionData() {
  std::vector<unsigned int> sessions;
  {
    CSingleLock lock(&m_csServerList, 1);
    for (int index = 0; index < m_mapSessionData.GetCount(); ++index) {
      unsigned int sessionId = 0;
      m_mapSessionData.GetAt(index, sessionId);
      sessions.push_back(sessionId);
    }
    m_mapSessionData.RemoveAll();
  }
  for (unsigned int sessionId : sessions) OperateSession(sessionId, kCloseOperation, nullptr, 0);
}

int CQovanHandle::GetSessionInfo(unsigned int sessionId, CSessionInfo& info) {
  CTLRefPtr<CSessionData> data = FindSessionData(sessionId);
  if (data == nullptr) return -1;
  CSingleLock lock(&m_csServerList, 1);
  if (data->m_pServerList != nullptr) {
    info.m_dwServerTypeID = data->m_pServerList->m_nTypeId;
    info.m_strServerTypeName = data->m_pServerList->m_strTypeName;
  }
  info.m_strSessionName = data->m_strCurServerName;
  if (info.m_strSessionName.IsEmpty() && data->m_pServerList != nullptr)
    info.m_strSessionName = data->m_pServerList->GetCurServerName();
  info.m_strSessionAddress = data->m_strCurAddress;
  info.m_strReturnName = data->GetServerReturnName();
  return 0;
}

int CQovanHandle::PreConnect(unsigned int connectMode, const char* serverName, const char* address,
                             unsigned int& commId, CH_ConnectParam* params, int capacity) {
  if (!IsEmptyText(address)) {
    if (!IsEmptyText(serverName)) return CreateOneSessionData(serverName, address, commId, params, capacity);
    return CClientHandle::PreConnect(connectMode, serverName, address, commId, params, capacity);
  }
  const int count = CreateSessionData(connectMode, serverName, params, capacity);
  if (count > 0) commId = GetCommID(params[0].m_dwSessionID);
  return count;
}

int CQovanHandle::CreateSessionData(unsigned int connectMode, const char* serverName, CH_ConnectParam* params,
                                    int capacity) {
  std::vector<CServerListRef> lists;
  FindServerListByType(connectMode, lists);
  if (lists.empty()) return 0;
  if (params == nullptr || static_cast<int>(lists.size()) > capacity) return -2;
  CSingleLock lock(&m_csServerList, 1);
  unsigned int commId = 0;
  int made = 0;
  for (const CServerListRef& list : lists) {
    CandidateCollector candidates;
    list->GetAddressInfo(CServerListInfo::MODE_CURRENT_FIRST, serverName,
                         AddressLookup(&candidates, &CandidateCollector::Add));
    if (candidates.count == 0) continue;
    CH_ConnectParam& entry = params[made];
    entry.m_dwGroup = candidates.group;
    entry.m_strAddress = candidates.list;
    unsigned int sessionId = 0;
    CSessionData* data = _create_session_data(commId, sessionId, list);
    if (data == nullptr) {
      entry = CH_ConnectParam();
      continue;
    }
    entry.m_dwSessionID = sessionId;
    if (made == 0) data->m_dwFlags |= CSessionData::FLAG_FIRST;
    ++made;
  }
  for (int index = 1; index < made; ++index) params[index].m_dwGroup = params[0].m_dwGroup;
  return made;
}

int CQovanHandle::CreateOneSessionData(const char* serverType, const char* address, unsigned int& commId,
                                       CH_ConnectParam* params, int capacity) {
  const char* equals = serverType != nullptr ? std::strchr(serverType, '=') : nullptr;
  if (equals == nullptr || equals == serverType || equals[1] == 0 || params == nullptr || capacity < 1) return -3;
  const CString name(serverType, static_cast<int>(equals - serverType));
  CTLRefPtr<CServerListInfo> list(new CServerListInfo);
  if (list->InitServerType(name.c_str(), equals + 1) < 0) return -3;
  params[0].m_strAddress = address;
  CSingleLock lock(&m_csServerList, 1);
  unsigned int sessionId = 0;
  if (_create_session_data(commId, sessionId, list) == nullptr) return -3;
  params[0].m_dwSessionID = sessionId;
  return 1;
}

CSessionData* CQovanHandle::_create_session_data(unsigned int& commId, unsigned int& sessionId,
                                                 CServerListInfo* list) {
  CreateSessionID(commId, sessionId);
  CTLRefPtr<CSessionData> data(AllocSessionData());
  if (data == nullptr) return nullptr;
  data->m_dwSessionID = sessionId;
  data->m_pServerList = list;
  if (InitSessionData(data) != 0) return nullptr;
  CSingleLock lock(&m_csServerList, 1);
  m_mapSessionData.SetAt(sessionId, data);
  return data;
}

int CQovanHandle::HandleEvent(unsigned int sessionId, unsigned int eventCode, unsigned int parameter,
                              CAddressInfo* address, void* extra) {
  const unsigned int eventClass = eventCode & kClassMask;
  if (eventClass == 0x1000000 && address != nullptr) {
    if (CTLRefPtr<CSessionData> data = FindSessionData(sessionId)) {
      CSingleLock lock(&m_csServerList, 1);
      data->SetCurrentSessionServerName(address->m_szAddress, address->m_nPort);
    }
  }
  const int result = CClientHandle::HandleEvent(sessionId, eventCode, parameter, address, extra);
  if (eventClass == 0x40000000) {
    DeleteSessionData(sessionId);
    return result;
  }
  if (result != 0) return result;
  switch (eventClass) {
    case 0x2000000:
      return 1;
    case 0x4000000:
      return (parameter & 0x20) != 0 ? -1 : ((parameter & 0x10) != 0 ? 1 : 0);
    case 0x7000000:
      return parameter == 4 ? 2 : 0;
    default:
      return 0;
  }
}
