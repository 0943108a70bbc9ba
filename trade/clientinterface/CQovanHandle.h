#pragma once
// The client handle of the system's own protocol family. Beside the client handle it keeps the
// module's configuration manager (texts from string.ini, settings from commu.ini and server.ini),
// the ISPs and the current one, the server lists by server type with their current servers,
// the proxy setting in commu.ini (the password only in its encoded form), and one session-data
// object per session. A connect by server type starts one session per matching server list, all
// on one comm id.
//
// Level words: server.ini 0x2004567 (user, cache, broker, system), commu.ini 0x1000043, string.ini
// 0x4000004; every edit is written to its file at once.
// Thread safety: the server-list lock (re-entrant) guards the server lists and the session-data
// map; every configuration access goes through the manager's own lock. Lock order: the client
// module's session lock before the server-list lock, and nothing here calls into the client
// module while holding the server-list lock.

#include <vector>

#include "clientinterface/CClientHandle.h"
#include "clientinterface/CQovanISPInfo.h"
#include "clientinterface/CServerListVector.h"
#include "clientinterface/CSessionData.h"
#include "config/CQovanConfigMan.h"
#include "thread/CCriticalSection.h"
#include "util/CTLMapDWORDToRefPtr.h"

struct CSessionInfo;

class CQovanHandle : public CClientHandle {
 public:
  static constexpr unsigned int LEVEL_SERVER = 0x2004567;
  static constexpr unsigned int LEVEL_COMMU = 0x1000043;
  static constexpr unsigned int LEVEL_STRING = 0x4000004;

  using ISPVisitor = fastdelegate::FastDelegate2<int, const char*, int>;
  using SessionDataVisitor = fastdelegate::FastDelegate1<const pendrel::CTLRefPtr<CSessionData>&, int>;

  CQovanHandle();
  // Closes every session that still has session data.
  ~CQovanHandle() override;

  // Texts and settings.
  pendrel::CString LoadString(unsigned int id);
  pendrel::CString LoadString(const char* key);
  pendrel::CString LoadErrorString(unsigned int id);
  pendrel::CString LoadErrorString(const char* key);
  pendrel::CString GetString(const char* section, const char* key, unsigned int level, const char* defaultValue);
  unsigned int GetDWord(const char* section, const char* key, unsigned int level, unsigned int defaultValue);
  int SetString(const char* section, const char* key, const char* value, unsigned int level, unsigned int flags);
  int SetDWord(const char* section, const char* key, unsigned int value, unsigned int level, unsigned int flags);
  int GetBinaryValue(const char* section, const char* key, unsigned int level, pendrel::CTLSmartBuffer& buffer);
  int SetBinaryValue(const char* section, const char* key, unsigned int level, const void* data, int length);
  int FindKey(const char* section, unsigned int flags, unsigned int level, ConfigKeyDelegate visitor);
  int FindAllKey(const char* section, unsigned int flags, unsigned int level, ConfigKeyDelegate visitor);
  int WriteConfig(unsigned int level);
  void CheckConfigModified(unsigned int level, ConfigModifiedDelegate visitor);
  int GetFileModifyTime(const char* section, const char* key, unsigned int level);
  void SetDomain(const char* domain);
  const pendrel::CString& GetDomain() const { return m_strDomain; }
  CQovanConfigMan& ConfigMan() { return m_configMan; }

  // Session data.
  pendrel::CTLRefPtr<CSessionData> FindSessionData(unsigned int sessionId);
  void DeleteSessionData(unsigned int sessionId);
  void LookupSessionData(unsigned int id, SessionDataVisitor visitor);
  int GetSessionID(unsigned int id, unsigned int* sessionIds, int capacity);
  void ClearSessionData();
  int GetSessionInfo(unsigned int sessionId, CSessionInfo& info);
  int CreateSessionData(unsigned int connectMode, const char* serverName, CH_ConnectParam* params, int capacity);
  int CreateOneSessionData(const char* serverType, const char* address, unsigned int& commId,
                           CH_ConnectParam* params, int capacity);
  int GetSessionDataCount();

  // ISPs.
  int InitCurISP();
  int GetCurISP_ID();
  void SetCurISP_ID(int id);
  const CQovanISPInfo* FindISP(int id) const;
  void ForeachISP(ISPVisitor visitor);
  bool FilterServerName(const char* serverName);
  void InitISPMember();

  // Server lists.
  void InitServerList();
  void ClearServerList();
  void ForeachServerType(CServerListVector::TypeVisitor visitor);
  CServerListRef FindServerList(const char* name);
  void FindServerListByType(unsigned int connectMode, std::vector<CServerListRef>& out);
  void DeleteServerList(const char* name);
  int UpdateServerType(const char* name, const char* typeText);
  pendrel::CString GetServerTypeData(const char* name);
  int SetCurServerName(const char* listName, const char* serverName);
  pendrel::CString GetCurServerName(const char* listName);
  int ForeachServerList(const char* listName, AddressLookup visitor);
  int UpdateAddressInfo(const char* listName, const char* serverName, const CAddressInfo& address,
                        unsigned int addFlags);
  int DeleteAddressInfo(const char* listName, const char* serverName);
  int WriteServerBalance(const char* addressText, const char* listText);
  int ReadServerAddress(CServerListInfo& list);

  int _InitHandle() override;
  void _WriteProxyInfo() override;
  void _ReadProxyInfo() override;
  int PreConnect(unsigned int connectMode, const char* serverName, const char* address, unsigned int& commId,
                 CH_ConnectParam* params, int capacity) override;
  int PreClose(unsigned int id, unsigned int* sessionIds, int capacity) override;
  int HandleEvent(unsigned int sessionId, unsigned int eventCode, unsigned int parameter, CAddressInfo* address,
                  void* extra) override;
  virtual int OnFileStorageNofity(const char* fileName, unsigned int code);
  virtual CSessionData* AllocSessionData();
  virtual int InitSessionData(CSessionData* data);

 protected:
  CSessionData* _create_session_data(unsigned int& commId, unsigned int& sessionId, CServerListInfo* list);

 private:
  int HandleISP(const char* section, const char* key, const char* value);
  int HandleServerList(const char* section, const char* key, const char* value);
  int HandleServerBalance(const char* section, const char* key, const char* value);
  CServerListInfo* _AddServerList(const char* name, const char* typeText);
  void SelectISP(int id);

  CQovanConfigMan m_configMan;
  pendrel::CString m_strDomain;
  std::vector<CQovanISPInfo> m_arrISP;
  const CQovanISPInfo* m_pCurISP = nullptr;
  pendrel::CCriticalSection m_csServerList;
  CServerListVector m_vecServerList;
  pendrel::CTLMapDWORDToRefPtr<CSessionData> m_mapSessionData;
};
