#pragma once
// The text helpers of trade requests and replies: appending text to a send buffer in the
// session's code page, key=value lines, the MD5 forms of passwords, and cutting a server's text
// without splitting a character.

#include "util/mfcport/CString.h"

namespace pendrel {
class CTLLangEncode;
class CTLSmartBuffer;
}  // namespace pendrel

// Appends text (a negative length: up to its NUL), converted to codePage when one is given,
// else as it is. Returns 0.
int AppendString(pendrel::CTLSmartBuffer& buffer, const char* text, int length,
                 pendrel::CTLLangEncode* codePage);
// Appends the line name=value and a line feed, both texts through the form above.
int AppendString(pendrel::CTLSmartBuffer& buffer, const char* name, const char* value,
                 pendrel::CTLLangEncode* codePage);

// The 16-byte MD5 digest of text (a negative length: up to its NUL); 1 on success.
int MD5_String(unsigned char digest[16], const char* text, int length);
// The digest as 32 upper-case hexadecimal digits; "" for a null text.
pendrel::CString GetMD5String(const char* text, int length = -1);

// The length of text (length bytes) cut to at most limit bytes on a character boundary of
// codePage: UTF-8, or any other as the double-byte pages (GBK and Big5 pairs, GB18030's
// four-byte forms). A text within the limit keeps its length.
int WholeCharacterLength(const char* text, int length, int limit, const pendrel::CTLLangEncode& codePage);
