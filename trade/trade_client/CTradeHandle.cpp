/*
 * A trade module handle that loads configuration levels by module variables, prepares each trade
 * session's connect head and default communication password, and routes connects, events and
 * received data to the matching CTradeSessionData. Each request is built and sent while
 * m_sendOrder is held, so requests leave in the order they were built. After every reply the
 * handle sends either the login step the reply asks for or one queued request, which keeps a
 * single reply awaited at a time. m_sendOrder must let one thread lock it again: SendRequest and
 * SendNextStep call SendQueuedRequest while holding it.
 */
#include "trade_client/CTradeHandle.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "clientinterface/CClientEnvConfig.h"
#include "clientinterface/CH_COMM_EVENT.h"
#include "config/oscodec.h"
#include "config/osresult.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequestParam.h"
#include "trade_client/TradeConfigFiles.h"
#include "trade_client/TradeConfigOpener.h"
#include "util/CTLSmartBuffer.h"
#include "util/TLLogEvent.h"

using pendrel::CString;
using pendrel::CTLRefPtr;

namespace {

constexpr unsigned int kConnectedClass = 0x01;
constexpr unsigned int kLogModeBase = 0x320000;
constexpr const char* kLogFile = "marlu_trade.log";
// The 29 bytes a trade link starts with carry a handshake token that only the broker's servers
// know, so it is configuration: hex text under this key of commu.ini's [system] section.
constexpr const char* kConnectHeadKey = "connect_head";
// The broker's default communication password is configuration too: qovan.ini [system], the
// user's file before the broker's before the system's.
constexpr const char* kDefaultCommPasswordKey = "WT_DEFAULT_COMMPWD";
constexpr unsigned int kQovanIniLevels = 0x5000457;

// Levels 0-3 go into bits 28-31; anything else counts as 0.
unsigned int LogModeOf(const CString& text) {
  // Text without a number parses as 0.
  const long level = std::strtol(text.c_str(), nullptr, 10);
  // E.g. "2" gives 2 << 28 = 0x20000000 combined with the base; "7" or "-1" give no level bits.
  const unsigned int bits = level >= 0 && level <= 3 ? static_cast<unsigned int>(level) << 28 : 0;
  return bits | kLogModeBase;
}

// Exactly two hex digits a byte; false for any other text.
bool ParseHex(const CString& text, unsigned char* bytes, int size) {
  int written = size;
  // For the 29-byte head the text must be exactly 58 characters.
  return text.GetLength() == size * 2 && osHexToBin(text.c_str(), text.GetLength(), bytes, &written) == OS_OK;
}

}  // namespace

CTradeHandle::CTradeHandle() : m_fnSetLogMode(&pendrel::TL_SetDefaultLogEventMode) {}

CTradeHandle::~CTradeHandle() { ClearConfig(); }

CString CTradeHandle::ModuleVariable(const char* name) { return GetClientEnvVariable(GetDomain().c_str(), name, ""); }

// Level 4 always opens; level 5 only with a product and level 7 only with a user name, and each
// member is set before its level opens because OpenLevel passes the members on.
int CTradeHandle::_InitHandle() {
  OpenLevel(4);
  m_strProduct = ModuleVariable("Product");
  if (!m_strProduct.IsEmpty()) OpenLevel(5);
  _InitUserNameConfig(ModuleVariable("UserName").c_str());
  _InitBeforeRun();
  return 0;
}

int CTradeHandle::OnEnvVariableChanged() {
  bool changed = false;
  // Only a changed variable closes and reopens its level, and the server lists reload only when
  // something changed.
  const CString product = ModuleVariable("Product");
  if (product != m_strProduct) {
    RemoveLevel(5);
    // Set before OpenLevel, which reads the member.
    m_strProduct = product;
    if (!product.IsEmpty()) OpenLevel(5);
    changed = true;
  }
  const CString userName = ModuleVariable("UserName");
  if (userName != m_strUserName) {
    RemoveLevel(7);
    _InitUserNameConfig(userName.c_str());
    changed = true;
  }
  if (changed) _InitBeforeRun();
  return 0;
}

void CTradeHandle::_InitUserNameConfig(const char* userName) {
  m_strUserName = userName;
  if (!m_strUserName.IsEmpty()) OpenLevel(7);
}

void CTradeHandle::OpenLevel(unsigned int level) {
  ForeachTradeConfig(level, m_strBasePath.c_str(), m_strProduct.c_str(), m_strUserName.c_str(),
                     TradeConfigDelegate(this, &CTradeHandle::HandleTradeConfig));
}

// Without a base folder the delegate gets the level words, which is all removing needs.
void CTradeHandle::RemoveLevel(unsigned int level) {
  ForeachTradeConfig(level, nullptr, nullptr, nullptr, TradeConfigDelegate(this, &CTradeHandle::RemoveTradeConfig));
}

int CTradeHandle::HandleTradeConfig(unsigned int level, const char* path, unsigned int flags) {
  // A fresh opener over the same configuration manager for each file the level enumerates.
  return TradeConfigOpener(ConfigMan()).Open(level, path, flags);
}

int CTradeHandle::RemoveTradeConfig(unsigned int level, const char* path, unsigned int flags) {
  return TradeConfigOpener(ConfigMan()).Remove(level, path, flags);
}

void CTradeHandle::ClearConfig() { ConfigMan().RemoveConfig(0u); }

// Loading the server lists clears the old ones first.
void CTradeHandle::_InitBeforeRun() {
  InitCurISP();
  InitServerList();
}

// The log mode is reapplied only when the LogLevel text differs from the last one applied, with
// the log file placed in the base folder.
void CTradeHandle::_CheckSomething(int) {
  const CString text = ModuleVariable("LogLevel");
  if (text == m_strLogLevel) return;
  m_strLogLevel = text;
  m_fnSetLogMode(LogModeOf(text), (m_strBasePath + kLogFile).c_str());
}

CSessionData* CTradeHandle::AllocSessionData() { return new CTradeSessionData; }

// Returns -1 for session data that is not a trade session.
int CTradeHandle::InitSessionData(CSessionData* data) {
  auto* session = dynamic_cast<CTradeSessionData*>(data);
  if (session == nullptr) return -1;
  unsigned char head[CTradeSessionData::CONNECT_HEAD_SIZE];
  ReadConnectHead(head);
  session->SetConnectHead(head);
  // Falls back to DEFAULT_COMM_PASSWORD when none of the levels has the key.
  session->SetDefaultCommPassword(GetString("system", kDefaultCommPasswordKey, kQovanIniLevels,
                                            CTradeSessionData::DEFAULT_COMM_PASSWORD)
                                      .c_str());
  return session->InitTradeSessionData(GetDomain().c_str());
}

void CTradeHandle::ReadConnectHead(unsigned char head[CTradeSessionData::CONNECT_HEAD_SIZE]) {
  const CString text = GetString("system", kConnectHeadKey, LEVEL_COMMU, "");
  if (ParseHex(text, head, CTradeSessionData::CONNECT_HEAD_SIZE)) return;
  // An invalid head becomes all zeros, and the warning is logged once per handle, not once per
  // session.
  std::memset(head, 0, CTradeSessionData::CONNECT_HEAD_SIZE);
  if (m_bConnectHeadWarned) return;
  m_bConnectHeadWarned = true;
  pendrel::TL_LogEventV("No valid %s in commu.ini [system] (%d hex bytes); trade links start with zeros.",
                        kConnectHeadKey, CTradeSessionData::CONNECT_HEAD_SIZE);
}

CTLRefPtr<CTradeSessionData> CTradeHandle::FindTradeSession(unsigned int id) {
  unsigned int sessionId = id;
  // An id that is not a session id is mapped through GetSessionID, which must give exactly one
  // session; 0 maps to none.
  if (!IsSessionID(id) && (id == 0 || GetSessionID(id, &sessionId, 1) != 1)) return nullptr;
  CTLRefPtr<CSessionData> data = FindSessionData(sessionId);
  // Null when the session is missing or is not a trade session.
  return CTLRefPtr<CTradeSessionData>(dynamic_cast<CTradeSessionData*>(static_cast<CSessionData*>(data)));
}

int CTradeHandle::OnConnect(unsigned int sessionId, unsigned int connectFlags, pendrel::CTLSmartBuffer& buffer) {
  CTLRefPtr<CTradeSessionData> session = FindTradeSession(sessionId);
  // 1 only when the session accepts the connect with result 0.
  return session != nullptr && session->OnConnect(connectFlags, buffer) == 0 ? 1 : 0;
}

int CTradeHandle::OnServerReply(unsigned int sessionId, const char* data, int length, CString& text) {
  // Shorter than 5 bytes is rejected before any session lookup.
  if (data == nullptr || length < 5) return -2;
  CTLRefPtr<CTradeSessionData> session = FindTradeSession(sessionId);
  return session != nullptr ? session->OnServerReply(data, length, text) : -2;
}

int CTradeHandle::HandleEvent(unsigned int sessionId, unsigned int eventCode, unsigned int parameter,
                              CAddressInfo* address, void* extra) {
  const int result = CQovanHandle::HandleEvent(sessionId, eventCode, parameter, address, extra);
  // The class is the top byte of the event code: 0x01000005 >> 24 = 1 marks a connection, which
  // starts the login.
  if (result < 0 || (eventCode >> 24) != kConnectedClass) return result;
  if (CTLRefPtr<CTradeSessionData> session = FindTradeSession(sessionId)) _SendLoginRequest(sessionId, *session);
  return result;
}

void CTradeHandle::_SendLoginRequest(unsigned int sessionId, CTradeSessionData& session) {
  const std::lock_guard order(m_sendOrder);
  pendrel::CTLSmartBuffer buffer;
  if (session.BuildLoginRequest(buffer) == 0) _SendRequest(sessionId, buffer);
}

int CTradeHandle::HandleReceiveData(unsigned int sessionId, const char* data, int length, int receiveFlags) {
  // Four bytes or fewer are ignored and reported as 0.
  if (data == nullptr || length <= 4) return 0;
  CTLRefPtr<CTradeSessionData> session = FindTradeSession(sessionId);
  if (session == nullptr) return 0;
  CTLRefPtr<CTradeReplyData> reply(new CTradeReplyData);
  const int result = session->HandleReceiveData(data, length, *reply);
  if (const unsigned int link = session->LinkSerial(); link != 0) reply->SetValue("link_serial", static_cast<int>(link));
  if (result < 0) {
    reply->SetValue("errorcode", result);
    // The message is looked up by the decimal text of the code, e.g. "-3".
    const CString message = LoadErrorString(std::to_string(result).c_str());
    if (!message.IsEmpty()) reply->SetValue("errormsg", message.c_str());
  }
  CH_COMM_EVENT event(0, sessionId, reply->GetContextId());
  event.SetSizeWords(length, receiveFlags);
  // The module's response step takes the reply object in place of bytes.
  OnReceiveData(&event, reinterpret_cast<const char*>(static_cast<CTradeReplyData*>(reply)), length);
  // Runs after the module has seen the reply, so the next request leaves only once the current
  // reply is handled.
  SendNextStep(sessionId, *session, result);
  return result;
}

// After a reply: the login step it asks for, else one queued request.
void CTradeHandle::SendNextStep(unsigned int sessionId, CTradeSessionData& session, int result) {
  const std::lock_guard order(m_sendOrder);
  // The step is the low four bits of a positive result: 0x12 asks for step 2, while 0 or a
  // negative result asks for none.
  if (const int step = result > 0 ? result & 0xF : 0; step != 0) {
    pendrel::CTLSmartBuffer buffer;
    if (session.BuildOperatorRequest(step, buffer) == 0) {
      _SendRequest(sessionId, buffer);
      return;
    }
  }
  // Also reached when the asked step builds nothing.
  SendQueuedRequest(sessionId, session);
}

void CTradeHandle::SendQueuedRequest(unsigned int sessionId, CTradeSessionData& session) {
  const std::lock_guard order(m_sendOrder);
  pendrel::CTLSmartBuffer buffer;
  if (session.BuildQueueRequest(buffer) == 0) _SendRequest(sessionId, buffer);
}

int CTradeHandle::SendRequest(CTradeRequestData& packet, CTradeRequestParam& param) {
  CTLRefPtr<CTradeSessionData> session = FindTradeSession(param.m_dwSessionID);
  if (session == nullptr) return -1;
  const std::lock_guard order(m_sendOrder);
  pendrel::CTLSmartBuffer buffer;
  // Returns 0 sent, 1 queued, -2 queue refused, -1 for every other outcome.
  switch (session->PacketRequest(packet, param, buffer)) {
    case 0:
      // _SendRequest counts as sent only at 1 or more.
      if (_SendRequest(session->m_dwSessionID, buffer) >= 1) return 0;
      // Not on the wire: awaiting its reply would hold every later request back.
      session->ForgetUnsentRequest(param);
      return -1;
    case CTradeSessionData::PACKET_QUEUED:
      // Queued behind others while no reply is awaited: the first of them goes now.
      SendQueuedRequest(session->m_dwSessionID, *session);
      return 1;
    case CTradeSessionData::PACKET_QUEUE_REFUSED:
      return -2;
    default:
      return -1;
  }
}

int CTradeHandle::ForgetRequests(unsigned int sessionId, const CTradeContextIds& listed,
                                 std::vector<unsigned int>& unsent) {
  CTLRefPtr<CTradeSessionData> session = FindTradeSession(sessionId);
  if (session == nullptr) return -1;
  CTradeSessionData::Forgotten forgotten = session->ForgetRequests(listed);
  // Ids of forgotten requests that never left are handed back to the caller.
  unsent = std::move(forgotten.unsent);
  // The reply that would have sent the queue on is forgotten with its request.
  if (forgotten.awaited) SendQueuedRequest(sessionId, *session);
  return 0;
}

int CTradeHandle::_SendRequest(unsigned int sessionId, const pendrel::CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  return _SendRequest(sessionId, data, length);
}

int CTradeHandle::_SendRequest(unsigned int sessionId, const char* data, int length) {
  // The buffer is passed on without being modified.
  return OperateSession(sessionId, 1, const_cast<char*>(data), length);
}
