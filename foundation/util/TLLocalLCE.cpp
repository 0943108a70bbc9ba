/*
 * Fills the process's language descriptor and its text once, during static initialization, from
 * the g_leData row that LANG selects. The getters then hand out copies of that state or a pointer
 * to it, and the setter changes nothing.
 */
#include "util/TLLocalLCE.h"

#include <cstdlib>
#include <cstring>

#include "util/CLangEncodeData.h"
#include "util/CTLLangEncode.h"

namespace pendrel {

namespace {

CTLLangEncode g_leLocal;
char g_szLocalLang[32];

// The language row LANG names, or the library default (zh_CN) when it names none.
const CLangEncodeData& RowOfLang(const char* lang) {
  const CLangEncodeData& fallback = g_leData[0];
  if (lang == nullptr) return fallback;
  const char* dot = std::strchr(lang, '.');
  // LANG must hold exactly one dot; a value with no dot or with a second one takes the first row.
  if (dot == nullptr || std::strchr(dot + 1, '.') != nullptr) return fallback;
  for (const CLangEncodeData& row : g_leData)
    if (std::strncmp(lang, row.szLanguage, std::strlen(row.szLanguage)) == 0) return row;
  return fallback;
}

class CInitLocalCEString {
 public:
  CInitLocalCEString() {
    // A text that is already filled means the initialization has run, so it is not repeated.
    if (g_szLocalLang[0] != 0) return;
    const CLangEncodeData& row = RowOfLang(std::getenv("LANG"));
    BuildLCEString(g_szLocalLang, const_cast<CLangEncodeData*>(&row), 0);
    g_leLocal.m_nLanguage = row.nLanguage;
    g_leLocal.m_nCodePage = row.nCodePage;
  }
};

const CInitLocalCEString initLocalCEString;

}  // namespace

const char* TL_GetLocalLCEString() { return g_szLocalLang; }

void GetLocalLCE(CTLLangEncode& descriptor) { descriptor = g_leLocal; }

int GetLocalCodePage() { return g_leLocal.m_nLanguage; }

int TL_SetLocalLCEString(const char*) { return 0; }

}  // namespace pendrel
