/*
 * Helpers for writing request text and reading reply text. Appending goes straight into a send
 * buffer, optionally after conversion to the session's code page. The key=value form is built from
 * three plain appends. Passwords are hashed to MD5, either as raw bytes or as hex.
 * WholeCharacterLength moves a byte limit back so a multi-byte character of UTF-8 or a double-byte
 * page is never split.
 */
#include "trade_client/TradeTextFunctions.h"

#include <algorithm>
#include <cstring>

#include "trade_client/tlpacketcrypt.h"
#include "util/CTLLangEncode.h"
#include "util/CTLSmartBuffer.h"
#include "util/TLCodePage.h"
#include "util/TLLocalization.h"

namespace {

int TextLength(const char* text, int length) {
  return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes of the double-byte page's character at `at`, left bytes remaining.
int MultiByteWidth(const unsigned char* at, int left) {
  // A lead byte is 0x81-0xFE. When the second byte is an ASCII digit, the character takes four
  // bytes instead of two.
  const bool lead = at[0] >= 0x81 && at[0] != 0xFF;
  if (!lead || left < 2) return 1;
  return at[1] >= '0' && at[1] <= '9' ? 4 : 2;
}

}  // namespace

int AppendString(pendrel::CTLSmartBuffer& buffer, const char* text, int length,
                 pendrel::CTLLangEncode* codePage) {
  // A null text appends nothing. In the pair form, a null value therefore gives "name=\n".
  if (text == nullptr) return 0;
  length = TextLength(text, length);
  if (codePage == nullptr) {
    buffer.AppendData(text, length, 0);
    return 0;
  }
  pendrel::tlstring converted;
  // out may point into converted, which must outlive the AppendData call below.
  const char* out = pendrel::TL_L10N_OutputString(text, length, converted, codePage, 1);
  buffer.AppendData(out, length, 0);
  return 0;
}

int AppendString(pendrel::CTLSmartBuffer& buffer, const char* name, const char* value,
                 pendrel::CTLLangEncode* codePage) {
  AppendString(buffer, name, -1, codePage);
  buffer.AppendData("=", 1, 0);
  AppendString(buffer, value, -1, codePage);
  buffer.AppendData("\n", 1, 0);
  return 0;
}

int MD5_String(unsigned char digest[16], const char* text, int length) {
  if (text == nullptr) return 0;
  return TL_DigestPacket(reinterpret_cast<const unsigned char*>(text),
                         static_cast<unsigned int>(TextLength(text, length)), digest);
}

pendrel::CString GetMD5String(const char* text, int length) {
  pendrel::CString hex;
  unsigned char digest[16];
  // Any result other than 1 from the digest gives an empty string, not a partial one.
  if (text == nullptr || MD5_String(digest, text, length) != 1) return hex;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (unsigned char byte : digest) {
    // The high nibble comes first, so byte 0xA7 gives "A7".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

int WholeCharacterLength(const char* text, int length, int limit, const pendrel::CTLLangEncode& codePage) {
  if (length <= limit) return length;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // A negative limit counts as 0.
  int cut = std::max(limit, 0);
  if (codePage.m_nCodePage == static_cast<int>(pendrel::CPS_UTF8)) {
    while (cut > 0 && IsUtf8Continuation(bytes[cut])) --cut;
    return cut;
  }
  int end = 0;
  while (end < cut) {
    const int width = MultiByteWidth(bytes + end, length - end);
    // For "a" followed by a two-byte GBK character with limit 2, the result is 1: after "a", the
    // next character would end at 3.
    if (end + width > cut) break;
    end += width;
  }
  return end;
}
