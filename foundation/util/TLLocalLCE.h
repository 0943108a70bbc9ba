#pragma once
// The process's language descriptor, read once from LANG when the library loads. The code-page
// part of LANG is not used: the language's own code page is. When LANG names no known language
// (unset, "C", "POSIX", "C.UTF-8", another language) the descriptor is the library default,
// zh_CN.GBK (936, 936).

namespace pendrel {

class CTLLangEncode;

const char* TL_GetLocalLCEString();
void GetLocalLCE(CTLLangEncode& descriptor);
// The local language number (936, 950, 28591).
int GetLocalCodePage();
// Accepts a descriptor text and changes nothing: the local descriptor is fixed at load.
int TL_SetLocalLCEString(const char* text);

}  // namespace pendrel
