#include "util/CLangEncodeData.h"

#include <cstdio>

#include "util/TLCodePage.h"

namespace pendrel {

const CLangEncodeData g_leData[kLangEncodeRows] = {
    {2052, 936, "zh_CN", 936, "GBK"},
    {3076, 950, "zh_HK", 950, "BIG5"},
    {1028, 950, "zh_TW", 950, "BIG5"},
    {4100, 936, "zh_SG", 936, "GBK"},
    {2057, 28591, "en_GB", 28591, "iso-8859-1"},
    {1033, 28591, "en_US", 28591, "iso-8859-1"},
};

bool BuildLCEString(char* buffer, CLangEncodeData* row, unsigned int codePage) {
  if (row == nullptr) {
    std::snprintf(buffer, 32, "unknown");
    return false;
  }
  const bool own = codePage == 0 || codePage == static_cast<unsigned int>(row->nCodePage);
  char text[80];
  std::snprintf(text, sizeof text, "%s.%s", row->szLanguage,
                own ? row->szCodePage : CPCodeToCPStr(codePage));
  std::snprintf(buffer, 32, "%.31s", text);
  return true;
}

}  // namespace pendrel
