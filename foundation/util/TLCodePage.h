#pragma once
// Code pages by Windows number and by converter name, conversions between them through iconv,
// GB <-> Big5 re-encoding and a UTF-8 check. 16-bit text is UTF-16 in little-endian order.
// Conversions never report errors: bad input is skipped, characters the target lacks are
// transliterated or dropped, and an unknown converter name gives an empty result. The output
// string's earlier content is always replaced. The functions are re-entrant.

#include "util/mfcport/TLBasicString.h"

namespace pendrel {

inline constexpr unsigned int CPS_ACP = 0;
inline constexpr unsigned int CPS_GBK = 936;
inline constexpr unsigned int CPS_BIG5 = 950;
inline constexpr unsigned int CPS_GB2312 = 52936;
inline constexpr unsigned int CPS_GB18030 = 54936;
inline constexpr unsigned int CPS_UTF7 = 65000;
inline constexpr unsigned int CPS_UTF8 = 65001;
inline constexpr unsigned int CPS_UTF16 = 1200;

inline constexpr const char* CPS_UNICODE_TYPE = "utf-16le";
extern const char* const CPS_UNICODE_TYPES[2];
inline constexpr const char* ICONV_TARGET_APPEND = "//TRANSLIT//IGNORE";

// The converter name of a code page; every number outside the table gives "gbk".
const char* CPCodeToCPStr(unsigned int codePage);
// The number of an exact lower-case converter name; 0 for anything else.
unsigned int CPStrToCPCode(const char* name);

// Lengths count input units; a negative length runs to the terminating 0.
tlstring& TL_MultiStringToMultiString(const char* text, int len, tlstring& out, const char* from,
                                      const char* to);
tlstring& TL_MultiStringToMultiString(const char* text, int len, tlstring& out, unsigned int from,
                                      unsigned int to);
tlstring TL_MultiStringToMultiString(const char* text, int len, const char* from, const char* to);
tlstring TL_MultiStringToMultiString(const char* text, int len, unsigned int from,
                                     unsigned int to);

tlstring& TL_MultiStringToUTF8(const char* text, int len, tlstring& out, const char* from);
tlstring& TL_MultiStringToUTF8(const char* text, int len, tlstring& out, unsigned int from);
tlstring TL_MultiStringToUTF8(const char* text, int len, const char* from);
tlstring TL_MultiStringToUTF8(const char* text, int len, unsigned int from);

tlwstring& TL_MultiStringToWideString(const char* text, int len, tlwstring& out,
                                      const char* from);
tlwstring& TL_MultiStringToWideString(const char* text, int len, tlwstring& out,
                                      unsigned int from);
tlwstring TL_MultiStringToWideString(const char* text, int len, const char* from);
tlwstring TL_MultiStringToWideString(const char* text, int len, unsigned int from);

tlstring& TL_WideStringToMultiString(const unsigned short* text, int len, tlstring& out,
                                     const char* to);
tlstring& TL_WideStringToMultiString(const unsigned short* text, int len, tlstring& out,
                                     unsigned int to);
tlstring TL_WideStringToMultiString(const unsigned short* text, int len, const char* to);
tlstring TL_WideStringToMultiString(const unsigned short* text, int len, unsigned int to);

// Re-encode the characters both sets hold; no simplified/traditional mapping.
tlstring& TL_GbToBig5(const char* text, int len, tlstring& out);
tlstring TL_GbToBig5(const char* text, int len);
tlstring& TL_Big5ToGb(const char* text, int len, tlstring& out);
tlwstring& TL_GbToBig5(const unsigned short* text, int len, tlwstring& out);
tlwstring TL_GbToBig5(const unsigned short* text, int len);
tlwstring& TL_Big5ToGb(const unsigned short* text, int len, tlwstring& out);

// True for well-formed UTF-8 holding at least one byte of 0x80 or above; a length of -1 runs to
// the NUL.
bool TL_IsUTF8Str(const char* text, unsigned long len);

}  // namespace pendrel
