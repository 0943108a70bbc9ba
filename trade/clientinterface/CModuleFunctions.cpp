/*
 * Runs named module commands. Call looks up "func_name" in a fixed table, ignoring letter case,
 * and runs the matching function with the module, its client handle and its client module. Each
 * function reads its inputs from the request by key, calls the handle or client module, and writes
 * its results back into the same request. Connect and Disconnect share the module's current comm
 * id through the friend class CModuleFunctionsAccess, so a connect made through "connect" and a
 * later "disconnect" without "connect_commid" act on the same slot.
 */
#include "clientinterface/CModuleFunctions.h"

#include <strings.h>

#include <cstdlib>

#include "clientinterface/CClientModule.h"
#include "clientinterface/CModuleInterfaceBase.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQovanHandle.h"
#include "clientinterface/CSessionInfo.h"
#include "util/xml/CTLProxyInfo.h"

using pendrel::CString;

namespace {

using Function = int (*)(CModuleInterfaceBase&, CQovanHandle&, CClientModule&, CQLBaseRequest&);

// Null and "" both count as empty, so a key that is present but has no text is treated like a
// missing key.
bool IsEmptyText(const char* text) { return text == nullptr || *text == 0; }

// Compares whole words, ignoring case. A null text never matches, so callers can pass a possibly
// missing key straight in.
bool Is(const char* text, const char* word) { return text != nullptr && strcasecmp(text, word) == 0; }

// Turns connect_linkmode into the number ConnectSession expects. "FAST" gives 1, while a missing
// or unrecognized value gives 0.
unsigned int LinkMode(const char* text) {
  if (Is(text, "fast")) return 1;
  if (Is(text, "raddom")) return 2;
  if (Is(text, "test")) return 3;
  return 0;
}

// Flags come from which keys are present, not from their text. proxy_string present (even empty)
// sets 0x10, proxy_use present sets 0x20 plus 0x100 only when it reads "use", and proxy_option
// "nowrite" sets 0x01. For example, proxy_use "nouse" with no proxy_string gives 0x20.
int SetProxy(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  const char* text = request.GetValueRef("proxy_string");
  const char* use = request.GetValueRef("proxy_use");
  unsigned int flags = 0;
  if (Is(request.GetValueRef("proxy_option"), "nowrite")) flags |= 0x01;
  if (text != nullptr) flags |= 0x10;
  if (use != nullptr) flags |= 0x20 | (Is(use, "use") ? 0x100 : 0);
  handle.SetProxyInfo(text, flags);
  return 1;
}

int GetProxy(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  CString proxy;
  // proxy_use reports "use" exactly when GetProxyInfo returns 0, whether or not any proxy text
  // came back.
  const bool used = handle.GetProxyInfo(proxy) == 0;
  // What is stored is handed out: the encoded form, never the password itself.
  CString stored;
  if (!proxy.IsEmpty()) {
    pendrel::CTLProxyInfo info;
    info.fromString(proxy.c_str());
    stored = info.toString(1);
  }
  request.SetValue("proxy_string", stored.c_str());
  request.SetValue("proxy_use", used ? "use" : "nouse");
  return 1;
}

// connect_commid is written back even when ConnectSession fails, so a failed request still reports
// whatever commId holds. A negative start sets ERROR_CONNECT on the request through the module.
int ConnectWith(CModuleInterfaceBase& module, CClientModule& client, CQLBaseRequest& request, unsigned int& commId,
                const char* address) {
  const int started = client.ConnectSession(commId, LinkMode(request.GetValueRef("connect_linkmode")),
                                            request.GetKeyValue("connect_connectmode"),
                                            request.GetValueRef("connect_servername"), address,
                                            request.GetValueRef("proxy_string"));
  request.SetValue("connect_commid", static_cast<int>(commId));
  if (started < 0) {
    module.SetRequsetErrorCode(CModuleInterfaceBase::ERROR_CONNECT, request);
    return -1;
  }
  return 1;
}

}  // namespace

// The functions reach the module's current comm id through this friend.
class CModuleFunctionsAccess {
 public:
  // Returns a reference, so a write through it changes the module's own m_dwCurrentCommID, as
  // Disconnect does when it clears it.
  static unsigned int& CommID(CModuleInterfaceBase& module);
};

namespace {

int Connect(CModuleInterfaceBase& module, CQovanHandle&, CClientModule& client, CQLBaseRequest& request);
// Uses a local comm id and connect_address, so the module's current comm id stays untouched. The
// new id reaches the caller only through connect_commid.
int ConnectOther(CModuleInterfaceBase& module, CQovanHandle&, CClientModule& client, CQLBaseRequest& request) {
  unsigned int commId = 0;
  return ConnectWith(module, client, request, commId, request.GetValueRef("connect_address"));
}

int Disconnect(CModuleInterfaceBase& module, CQovanHandle&, CClientModule& client, CQLBaseRequest& request);

int GetCurIsp(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  request.SetValue("cur_isp_id", handle.GetCurISP_ID());
  return 1;
}

int SetCurIsp(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  const char* id = request.GetValueRef("cur_isp_id");
  // atoi gives 0 for non-numeric text, so "abc" selects ISP id 0. A missing key leaves the current
  // ISP as it is.
  if (id != nullptr) handle.SetCurISP_ID(std::atoi(id));
  return 1;
}

// Collects visited entries into two parallel comma-terminated lists. ISPs (3,"a") and (5,"b") give
// ids "3,5," and names "a,b,", with a comma after the last item too. Type turns a null name into
// an empty item so both lists keep the same positions.
struct ListCollector {
  CString ids;
  CString names;
  int Isp(int id, const char* name) {
    ids += CString(std::to_string(id).c_str()) + ",";
    names += CString(name) + ",";
    return 0;
  }
  int Type(const char* name, unsigned int id) {
    names += CString(name != nullptr ? name : "") + ",";
    ids += CString(std::to_string(id).c_str()) + ",";
    return 0;
  }
};

int GetAllIsp(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  ListCollector collect;
  handle.ForeachISP(CQovanHandle::ISPVisitor(&collect, &ListCollector::Isp));
  request.SetValue("cur_isp_id", handle.GetCurISP_ID());
  request.SetValue("isp_id", collect.ids.c_str());
  request.SetValue("isp_name", collect.names.c_str());
  return 1;
}

int GetServerType(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  ListCollector collect;
  // Names and ids land in server_typename and server_typeid in visiting order, so the caller pairs
  // them by position.
  handle.ForeachServerType(CServerListVector::TypeVisitor(&collect, &ListCollector::Type));
  request.SetValue("server_typename", collect.names.c_str());
  request.SetValue("server_typeid", collect.ids.c_str());
  return 1;
}

int GetServerTypeData(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  const char* type = request.GetValueRef("server_typename");
  if (!IsEmptyText(type)) request.SetValue("server_type_data", handle.GetServerTypeData(type).c_str());
  return 1;
}

int UpdateServerType(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  const char* type = request.GetValueRef("server_typename");
  if (!IsEmptyText(type)) handle.UpdateServerType(type, request.GetValueRef("server_typevalue"));
  return 1;
}

int GetServerCurName(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  request.SetValue("server_curname", handle.GetCurServerName(request.GetValueRef("server_typename")).c_str());
  return 1;
}

// A missing type or name is a silent success. Only a nonzero result from SetCurServerName yields
// -1, and no retcode is set on the request in that case.
int SetServerCurName(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  const char* type = request.GetValueRef("server_typename");
  const char* name = request.GetValueRef("server_curname");
  if (type == nullptr || name == nullptr) return 1;
  return handle.SetCurServerName(type, name) == 0 ? 1 : -1;
}

int UpdateServer(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  const char* type = request.GetValueRef("server_typename");
  const char* name = request.GetValueRef("server_name");
  if (type == nullptr || name == nullptr) return 1;
  const char* text = request.GetValueRef("server_string");
  // An empty or missing server_string deletes the named address instead of updating it.
  if (IsEmptyText(text)) {
    handle.DeleteAddressInfo(type, name);
    return 1;
  }
  CAddressInfo address;
  if (address.BuildFromString(text) != 0) return 1;  // not an address: nothing changes
  // Only bit 0 of server_options matters: 1 or 5 gives flags 3, while 0 or 2 gives flags 1.
  const unsigned int flags = (request.GetKeyValue("server_options") & 1) != 0 ? 3 : 1;
  handle.UpdateAddressInfo(type, name, address, flags);
  return 1;
}

int FileNotify(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  const char* code = request.GetValueRef("notify_code");
  if (code == nullptr) return 1;
  // Unrecognized codes are passed on as 0 rather than rejected. The handler's answer goes to
  // retcode, and the function still returns 1.
  const unsigned int number = Is(code, "begin_update")   ? 1
                              : Is(code, "end_update")   ? 2
                              : Is(code, "begin_upload") ? 3
                              : Is(code, "end_upload")   ? 4
                                                         : 0;
  request.SetValue("retcode", handle.OnFileStorageNofity(request.GetValueRef("notify_filename"), number));
  return 1;
}

int GetSessionInfo(CModuleInterfaceBase&, CQovanHandle& handle, CClientModule&, CQLBaseRequest& request) {
  CSessionInfo info;
  // When the session lookup fails, nothing is written and the result is still 1.
  if (handle.GetSessionInfo(request.GetKeyValue("sessionid"), info) != 0) return 1;
  request.SetValue("server_typeid", static_cast<int>(info.m_dwServerTypeID));
  request.SetValue("server_typename", info.m_strServerTypeName.c_str());
  request.SetValue("session_name", info.m_strSessionName.c_str());
  request.SetValue("session_retname", info.m_strReturnName.c_str());
  request.SetValue("session_ip", info.m_strSessionAddress.c_str());
  return 1;
}

int GetSessionError(CModuleInterfaceBase&, CQovanHandle&, CClientModule& client, CQLBaseRequest& request) {
  request.SetValue("session_error", client.GetSessionLastErrorMsg(request.GetKeyValue("sessionid")).c_str());
  return 1;
}

int GetSessionStatus(CModuleInterfaceBase&, CQovanHandle&, CClientModule& client, CQLBaseRequest& request) {
  request.SetValue("session_status", client.GetSessionStatus(request.GetKeyValue("sessionid")));
  return 1;
}

int ReconnectSession(CModuleInterfaceBase&, CQovanHandle&, CClientModule& client, CQLBaseRequest& request) {
  // Starts at 0, so closed_link reads 0 unless ReconnectSession writes through the pointer.
  unsigned int closedLink = 0;
  request.SetValue("retcode", client.ReconnectSession(request.GetKeyValue("sessionid"), &closedLink));
  request.SetValue("closed_link", static_cast<int>(closedLink));
  return 1;
}

struct Entry {
  const char* name;
  Function function;
};

// Call searches this table in order and compares names ignoring case, so the first entry whose
// name matches wins.
constexpr Entry kFunctions[] = {
    {"set_proxy", &SetProxy},
    {"get_proxy", &GetProxy},
    {"connect", &Connect},
    {"connect_other", &ConnectOther},
    {"disconnect", &Disconnect},
    {"get_cur_isp", &GetCurIsp},
    {"set_cur_isp", &SetCurIsp},
    {"get_all_isp", &GetAllIsp},
    {"get_server_type", &GetServerType},
    {"get_server_typedata", &GetServerTypeData},
    {"update_servertype", &UpdateServerType},
    {"get_server_curname", &GetServerCurName},
    {"set_server_curname", &SetServerCurName},
    {"update_server", &UpdateServer},
    {"file_notify", &FileNotify},
    {"get_session_info", &GetSessionInfo},
    {"get_session_error", &GetSessionError},
    {"get_session_status", &GetSessionStatus},
    {"reconnect_session", &ReconnectSession},
};

int Connect(CModuleInterfaceBase& module, CQovanHandle&, CClientModule& client, CQLBaseRequest& request) {
  // Passes the module's own comm id slot by reference, so what ConnectSession leaves in it becomes
  // the id that SendModuleRequest and Disconnect fall back to.
  return ConnectWith(module, client, request, CModuleFunctionsAccess::CommID(module), nullptr);
}

// Without disconnect_closemode nothing is closed and the result is 1. "safe" maps to close mode 1,
// "no_notify" to 2, and anything else to 0.
int Disconnect(CModuleInterfaceBase& module, CQovanHandle&, CClientModule& client, CQLBaseRequest& request) {
  const char* mode = request.GetValueRef("disconnect_closemode");
  if (mode == nullptr) return 1;
  const unsigned int closeMode = Is(mode, "safe") ? 1 : (Is(mode, "no_notify") ? 2 : 0);
  const char* given = request.GetValueRef("connect_commid");
  unsigned int& current = CModuleFunctionsAccess::CommID(module);
  // An explicit connect_commid is read with atol, so non-numeric text closes id 0. Giving an id
  // leaves the current one alone.
  const unsigned int id = given != nullptr ? static_cast<unsigned int>(std::atol(given)) : current;
  const int closed = client.CloseSession(id, closeMode);
  // The current id is cleared before the result is checked, so it is reset even when CloseSession
  // fails.
  if (given == nullptr) current = 0;
  if (closed < 0) {
    module.SetRequsetErrorCode(CModuleInterfaceBase::ERROR_DISCONNECT, request);
    return -1;
  }
  return 1;
}

}  // namespace

unsigned int& CModuleFunctionsAccess::CommID(CModuleInterfaceBase& module) { return module.m_dwCurrentCommID; }

int CModuleFunctions::Call(CModuleInterfaceBase& module, CQLBaseRequest& request) {
  const char* name = request.GetValueRef("func_name");
  // Returns 0 before any lookup when the name, the client handle or the client module is missing,
  // so no function runs without both objects.
  if (name == nullptr || module.GetClientHandle() == nullptr || module.GetClientModule() == nullptr) return 0;
  for (const Entry& entry : kFunctions)
    if (strcasecmp(entry.name, name) == 0)
      return entry.function(module, *module.GetClientHandle(), *module.GetClientModule(), request);
  return 0;
}
