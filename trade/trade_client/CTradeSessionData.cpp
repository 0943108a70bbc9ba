/*
 * Keeps the state of one trade link and builds what goes out on it. OnConnect clears the trade
 * context and writes the connect preamble, and OnServerReply parses the server's answer.
 * BuildLoginRequest and BuildOperatorRequest produce the login and its later steps. Environment
 * values come from the session domain ("<module>_<server list name>"), with the module domain as
 * fallback for trade values. m_connectLock keeps connecting apart from connect-head changes.
 * m_contextLock guards the login state, keys, code page, server info and common block. Every
 * request ends with the common block of client and machine lines, which is rebuilt on each
 * connect.
 */
#include "trade_client/CTradeSessionData.h"

#include <openssl/crypto.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "clientinterface/CClientEnvConfig.h"
#include "clientinterface/CClientSession.h"
#include "thread/CSingleLock.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequestData.h"
#include "trade_client/CTradeRequestParam.h"
#include "trade_client/TradeRequestTransforms.h"
#include "trade_client/TradePacketLayout.h"
#include "trade_client/TradeTextFunctions.h"
#include "util/TLLocalLCE.h"
#include "util/TLLocalization.h"
#include "util/TLNetInfo.h"

using pendrel::CSingleLock;
using pendrel::CString;
using pendrel::CTLSmartBuffer;

namespace {

using namespace tradepacket;

// This connect flag bit marks a test connection, which sends no account and a fixed parameter text
// and takes no new link serial.
constexpr unsigned int kTestConnection = 0x1;
constexpr char kUpdateBlock[8] = {0x08, 0x10, '5', '0', '0', '1', '0', '1'};
constexpr char kTestParameters[] = "LinkMode=1&";
constexpr std::uint32_t kLoginFlags = 0x80704001;
constexpr std::uint32_t kDynamicPasswordFlag = 0x1000;
constexpr int kFlagByteDynOps = 280;
constexpr int kFlagByteLimit = 281;
constexpr char kMd5DynMarker[12] = "$md5dynpwd$";
constexpr unsigned int kMacListOptions = 0xF7;
// On success the two texts start at byte 4. Each record is a 2-byte little-endian length, which
// counts its 3-byte head, then a kind byte, then its data.
constexpr int kReplyRecordsOffset = 4;
constexpr int kRecordHead = 3;
constexpr unsigned char kRecordReturnText = 7;
constexpr unsigned char kRecordCodePage = 16;

// "#@language=<local descriptor>&", formatted once per process.
const std::string& LanguageEntry() {
  // Built once as a function-local static, so later changes of the local descriptor do not reach
  // it.
  static const std::string entry = std::string(pendrel::LCE_KEY) + "=" + pendrel::TL_GetLocalLCEString() + "&";
  return entry;
}

void AppendLength(CTLSmartBuffer& buffer, std::size_t length) {
  // Low byte first, so 300 gives 0x2C, 0x01. Lengths over 0xFFFF would lose their high bits, which
  // is why callers bound texts with LengthBounded first.
  const unsigned char bytes[2] = {static_cast<unsigned char>(length & 0xFF), static_cast<unsigned char>(length >> 8)};
  buffer.AppendData(reinterpret_cast<const char*>(bytes), 2, 0);
}

// Environment texts are already in the local code page; a length field holds at most 0xFFFF.
std::string LengthBounded(const CString& text, std::size_t room = 0xFFFF) {
  const auto length = static_cast<std::size_t>(text.GetLength());
  // A 70000-byte text is cut to 65535 bytes; a smaller room shrinks the bound when other bytes
  // share the same length field.
  return std::string(text.c_str(), length < room ? length : room);
}

// The zero-terminated text at pos, bounded by the reply; pos moves past its terminator.
std::string TextAt(const char* reply, int length, int& pos) {
  if (pos >= length) return std::string();
  // strnlen stops at the reply's end, so an unterminated text ends there and pos moves to length +
  // 1, which stops all later reads.
  const std::size_t size = strnlen(reply + pos, static_cast<std::size_t>(length - pos));
  std::string text(reply + pos, size);
  pos += static_cast<int>(size) + 1;
  return text;
}

int RecordLength(const char* at) {
  // The length is read as signed, so one with its top bit set comes out negative and ends the
  // record loop.
  return static_cast<std::int16_t>(static_cast<unsigned char>(at[0]) | static_cast<unsigned char>(at[1]) << 8);
}

unsigned char* HeadBytes(CTradeRequestData& request) { return reinterpret_cast<unsigned char*>(&request.GetHead()); }

CString HardwareCode(const CString& bios, const CString& disk, const CString& mac) {
  // The BIOS and disk serials go in as MD5 texts, and the MAC address goes in as it is.
  CString code;
  code.Format("BIOS:%s,HDD:%s,MAC:%s", GetMD5String(bios.c_str()).c_str(), GetMD5String(disk.c_str()).c_str(),
              mac.c_str());
  return code;
}

}  // namespace

CTradeSessionData::CTradeSessionData() {
  // This is the session's code page until a kind 16 record of the server's reply replaces it
  // through SetSessionLangEncode.
  m_langEncode.m_nLanguage = 936;
  m_langEncode.m_nCodePage = 936;
}

int CTradeSessionData::InitTradeSessionData(const char* moduleDomain) {
  m_strModuleDomain = moduleDomain != nullptr ? moduleDomain : "";
  // Module domain "trade" with list name "main" gives "trade_main"; with no server list the name
  // is empty and the domain is "trade_".
  m_strSessionDomain.Format("%s_%s", m_strModuleDomain.c_str(), GetServerTypeName().c_str());
  m_dwOptions = 0;
  // Only type bits 0x2 and 0x4 of the server list carry over into the options; without a list none
  // do.
  const unsigned int typeFlags = m_pServerList != nullptr ? m_pServerList->m_nTypeId : 0;
  if ((typeFlags & 0x2) != 0) m_dwOptions |= OPTION_TYPE_FLAG_2;
  if ((typeFlags & 0x4) != 0) m_dwOptions |= OPTION_TYPE_FLAG_4;
  return 0;
}

CString CTradeSessionData::GetServerTypeName() const {
  return m_pServerList != nullptr ? m_pServerList->m_strListName : CString();
}

CString CTradeSessionData::GetSessionEnvVariable(const char* name) const {
  return GetClientEnvVariable(m_strSessionDomain.c_str(), name, "");
}

CString CTradeSessionData::GetModuleEnvVariable(const char* name) const {
  return GetClientEnvVariable(m_strModuleDomain.c_str(), name, "");
}

CString CTradeSessionData::GetTradeEnvVariable(const char* name) const {
  // An empty value counts as unset, so an empty session value also falls back to the module
  // domain.
  const CString value = GetSessionEnvVariable(name);
  return value.IsEmpty() ? GetModuleEnvVariable(name) : value;
}

unsigned int CTradeSessionData::GetLoginState() const {
  CSingleLock lock(&m_contextLock, 1);
  return m_dwFlags & STATE_MASK;
}

void CTradeSessionData::SetLoginState(unsigned int state) {
  CSingleLock lock(&m_contextLock, 1);
  // Only the STATE_MASK bits change; the other flags in m_dwFlags stay.
  m_dwFlags = (m_dwFlags & ~STATE_MASK) | (state & STATE_MASK);
}

void CTradeSessionData::SetConnectHead(const unsigned char head[CONNECT_HEAD_SIZE]) {
  CSingleLock lock(&m_connectLock, 1);
  std::memcpy(m_connectHead, head, sizeof m_connectHead);
}

int CTradeSessionData::_trans_string(const char* text, int length, pendrel::tlstring& out,
                                     pendrel::CTLLangEncode& codePage) {
  if (text == nullptr) {
    out.clear();
    return 0;
  }
  const char* converted = pendrel::TL_L10N_InputString(text, length, out, codePage, 1);
  // When conversion returned a buffer other than out, its first length bytes are copied into out;
  // the input length is returned either way.
  if (converted != out.c_str()) out.assign(converted, static_cast<std::size_t>(length));
  return length;
}

int CTradeSessionData::TransInputString(const char* text, int length, pendrel::tlstring& out) {
  pendrel::CTLLangEncode codePage = GetSessionLangEncode();
  return _trans_string(text, length, out, codePage);
}

int CTradeSessionData::SetSessionLangEncode(const char* keyText, int length) {
  pendrel::CTLLangEncode parsed;
  // A failed parse leaves the current code page unchanged and returns -1.
  if (keyText == nullptr || length <= 0 || parsed.BuildFromKeyString(keyText, length) < 0) return -1;
  CSingleLock lock(&m_contextLock, 1);
  m_langEncode = parsed;
  return 0;
}

pendrel::CTLLangEncode CTradeSessionData::GetSessionLangEncode() {
  CSingleLock lock(&m_contextLock, 1);
  return m_langEncode;
}

void CTradeSessionData::SetServerInfoText(const char* key, const char* value) {
  CSingleLock lock(&m_contextLock, 1);
  m_serverInfo.SetValue(key, value);
}

CString CTradeSessionData::GetServerInfoText(const char* key) {
  CSingleLock lock(&m_contextLock, 1);
  return m_serverInfo.GetValue(key);
}

// Connect preamble: head, account, update block, parameters.
int CTradeSessionData::OnConnect(unsigned int connectFlags, CTLSmartBuffer& buffer) {
  // m_connectLock is held for the whole preamble, so SetConnectHead cannot change the head between
  // clearing the context and writing the head.
  CSingleLock lock(&m_connectLock, 1);
  {
    CSingleLock contexts(&m_contextLock, 1);
    _clear_trade_context();
    // Only a real connection takes a new link serial; a test connection keeps the previous one.
    if ((connectFlags & kTestConnection) == 0) m_linkSerial = CClientSession::ToldLinkSerial();
  }
  buffer.AppendData(reinterpret_cast<const char*>(m_connectHead), CONNECT_HEAD_SIZE, 0);
  // A test connection sends "##" as the account and a fixed parameter text in place of the
  // language entry and LoginFirst.
  if ((connectFlags & kTestConnection) != 0) {
    AppendLength(buffer, 2);
    buffer.AppendData("##", 2, 0);
    buffer.AppendData(kUpdateBlock, sizeof kUpdateBlock, 0);
    AppendLength(buffer, sizeof kTestParameters - 1);
    buffer.AppendData(kTestParameters, sizeof kTestParameters - 1, 0);
    return 0;
  }
  const std::string account = LengthBounded(GetSessionEnvVariable("Account"));
  AppendLength(buffer, account.size());
  buffer.AppendData(account.data(), static_cast<int>(account.size()), 0);
  buffer.AppendData(kUpdateBlock, sizeof kUpdateBlock, 0);
  const std::string& language = LanguageEntry();
  // LoginFirst gets only the room the language entry leaves, so both fit in one length field.
  const std::string first = LengthBounded(GetSessionEnvVariable("LoginFirst"), 0xFFFF - language.size());
  AppendLength(buffer, language.size() + first.size());
  buffer.AppendData(language.data(), static_cast<int>(language.size()), 0);
  buffer.AppendData(first.data(), static_cast<int>(first.size()), 0);
  return 0;
}

// Result code, message (refusal only), two texts, 4 bytes, then records of kinds 7 and 16.
int CTradeSessionData::OnServerReply(const char* reply, int length, CString& text) {
  // A reply of under 5 bytes cannot hold the result byte and the fixed fields.
  if (reply == nullptr || length < 5) return -2;
  // The result byte is signed. 0 means accepted, and any other value is a refusal whose message
  // starts at byte 1.
  const int result = static_cast<signed char>(reply[0]);
  int pos = kReplyRecordsOffset;
  std::string message;
  if (result != 0) {
    pos = 1;
    message = TextAt(reply, length, pos);
  }
  // The two texts are read only to move past them.
  TextAt(reply, length, pos);
  TextAt(reply, length, pos);
  pos += 4;
  std::string returnText;
  // The loop needs at least 4 bytes left and stops at a zero or negative record length, so pos
  // only moves forward.
  while (pos >= 0 && length - pos >= 4) {
    const int recordLength = RecordLength(reply + pos);
    if (recordLength <= 0) break;
    // A record must end before the reply's last byte; one that does not is skipped.
    if (recordLength >= kRecordHead && recordLength < length - pos) {
      const char* data = reply + pos + kRecordHead;
      const int dataLength = recordLength - kRecordHead;
      const auto kind = static_cast<unsigned char>(reply[pos + 2]);
      if (kind == kRecordReturnText)
        returnText = "\x07" + std::string(data, strnlen(data, static_cast<std::size_t>(dataLength)));
      else if (kind == kRecordCodePage && dataLength > 1)
        SetSessionLangEncode(data, dataLength - 1);
    }
    pos += recordLength;
  }
  // A refusal reports its message instead of any return-text record. The message is converted with
  // the session code page, which a kind 16 record of this same reply may have just set.
  if (result != 0) {
    pendrel::tlstring local;
    TransInputString(message.data(), static_cast<int>(message.size()), local);
    returnText.assign(local.data(), local.size());
  }
  text = returnText.c_str();
  return result;
}

void CTradeSessionData::_set_account(const char* account) {
  CSingleLock lock(&m_contextLock, 1);
  std::memset(m_keys.account, 0, sizeof m_keys.account);
  // The field is zero-padded and holds at most its size of account bytes.
  if (account != nullptr) std::memcpy(m_keys.account, account, strnlen(account, sizeof m_keys.account));
}

void CTradeSessionData::_set_tradepwd(const char* password) {
  CSingleLock lock(&m_contextLock, 1);
  // OPENSSL_cleanse wipes the old password in a way the compiler cannot optimise away, before the
  // new one is copied in.
  OPENSSL_cleanse(m_keys.tradePassword, sizeof m_keys.tradePassword);
  if (password != nullptr) std::memcpy(m_keys.tradePassword, password, strnlen(password, sizeof m_keys.tradePassword));
}

unsigned int CTradeSessionData::LinkSerial() {
  CSingleLock lock(&m_contextLock, 1);
  return m_linkSerial;
}

void CTradeSessionData::_clear_trade_context() {
  CSingleLock lock(&m_contextLock, 1);
  // This runs on every connect, so a new link starts with no keys, sequence numbers, privileges,
  // queued or awaited requests left from the last one.
  m_sequence = 0;
  m_keys.Wipe();
  SetLoginState(STATE_CONNECTED);
  std::memset(m_privilegeTypes, 0, sizeof m_privilegeTypes);
  RebuildCommonBlock();
  _clear_request_queue();
  _clear_request_context();
}

// The lines every request ends with: client, version and the machine's identifiers.
void CTradeSessionData::RebuildCommonBlock() {
  CSingleLock lock(&m_contextLock, 1);
  m_commonBlock.SetDataLength(0);
  // The block begins with a newline, which ends the request's last field line before its own
  // lines.
  m_commonBlock.AppendData("\nclient=exe\n", 12, 0);
  pendrel::CTLLangEncode codePage = m_langEncode;
  AppendString(m_commonBlock, "clientver", GetTradeEnvVariable("Version").c_str(), &codePage);
  CString bios, disk, mac, macList;
  pendrel::TL_GetBIOSSerialNumber(bios);
  pendrel::TL_GetHardDiskSerial(disk);
  pendrel::TL_GetMACAddressNetBios(mac);
  AppendString(m_commonBlock, "hardwarecode", HardwareCode(bios, disk, mac).c_str(), &codePage);
  if (!disk.IsEmpty()) AppendString(m_commonBlock, "hddinfo", disk.c_str(), &codePage);
  pendrel::TL_GetMacAddrString(macList, kMacListOptions);
  if (!macList.IsEmpty()) {
    // The MAC list always ends with ';', so "a;b" becomes "a;b;".
    if (macList[macList.GetLength() - 1] != ';') macList += ';';
    AppendString(m_commonBlock, "macinfo", macList.c_str(), &codePage);
  }
  const CString added = GetTradeEnvVariable("AddParams");
  // AddParams goes in as one text after the machine lines.
  if (!added.IsEmpty()) AppendString(m_commonBlock, added.c_str(), -1, &codePage);
}

void CTradeSessionData::AppendCommonBlock(CTLSmartBuffer& buffer) {
  CSingleLock lock(&m_contextLock, 1);
  int length = 0;
  const char* block = m_commonBlock.GetDataBuffer(length);
  // An empty block adds nothing.
  if (length > 0) buffer.AppendData(block, length, 0);
}

void CTradeSessionData::AppendLoginSecond(CTLSmartBuffer& buffer) {
  const CString second = GetSessionEnvVariable("LoginSecond");
  // Without LoginSecond nothing is added, not even the newline.
  if (second.IsEmpty()) return;
  pendrel::CTLLangEncode codePage = GetSessionLangEncode();
  buffer.AppendData("\n", 1, 0);
  AppendString(buffer, second.c_str(), -1, &codePage);
}

void CTradeSessionData::_request_to_buffer(const CTradeRequestData& packet, CTLSmartBuffer& buffer) {
  pendrel::CTLLangEncode codePage = GetSessionLangEncode();
  // The head and fields come first, then the common block, all in the session code page.
  packet.GetAskString(buffer, &codePage);
  AppendCommonBlock(buffer);
}

// "key=value" lines; a piece without a key or a value before and after its first "=" is left out.
void CTradeSessionData::SetOtherParams(CTradeRequestData& request) {
  const CString other = GetTradeEnvVariable("OtherParams");
  const std::string text(other.c_str(), other.GetLength());
  std::size_t start = 0;
  // The loop uses <= so that a text ending in '\n' still gets a last, empty piece, and an empty
  // text gets one empty piece; empty pieces set nothing.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(start, end - start);
    const std::size_t equals = piece.find('=');
    // "a=b=c" sets a to "b=c", while "=x", "a=" and "a" are skipped.
    if (equals != std::string::npos && equals > 0 && equals + 1 < piece.size())
      request.SetValue(piece.substr(0, equals).c_str(), piece.substr(equals + 1).c_str());
    start = end + 1;
  }
}

void CTradeSessionData::SetDynamicPassword(CTradeRequestData& request) {
  const CString dynamic = GetSessionEnvVariable("LoginDynPwd");
  // Without LoginDynPwd, the head and fields stay as they are.
  if (dynamic.IsEmpty()) return;
  UltiTradeRequest& head = request.GetHead();
  // The flag is ORed into amount and keeps its other bits, such as the login flags
  // BuildLoginRequest set just before.
  head.amount = static_cast<std::int32_t>(static_cast<std::uint32_t>(head.amount) | kDynamicPasswordFlag);
  const long options = std::strtol(GetSessionEnvVariable("LoginDynOps").c_str(), nullptr, 10);
  // LoginDynOps bit 0x1 sets the top bit of one head flag byte, and bit 0x2 chooses the MD5 form
  // below.
  if ((options & 0x1) != 0) HeadBytes(request)[kFlagByteDynOps] |= 0x80;
  request.SetValue(TRT_KEY_DYNTOKEN, GetSessionEnvVariable("LoginDynToken").c_str());
  if ((options & 0x2) != 0) {
    // The MD5 form writes the marker, including its NUL, over the head's start date field and
    // sends only the hash. Otherwise the password goes into both dynamic password keys.
    std::memcpy(HeadBytes(request) + kUltiStartDateOffset, kMd5DynMarker, sizeof kMd5DynMarker);
    request.SetValue(TRT_KEY_MD5DYNPWD, GetMD5String(dynamic.c_str()).c_str());
  } else {
    request.SetValue(TRT_KEY_DYNPWD, dynamic.c_str());
    request.SetValue(TRT_KEY_EX_DYNPWD, dynamic.c_str());
  }
}

// Sent in clear: the server has no key for this session yet.
int CTradeSessionData::BuildLoginRequest(CTLSmartBuffer& buffer) {
  // The state moves to STATE_LOGIN_SENT before anything is built.
  SetLoginState(STATE_LOGIN_SENT);
  CTradeRequestData request;
  request.SetValue(TRT_KEY_TYPE, kLoginType);
  // The account is also stored in the session keys, which the context filling below reads.
  _set_account(GetSessionEnvVariable("Account").c_str());
  request.SetValue(TRT_KEY_LOGIN_ACCOUNT_TYPE, GetSessionEnvVariable("AccountType").c_str());
  const CString extend = GetSessionEnvVariable("LoginExtend");
  if (!extend.IsEmpty()) request.SetValue(TRT_KEY_EXTEND_FLAG, extend.c_str());
  request.SetValue(TRT_KEY_DEPTID, GetSessionEnvVariable("DeptId").c_str());
  SetOtherParams(request);
  // amount is set before SetDynamicPassword, which adds its flag to these bits.
  request.GetHead().amount = static_cast<std::int32_t>(kLoginFlags);
  if (!GetSessionEnvVariable("LoginLimit").IsEmpty()) HeadBytes(request)[kFlagByteLimit] |= 0x80;
  SetDynamicPassword(request);
  request.SetValue(TRT_KEY_VERSION, GetTradeEnvVariable("Version").c_str());
  {
    CSingleLock lock(&m_contextLock, 1);
    // The keys are copied under the lock and used to fill the head's context bytes before the
    // request is packed.
    const SessionKeys keys = CopySessionKeys();
    _fill_request_context(HeadBytes(request), sizeof(UltiTradeRequest), keys);
  }
  // Unlike BuildOperatorRequest, the login does not go through _packet_request.
  _request_to_buffer(request, buffer);
  AppendLoginSecond(buffer);
  return 0;
}

int CTradeSessionData::BuildOperatorRequest(int step, CTLSmartBuffer& buffer) {
  CTradeRequestData request;
  // Step 1 sends the trade password, which is also stored in the session keys. Step 2 sends the
  // login completion with no fields. Any other step returns -1 and leaves the buffer untouched.
  if (step == 1) {
    request.SetValue(TRT_KEY_TYPE, kTradePasswordType);
    const CString password = GetSessionEnvVariable("LoginTradePwd");
    _set_tradepwd(password.c_str());
    request.SetValue(TRT_KEY_PASSWORD, password.c_str());
    request.SetValue(TRT_KEY_DEPTID, GetSessionEnvVariable("DeptId").c_str());
    request.SetValue(TRT_KEY_VERSION, GetTradeEnvVariable("Version").c_str());
    request.SetValue(TRT_KEY_LOGIN_ACCOUNT_TYPE, GetSessionEnvVariable("AccountType").c_str());
    SetDynamicPassword(request);
    _request_to_buffer(request, buffer);
    AppendLoginSecond(buffer);
  } else if (step == 2) {
    request.SetValue(TRT_KEY_TYPE, kLoginCompletionType);
    _request_to_buffer(request, buffer);
  } else {
    return -1;
  }
  CTradeRequestParam param;
  // Later steps go through _packet_request with an empty param, so they carry no context id or
  // options.
  return _packet_request(param, buffer);
}
