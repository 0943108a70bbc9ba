/*
 * Writes request keys into the fixed UltiTradeRequest head. Each table row links a
 * case-insensitive key to up to three writers (one for text, integer or double values) and gives
 * the offset and width of the field. Rows with offset 0 write to places they reach through head
 * directly. A writer returns 1 when its key should also be sent as a key=value line, and 0 when
 * the head alone carries it.
 */
#include "trade_client/TradeRequestTransforms.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

#include "trade_client/TradeTextFunctions.h"
#include "trade_client/UltiTradeRequest.h"
#include "util/strutil/TLCharNeutral.h"

namespace {

// Offsets count from the first byte of the packed head, so 144 is the start of account.
unsigned char* At(UltiTradeRequest& head, int offset) {
  return reinterpret_cast<unsigned char*>(&head) + offset;
}

template <class T>
void Store(unsigned char* field, T value) {
  // memcpy is used because fields in the packed head can sit at any address, so a typed store
  // might not be aligned.
  std::memcpy(field, &value, sizeof value);
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// At most width bytes of text, the rest of the field zero; no terminator when the text fills it.
void _copy_str_char(unsigned char* field, const char* text, int width) {
  // strnlen stops at width, so a text with no NUL within the field is still read safely.
  const std::size_t length = strnlen(OrEmpty(text), static_cast<std::size_t>(width));
  std::memset(field, 0, static_cast<std::size_t>(width));
  std::memcpy(field, OrEmpty(text), length);
}

// Characters [from, from + count) of text, as far as it reaches.
void CopyPart(unsigned char* field, const char* text, std::size_t length, std::size_t from,
              std::size_t count) {
  // Nothing here clears the target, so bytes past the end of the text keep whatever the head held.
  if (from >= length) return;
  std::memcpy(field, text + from, length - from < count ? length - from : count);
}

int _trans_null(UltiTradeRequest&, int, unsigned char*, int) { return 0; }
int _trans_null(UltiTradeRequest&, double, unsigned char*, int) { return 0; }

int _trans_str_int32(UltiTradeRequest&, const char* text, unsigned char* field, int) {
  Store(field, static_cast<std::int32_t>(pendrel::__atol(OrEmpty(text), -1)));
  return 0;
}

int _trans_str_uint16(UltiTradeRequest&, const char* text, unsigned char* field, int) {
  Store(field, static_cast<std::uint16_t>(pendrel::__atol(OrEmpty(text), -1)));
  return 0;
}

int _trans_str_float(UltiTradeRequest&, const char* text, unsigned char* field, int) {
  Store(field, static_cast<float>(pendrel::__atof(OrEmpty(text), -1)));
  return 0;
}

int _trans_str_double(UltiTradeRequest&, const char* text, unsigned char* field, int) {
  Store(field, pendrel::__atof(OrEmpty(text), -1));
  return 0;
}

int _trans_str_char(UltiTradeRequest&, const char* text, unsigned char* field, int width) {
  _copy_str_char(field, text, width);
  return 0;
}

int _trans_int32_int32(UltiTradeRequest&, int value, unsigned char* field, int) {
  Store(field, static_cast<std::int32_t>(value));
  return 0;
}

int _trans_int32_uint16(UltiTradeRequest&, int value, unsigned char* field, int) {
  Store(field, static_cast<std::uint16_t>(value));
  return 0;
}

int _trans_int32_byte(UltiTradeRequest&, int value, unsigned char* field, int) {
  *field = static_cast<unsigned char>(value);
  return 0;
}

int _trans_double_double(UltiTradeRequest&, double value, unsigned char* field, int) {
  Store(field, value);
  return 0;
}

int _trans_str_accounttype(UltiTradeRequest& head, const char* text, unsigned char*, int) {
  // An empty or null text stores 0. The same byte also goes to accountTypeCopy at offset 254.
  head.market = static_cast<unsigned char>(OrEmpty(text)[0]);
  head.accountTypeCopy = head.market;
  return 0;
}

int _trans_str_deptid(UltiTradeRequest& head, const char* text, unsigned char*, int) {
  const char* dept = OrEmpty(text);
  const std::size_t length = std::strlen(dept);
  // For a department id such as "12345", this writes "DP" at 219, "123" at 221 and "45" at 235.
  std::memcpy(At(head, kUltiDeptMarkerOffset), "DP", 2);
  CopyPart(At(head, kUltiDeptHeadOffset), dept, length, 0, 3);
  CopyPart(At(head, kUltiDeptTailOffset), dept, length, 3, 4);
  return 0;
}

// Up to 14 characters fit the field; a longer account is marked "YZ" and spills characters
// 14-22 and 23-31 into the overflow places.
int _trans_str_account(UltiTradeRequest& head, const char* text, unsigned char* field, int width) {
  const char* account = OrEmpty(text);
  const std::size_t length = std::strlen(account);
  if (length <= 14) {
    _copy_str_char(field, account, width);
    return 0;
  }
  // All 16 bytes of the field are cleared, even if the row's width is different.
  std::memset(field, 0, sizeof head.account);
  std::memcpy(field, "YZ", 2);
  std::memcpy(field + 2, account, 13);
  std::memset(At(head, kUltiAccountOverflowOffset), 0, 16);
  // For a 25-character account, the field holds "YZ" followed by characters 0-12. Characters 13-21
  // go to 208, and characters 22-24 go to 224. The places 219-223 and 235-238 are shared with the
  // department id, so whichever key is written later wins there.
  CopyPart(At(head, kUltiAccountOverflowOffset), account, length, 13, 9);
  if (length >= 23) {
    std::memset(At(head, kUltiAccountOverflow2Offset), 0, 16);
    CopyPart(At(head, kUltiAccountOverflow2Offset), account, length, 22, 9);
  }
  return 0;
}

int _trans_int32_reqflag(UltiTradeRequest& head, int value, unsigned char*, int) {
  // The value is ORed in rather than stored, so repeated req_flag keys add up. This is the same
  // four bytes that the amount key overwrites.
  head.amount |= value;
  return 0;
}

int _trans_str_reqflag(UltiTradeRequest& head, const char* text, unsigned char* field, int width) {
  return _trans_int32_reqflag(head, static_cast<int>(pendrel::__atol(OrEmpty(text), -1)), field, width);
}

int _trans_page_loc(UltiTradeRequest& head, const char* text, unsigned char*, int) {
  const char* location = OrEmpty(text);
  _copy_str_char(head.pageLocation, location, sizeof head.pageLocation);
  // For a 12-character location, the first 8 characters fill pageLocation with no terminator, and
  // the last 4 go into version.
  if (std::strlen(location) > sizeof head.pageLocation)
    _copy_str_char(head.version, location + sizeof head.pageLocation, sizeof head.version);
  return 1;
}

int _trans_str_qsrq(UltiTradeRequest& head, const char* text, unsigned char*, int) {
  // The start date lies inside the second password's bytes (176-179), and the end date follows at
  // 180.
  Store(At(head, kUltiStartDateOffset), static_cast<std::int32_t>(pendrel::__atol(OrEmpty(text), -1)));
  return 1;
}

int _trans_str_jzrq(UltiTradeRequest& head, const char* text, unsigned char*, int) {
  Store(At(head, kUltiEndDateOffset), static_cast<std::int32_t>(pendrel::__atol(OrEmpty(text), -1)));
  return 1;
}

int _trans_str_pwd_md5(UltiTradeRequest&, const char* text, unsigned char* field, int) {
  // The field receives the 16-byte digest, never the password text itself.
  MD5_String(field, OrEmpty(text), -1);
  return 0;
}

}  // namespace

// Some keys share a place, such as dyn_password and new_password at 176, or gdzh and htbh at 283.
// The yhzzje double spans both price and amount. Type and amount keys also accept plain integers.
const TRequestTransform g_table[kTradeTransformCount] = {
    {TRT_KEY_TYPE, _trans_str_uint16, _trans_int32_uint16, _trans_null, 6, 0},
    {TRT_KEY_LOGIN_ACCOUNT, _trans_str_account, _trans_null, _trans_null, 144, 16},
    {TRT_KEY_VERSION, _trans_str_char, _trans_null, _trans_null, 256, 11},
    {TRT_KEY_DYNPWD, _trans_str_char, _trans_null, _trans_null, 176, 16},
    {TRT_KEY_NEWPWD, _trans_str_char, _trans_null, _trans_null, 176, 16},
    {TRT_KEY_OLDPWD, _trans_str_char, _trans_null, _trans_null, 160, 16},
    {TRT_KEY_PASSWORD, _trans_str_char, _trans_null, _trans_null, 160, 16},
    {TRT_KEY_STOCKCODE, _trans_str_char, _trans_null, _trans_null, 268, 7},
    {TRT_KEY_MKCODE, _trans_str_accounttype, _trans_null, _trans_null, 267, 1},
    {TRT_KEY_PRICE, _trans_str_float, _trans_null, _trans_null, 275, 4},
    {TRT_KEY_AMOUNT, _trans_str_int32, _trans_int32_int32, _trans_null, 279, 4},
    {TRT_KEY_GDZH, _trans_str_char, _trans_null, _trans_null, 283, 16},
    {TRT_KEY_HTBH, _trans_str_char, _trans_null, _trans_null, 283, 16},
    {TRT_KEY_YHZZMM, _trans_str_char, _trans_null, _trans_null, 256, 11},
    {TRT_KEY_YHZZJE, _trans_str_double, _trans_null, _trans_double_double, 275, 8},
    {TRT_KEY_NEWPWDMD5, _trans_str_pwd_md5, _trans_null, _trans_null, 176, 16},
    {TRT_KEY_OLDPWDMD5, _trans_str_pwd_md5, _trans_null, _trans_null, 160, 16},
    {TRT_KEY_EXTEND_FLAG, _trans_str_char, _trans_int32_byte, _trans_null, 248, 1},
    {TRT_KEY_LOGIN_ACCOUNT_TYPE, _trans_str_accounttype, _trans_null, _trans_null, 0, 0},
    {TRT_KEY_REQ_FLAG_ADD, _trans_str_reqflag, _trans_int32_reqflag, _trans_null, 0, 0},
    {TRT_KEY_DEPTID, _trans_str_deptid, _trans_null, _trans_null, 0, 0},
    {TRT_KEY_PAGE_LOC, _trans_page_loc, _trans_null, _trans_null, 0, 0},
    {TRT_KEY_QSRQ, _trans_str_qsrq, _trans_null, _trans_null, 0, 0},
    {TRT_KEY_JZRQ, _trans_str_jzrq, _trans_null, _trans_null, 0, 0},
};

const TRequestTransform* FindRequestTransform(const char* key) {
  if (key == nullptr) return nullptr;
  // The scan returns the first match; a key that appears twice is found by its first row.
  for (const TRequestTransform& row : g_table)
    if (strcasecmp(row.key, key) == 0) return &row;
  return nullptr;
}
