/*
 * Connects engine requests to the trade handle. SendModuleRequest builds a CTradeRequestParam from
 * the request's session (or the current comm id), its options and the context id, then lets the
 * handle pack and send or queue it. The handle's result becomes the return value and "retcode".
 * CallModuleFunction serves "forget_requests" and passes every other function to the base.
 * PacketModuleResponse wraps the handle's decoded reply in a CTradeResponse and adds an event key
 * when the reply answers no request. The client module and handle are created together and deleted
 * together, with both members cleared before either is deleted.
 */
#include "trade_client/CTradeModuleInterface.h"

#include <strings.h>

#include <optional>
#include <string>
#include <vector>

#include "clientinterface/CH_COMM_EVENT.h"
#include "trade_client/CTradeContextIds.h"
#include "trade_client/CTradeHandle.h"
#include "trade_client/CTradeModule.h"
#include "trade_client/CTradeRequest.h"
#include "trade_client/CTradeRequestParam.h"
#include "trade_client/CTradeResponse.h"

namespace {

// Reply types 16, 0x1000 and 0x605 count as the login phase; PacketModuleResponse gives every
// other reply without a context id EVENT_TRADE.
bool IsLoginPhaseReply(unsigned short replyType) {
  return replyType == 16 || replyType == 0x1000 || replyType == 0x605;
}

// The requests "contexts" lists, every one without the value; nothing for a malformed list.
std::optional<CTradeContextIds> ListedContexts(const CQLBaseRequest& request) {
  const char* text = request.GetValueRef("contexts");
  // With no "contexts" key, every request is meant. A present list is parsed, and a parse failure
  // gives an empty optional, which makes CallModuleFunction return -1 before anything is
  // forgotten.
  return text != nullptr ? CTradeContextIds::Parse(text) : CTradeContextIds::Every();
}

}  // namespace

CTradeModuleInterface::~CTradeModuleInterface() { CModuleInterfaceBase::CloseModuleInterface(); }

CTradeHandle* CTradeModuleInterface::TradeHandle() const { return static_cast<CTradeHandle*>(m_pClientHandle); }

int CTradeModuleInterface::OnEnvVariableChanged() {
  return m_pClientHandle != nullptr ? TradeHandle()->OnEnvVariableChanged() : -1;
}

int CTradeModuleInterface::SendModuleRequest(CQLBaseRequest& request, unsigned int contextId) {
  auto* tradeRequest = dynamic_cast<CTradeRequest*>(&request);
  if (tradeRequest == nullptr || m_pClientHandle == nullptr) {
    SetRequsetErrorCode(RETCODE_NOT_SENT, request);
    return -1;
  }
  CTradeRequestParam param;
  param.m_dwContextID = contextId;
  // A session id of 0 in the request falls back to the module's current comm id.
  param.m_dwSessionID = tradeRequest->GetSessionId() != 0 ? tradeRequest->GetSessionId() : m_dwCurrentCommID;
  param.m_dwOptions = tradeRequest->GetTradeOptions();
  const int sent = TradeHandle()->SendRequest(*tradeRequest->GetTradePacket(), param);
  // The session fills m_dwLinkSerial. It is reported only for sent or queued requests, and not
  // while it is still 0, meaning no link yet.
  if ((sent == 0 || sent == 1) && param.m_dwLinkSerial != 0)
    request.SetValue("link_serial", static_cast<int>(param.m_dwLinkSerial));
  // Handle results 0 and 1 both return 1, and 1 also sets RETCODE_QUEUED so the caller can tell a
  // queued request from a sent one. -2 maps to RETCODE_NOT_QUEUED and every other result to
  // RETCODE_NOT_SENT.
  switch (sent) {
    case 0:
      return 1;
    case 1:
      SetRequsetErrorCode(RETCODE_QUEUED, request);
      return 1;
    case -2:
      SetRequsetErrorCode(RETCODE_NOT_QUEUED, request);
      return -1;
    default:
      SetRequsetErrorCode(RETCODE_NOT_SENT, request);
      return -1;
  }
}

int CTradeModuleInterface::CallModuleFunction(CQLBaseRequest& request) {
  const char* name = request.GetValueRef("func_name");
  if (name == nullptr || strcasecmp(name, "forget_requests") != 0)
    return CModuleInterfaceBase::CallModuleFunction(request);
  if (m_pClientHandle == nullptr) return -1;
  const std::optional<CTradeContextIds> listed = ListedContexts(request);
  if (!listed) return -1;
  const unsigned int sessionId = request.GetKeyValue("sessionid");
  std::vector<unsigned int> unsent;
  // Session 0 falls back to the current comm id. On failure "unsent_contexts" is left unset.
  if (TradeHandle()->ForgetRequests(sessionId != 0 ? sessionId : m_dwCurrentCommID, *listed, unsent) != 0)
    return -1;
  std::string ids;
  // Joins the ids with commas, so {3, 7} gives "3,7". With no unsent ids the value is empty.
  for (const unsigned int id : unsent) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  request.SetValue("unsent_contexts", ids.c_str());
  return 1;
}

CQLBaseResponse* CTradeModuleInterface::PacketModuleResponse(CH_COMM_EVENT* event, const char* data, int) {
  // The trade handle hands its decoded reply in place of the bytes.
  auto* reply = reinterpret_cast<CTradeReplyData*>(const_cast<char*>(data));
  if (reply == nullptr) return nullptr;
  auto* response = new CTradeResponse(0, 0, nullptr);
  // Only a reply with context id 0 gets an event key; a reply with a context id goes back to its
  // request through m_dwContextID.
  if (reply->GetContextId() == 0)
    response->m_dwEventKey = IsLoginPhaseReply(reply->GetReplyType()) ? EVENT_LOGIN : EVENT_TRADE;
  response->SetTradeReplyPacket(reply);
  response->m_dwSessionID = event->m_dwSessionID;
  response->m_dwCommID = event->m_dwCommID;
  response->m_dwContextID = event->m_dwContextID;
  return response;
}

int CTradeModuleInterface::_CreateClientModule(unsigned int, unsigned int&, unsigned int&) {
  m_pClientModule = new CTradeModule;
  m_pClientHandle = new CTradeHandle;
  return 0;
}

void CTradeModuleInterface::_DeleteClientModule() {
  // Both members are cleared before either object is deleted, so nothing reached from the
  // destructors finds a half-destroyed module or handle through them.
  CClientModule* module = m_pClientModule;
  CQovanHandle* handle = m_pClientHandle;
  m_pClientModule = nullptr;
  m_pClientHandle = nullptr;
  delete module;
  delete handle;
}

// Each call makes a new module instance.
CModuleInterfaceBase* _create_quota_module() { return new CTradeModuleInterface; }
