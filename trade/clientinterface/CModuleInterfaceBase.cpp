/*
 * Connects a client module and its handle to the request and response layer. InitModuleInterface
 * creates both objects, initializes the module and binds the handle's event and receive delegates
 * to HandleSessionEvent and HandleReceiveData. Incoming events and data are packed into
 * heap-allocated CQLBaseResponse objects and passed through _HandleReceive, which offers each one
 * to m_fnReceive or HandleResponse. Outgoing requests go through SendModuleRequest and
 * SendHttpRequest, which report failure by writing retcode and retstring into the request.
 * Accessors return an empty value, the caller's default or -1 when there is no client handle.
 */
#include "clientinterface/CModuleInterfaceBase.h"

#include <strings.h>

#include <cstdio>

#include "clientinterface/CClientModule.h"
#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CH_HttpRequestParam.h"
#include "clientinterface/CModuleFunctions.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "clientinterface/CQovanHandle.h"
#include "util/TLLocalization.h"

using pendrel::CString;

namespace {

struct ReasonEntry {
  unsigned int reason;
  unsigned int error;
};

// These tables map an event's reason word to an error id, which also selects the retstring text.
// For example, connect reason 3 gives 18.
constexpr ReasonEntry kConnectReasons[] = {{1, 16}, {2, 17}, {3, 18}, {4, 19}, {5, 20}, {6, 21}, {7, 22}};
constexpr ReasonEntry kDisconnectReasons[] = {{0x10, 32}, {0x20, 64}};
constexpr ReasonEntry kErrorReasons[] = {{1, 49}, {2, 50}, {3, 51}, {4, 52}};

// The lookup matches whole values, not bits. A reason missing from the table gives 1, so
// disconnect reason 0x30 or 0 both give error 1.
template <std::size_t N>
unsigned int ErrorOf(const ReasonEntry (&table)[N], unsigned int reason) {
  for (const ReasonEntry& entry : table)
    if (entry.reason == reason) return entry.error;
  return 1;
}

bool IsEmptyText(const char* text) { return text == nullptr || *text == 0; }

// The text converted for output, or the request's payload; null when there is none.
const char* OutgoingData(const CQLBaseRequest& request, const char* key, pendrel::tlstring& converted, int& length) {
  // A non-empty text key wins over the request's payload. Otherwise the smart buffer and its own
  // length are used, and callers reject a null pointer or a length below 1.
  const char* text = request.GetValueRef(key);
  if (!IsEmptyText(text)) {
    length = -1;
    return pendrel::TL_L10N_OutputString(text, length, converted, nullptr, 0);
  }
  length = request.GetSmartBufLength();
  return request.GetSmartBufData();
}

}  // namespace

CModuleInterfaceBase::CModuleInterfaceBase() = default;

// Closes the handle and module but does not delete them; deletion happens only in
// CloseModuleInterface through _DeleteClientModule.
CModuleInterfaceBase::~CModuleInterfaceBase() { CloseModule(); }

// Only forgets the pointers; nothing is closed or deleted here.
void CModuleInterfaceBase::InitModuleMember() {
  m_dwCurrentCommID = 0;
  m_pClientHandle = nullptr;
  m_pClientModule = nullptr;
}

// Returns -1 when either object already exists, -2 for a missing or empty base folder, -3 when
// _CreateClientModule leaves either object null, -4 when InitModule fails, and 0 on success. The
// delegates are bound only after InitModule succeeds.
int CModuleInterfaceBase::InitModuleInterface(const char* baseFolder, const char* domain, unsigned int options) {
  if (m_pClientHandle != nullptr || m_pClientModule != nullptr) return -1;
  if (IsEmptyText(baseFolder)) return -2;
  unsigned int flags = 0;
  unsigned int value = 0;
  _CreateClientModule(options, flags, value);
  if (m_pClientHandle == nullptr || m_pClientModule == nullptr) return -3;
  // Bit 1: the engine drives the client module's timer, so it starts no thread of its own.
  flags |= CClientModule::INIT_REINIT | CClientModule::INIT_NO_TIMER_THREAD;
  m_pClientHandle->SetDomain(domain);
  if (m_pClientModule->InitModule(baseFolder, flags, value, m_pClientHandle) < 0) return -4;
  m_pClientHandle->m_fnEvent.bind(this, &CModuleInterfaceBase::HandleSessionEvent);
  m_pClientHandle->m_fnReceive.bind(this, &CModuleInterfaceBase::HandleReceiveData);
  return 0;
}

int CModuleInterfaceBase::RunModuleInterface() { return m_pClientHandle != nullptr ? m_pClientHandle->RunHandle() : -1; }

CString CModuleInterfaceBase::GetModuleDomain() const {
  return m_pClientHandle != nullptr ? m_pClientHandle->GetDomain() : CString();
}

void CModuleInterfaceBase::CloseModule() {
  if (m_pClientHandle != nullptr) m_pClientHandle->CloseHandle();
  if (m_pClientModule != nullptr) m_pClientModule->CloseModule();
}

void CModuleInterfaceBase::CloseModuleInterface() {
  // A notification on its way ends, or is dropped, before the delegates and objects it reaches go.
  if (m_pClientModule != nullptr) m_pClientModule->DetachSessions();
  // Once the receiver is cleared, _HandleReceive falls back to HandleResponse for anything still
  // arriving during the close.
  m_fnReceive.clear();
  CloseModule();
  _DeleteClientModule();
}

int CModuleInterfaceBase::OnTimer(int tick) {
  // Only every hundredth tick reaches the client module. Tick 250 comes back unchanged, while tick
  // 300 goes to HandleTimer.
  if (tick % 100 != 0 || m_pClientModule == nullptr) return tick;
  return m_pClientModule->HandleTimer(tick);
}

void CModuleInterfaceBase::SetRequsetErrorCode(unsigned int code, CQLBaseRequest& request) {
  request.SetValue("retcode", static_cast<int>(code));
  // retstring comes from LoadErrorString, so it is empty when there is no client handle.
  request.SetValue("retstring", LoadErrorString(code).c_str());
}

CString CModuleInterfaceBase::LoadString(unsigned int id) {
  return m_pClientHandle != nullptr ? m_pClientHandle->LoadString(id) : CString();
}

CString CModuleInterfaceBase::LoadString(const char* key) {
  return m_pClientHandle != nullptr ? m_pClientHandle->LoadString(key) : CString();
}

CString CModuleInterfaceBase::LoadErrorString(unsigned int id) {
  return m_pClientHandle != nullptr ? m_pClientHandle->LoadErrorString(id) : CString();
}

CString CModuleInterfaceBase::LoadErrorString(const char* key) {
  return m_pClientHandle != nullptr ? m_pClientHandle->LoadErrorString(key) : CString();
}

unsigned int CModuleInterfaceBase::GetConfigValue(const char* section, const char* key, unsigned int defaultValue) {
  return m_pClientHandle != nullptr ? m_pClientHandle->GetDWord(section, key, LEVEL_MODULE_CONFIG, defaultValue)
                                    : defaultValue;
}

CString CModuleInterfaceBase::GetConfigValue(const char* section, const char* key, const char* defaultValue) {
  return m_pClientHandle != nullptr ? m_pClientHandle->GetString(section, key, LEVEL_MODULE_CONFIG, defaultValue)
                                    : CString(defaultValue != nullptr ? defaultValue : "");
}

int CModuleInterfaceBase::SetConfigValue(const char* section, const char* key, unsigned int value, unsigned int flags) {
  return m_pClientHandle != nullptr ? m_pClientHandle->SetDWord(section, key, value, LEVEL_MODULE_CONFIG, flags) : -1;
}

int CModuleInterfaceBase::SetConfigValue(const char* section, const char* key, const char* value, unsigned int flags) {
  return m_pClientHandle != nullptr ? m_pClientHandle->SetString(section, key, value, LEVEL_MODULE_CONFIG, flags) : -1;
}

int CModuleInterfaceBase::ForeachServerList(const char* serverType, QLServerVisitor visitor) {
  return m_pClientHandle != nullptr ? m_pClientHandle->ForeachServerList(serverType, visitor) : -1;
}

int CModuleInterfaceBase::WriteConfigToFile(unsigned int level) {
  return m_pClientHandle != nullptr ? m_pClientHandle->WriteConfig(level) : -1;
}

void CModuleInterfaceBase::CheckConfigModified(QLConfigModified visitor) {
  if (m_pClientHandle != nullptr) m_pClientHandle->CheckConfigModified(0, visitor);
}

int CModuleInterfaceBase::_HandleReceive(CH_COMM_EVENT* event, CQLBaseResponse* response) {
  int result = 0;
  // Works on a copy of m_fnReceive, so clearing the member during dispatch does not affect this
  // call. result stays 0 unless the receiver or HandleResponse sets it.
  const QLModuleReceive receive = m_fnReceive;
  if (receive.empty())
    result = HandleResponse(*response);
  else if ((receive(this, event, response, &result) & 1) != 0)
    return result;  // the receiver took the response over
  delete response;
  return result;
}

void CModuleInterfaceBase::SetRetCode(CQLBaseResponse& response, unsigned int code) {
  response.SetValue("retcode", static_cast<int>(code));
}

int CModuleInterfaceBase::HandleSessionEvent(CH_COMM_EVENT* event, unsigned int word, void* pointer) {
  auto* response = new CQLBaseResponse(0, 0, nullptr);
  // An event code PacketEventResponse does not recognize gets key 0x10000, the same key
  // PacketModuleResponse uses.
  if (PacketEventResponse(event->m_dwEventCode, word, pointer, *response) == 0) response->m_dwEventKey = 0x10000;
  response->SetValue("sessionid", static_cast<int>(event->m_dwSessionID));
  response->SetValue("commid", static_cast<int>(event->m_dwCommID));
  if (event->m_dwLinkSerial != 0) response->SetValue("link_serial", static_cast<int>(event->m_dwLinkSerial));
  if (event->m_szServerAddr[0] != 0) {
    // The address is measured with strnlen up to 32 bytes, so a field without a terminator still
    // gives a bounded string. The port is added only when an address is present.
    response->SetValue("ip", CString(event->m_szServerAddr, static_cast<int>(strnlen(event->m_szServerAddr, 32))));
    response->SetValue("port", static_cast<int>(event->m_wServerPort));
  }
  return _HandleReceive(event, response);
}

int CModuleInterfaceBase::HandleReceiveData(CH_COMM_EVENT* event, const char* data, int length) {
  CQLBaseResponse* response = nullptr;
  // The low four bits choose the packer: 0 for module data, 1 for HTTP data. Any other value
  // returns 0 without allocating a response.
  switch (event->m_dwEventCode & 0xF) {
    case 0:
      response = PacketModuleResponse(event, data, length);
      break;
    case 1:
      response = PacketHttpResponse(event, data, length);
      break;
    default:
      return 0;
  }
  return response != nullptr ? _HandleReceive(event, response) : 0;
}

CQLBaseResponse* CModuleInterfaceBase::PacketHttpResponse(CH_COMM_EVENT* event, const char* data, int length) {
  return PacketNormalResponse(event, data, length, 0);
}

CQLBaseResponse* CModuleInterfaceBase::PacketModuleResponse(CH_COMM_EVENT* event, const char* data, int length) {
  return PacketNormalResponse(event, data, length, 0x10000);
}

CQLBaseResponse* CModuleInterfaceBase::PacketNormalResponse(CH_COMM_EVENT* event, const char* data, int length,
                                                            unsigned int eventKey) {
  auto* response = new CQLBaseResponse(0, eventKey, nullptr);
  response->SetValue("sessionid", static_cast<int>(event->m_dwSessionID));
  response->SetValue("commid", static_cast<int>(event->m_dwCommID));
  // EVENT_TEXT selects a string copy into recestring, which is empty for null data or a length of
  // 0 or less. Otherwise the bytes go into the smart buffer.
  if ((event->m_dwEventCode & CH_COMM_EVENT::EVENT_TEXT) != 0)
    response->SetValue("recestring", data != nullptr && length > 0 ? CString(data, length).c_str() : "");
  else
    response->SetSmartBuf(data, length);
  return response;
}

int CModuleInterfaceBase::PacketEventResponse(unsigned int eventCode, unsigned int word, void* pointer,
                                              CQLBaseResponse& response) {
  // retcode is added only for a nonzero word, so a zero word leaves the response with just its
  // event key.
  const auto setNonZero = [&](unsigned int key) {
    response.m_dwEventKey = key;
    if (word != 0) SetRetCode(response, word);
  };
  // Always adds retcode and a retstring from the reason tables. Code 0x04000000 with word 0x20
  // gives key 0x40013 and retcode 64.
  const auto setReason = [&](unsigned int key, unsigned int error) {
    response.m_dwEventKey = key;
    SetRetCode(response, error);
    response.SetValue("retstring", LoadErrorString(error).c_str());
  };
  // Only the top byte selects a case, so 0x02000005 lands in the connect case. Returning 0 leaves
  // the response unchanged.
  switch (eventCode & 0xFF000000u) {
    case 0x01000000: {
      setNonZero(0x40009);
      const auto* text = static_cast<const char*>(pointer);
      // Only text whose first byte is 7 becomes a notice, and that leading byte is stripped.
      if (text != nullptr && text[0] == 7) response.SetValue("yybnotice", text + 1);
      return 1;
    }
    case 0x02000000:
      setReason(0x40011, ErrorOf(kConnectReasons, word));
      return 1;
    case 0x03000000:
      setNonZero(0x40012);
      return 1;
    case 0x04000000:
      setReason(0x40013, ErrorOf(kDisconnectReasons, word));
      return 1;
    case 0x05000000:
      setNonZero(0x40014);
      return 1;
    case 0x06000000:
      setNonZero(0x40015);
      return 1;
    case 0x07000000:
      setReason(0x40016, ErrorOf(kErrorReasons, word));
      return 1;
    case 0x08000000:
      response.m_dwEventKey = 0x40017;
      // word packs two 16-bit halves: 0x00030064 gives server_perf 3 and server_ttlb 100.
      response.SetValue("server_perf", static_cast<int>(word >> 16));
      response.SetValue("server_ttlb", static_cast<int>(word & 0xFFFF));
      if ((eventCode & CH_COMM_EVENT::EVENT_TEXT) != 0) SetRetCode(response, 1);
      return 1;
    case 0x09000000:
      response.m_dwEventKey = 0x40018;
      // With a pointer, word is the received length and the pointed-to int is the total. Without a
      // pointer, both values come from the upper half of word.
      if (pointer != nullptr) {
        response.SetValue("rece_length", static_cast<int>(word));
        response.SetValue("rece_total", *static_cast<const int*>(pointer));
      } else {
        response.SetValue("rece_length", static_cast<int>(word >> 16));
        response.SetValue("rece_total", static_cast<int>(word >> 16));
      }
      return 1;
    case 0x0A000000:
      setNonZero(0x40010);
      return 1;
    case 0x40000000:
      response.m_dwEventKey = 0x4001A;
      return 1;
    case 0x80000000:
      response.m_dwEventKey = 0x40019;
      response.SetValue("http_status", static_cast<int>(word));
      return 1;
    default:
      return 0;
  }
}

int CModuleInterfaceBase::SendModuleRequest(CQLBaseRequest& request, unsigned int) {
  pendrel::tlstring converted;
  int length = 0;
  const char* data = OutgoingData(request, "send_data", converted, length);
  // Nothing is sent, and 0 is returned, when there is no data or no client module.
  if (data == nullptr || length < 1 || m_pClientModule == nullptr) return 0;
  const unsigned int session = request.GetKeyValue("sessionid");
  const char* flag = request.GetValueRef("send_flag");
  const bool important = flag != nullptr && strcasecmp(flag, "important") == 0;
  // A sessionid of 0 falls back to the current comm id. send_flag "important" passes 1 to
  // SendData, and any other value passes 0.
  if (m_pClientModule->SendData(session != 0 ? session : m_dwCurrentCommID, data, length, important ? 1 : 0) < 0) {
    SetRequsetErrorCode(ERROR_SEND, request);
    return -1;
  }
  return 1;
}

int CModuleInterfaceBase::SendHttpRequest(CQLBaseRequest& request, unsigned int contextId) {
  const char* url = request.GetValueRef("http_url");
  if (IsEmptyText(url) || m_pClientHandle == nullptr) return 0;
  pendrel::tlstring converted;
  int length = 0;
  const char* body = OutgoingData(request, "http_post", converted, length);
  // Both a URL and a non-empty body are required, so a request with no post data returns 0 without
  // sending.
  if (body == nullptr || length < 1) return 0;
  unsigned int session = request.GetKeyValue("sessionid");
  const char* link = request.GetValueRef("http_link");
  // http_link maps the same way as connect_linkmode: "fast" gives 1, "raddom" gives 2, and
  // anything else 0.
  unsigned int flags = link == nullptr ? 0 : (strcasecmp(link, "fast") == 0 ? 1 : (strcasecmp(link, "raddom") == 0 ? 2 : 0));
  const char* ops = request.GetValueRef("http_ops");
  // http_ops is searched for substrings, so "http_reuse,http_showdlg" sets both 0x40000000 and
  // 0x20000000.
  if (ops != nullptr && strcasestr(ops, "http_reuse") != nullptr) flags |= 0x40000000;
  if (ops != nullptr && strcasestr(ops, "http_showdlg") != nullptr) flags |= 0x20000000;
  const bool wait = request.GetRequestOptions(CQLBaseRequest::OPTION_HTTP_WAIT) != 0;
  // Without OPTION_HTTP_WAIT the call carries 0x10000000 and no reply is copied. With it, the
  // reply buffer becomes the request's smart buffer after a successful call.
  if (!wait) flags |= 0x10000000;
  CH_HttpRequestParam param;
  param.m_strUrl = url;
  param.m_pBody = body;
  param.m_nBodyLength = length;
  param.m_strHeader = request.GetValue("httpheader");
  param.m_dwTimeout = request.GetKeyValue("httptimeout");
  param.m_dwContextID = contextId;
  // Any nonzero result from HttpRequestData counts as failure and sets ERROR_HTTP on the request.
  if (m_pClientHandle->HttpRequestData(session, param, flags) != 0) {
    SetRequsetErrorCode(ERROR_HTTP, request);
    return -1;
  }
  if (wait) request.SetSmartBuf(param.m_bufReply);
  return 1;
}

int CModuleInterfaceBase::CallModuleFunction(CQLBaseRequest& request) { return CModuleFunctions::Call(*this, request); }
