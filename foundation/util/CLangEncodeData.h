#pragma once
// The table of languages the libraries know. A language is numbered by its default code page;
// rows sharing a number are one language, the first of them names it.

namespace pendrel {

struct CLangEncodeData {
  int nLocaleId;
  int nLanguage;
  char szLanguage[32];
  int nCodePage;
  char szCodePage[32];
};

inline constexpr int kLangEncodeRows = 6;
extern const CLangEncodeData g_leData[kLangEncodeRows];

// Writes the row's name, '.', and its code-page name when codePage is 0 or the row's own, else
// the converter name of codePage; a null row writes "unknown" and gives false. buffer holds 32.
bool BuildLCEString(char* buffer, CLangEncodeData* row, unsigned int codePage);

}  // namespace pendrel
