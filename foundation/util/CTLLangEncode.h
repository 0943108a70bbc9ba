#pragma once
// A language descriptor: a language number and a code page, written as a language name, '.'
// and a code-page name (zh_CN.GBK), behind the key "#@language" at the head of texts.

namespace pendrel {

inline constexpr const char* LCE_KEY = "#@language";

class CTLLangEncode {
 public:
  CTLLangEncode() = default;
  explicit CTLLangEncode(const char* text) { BuildFromString(text); }

  // 0, or -1 with the descriptor unchanged when the text names no known language.
  int BuildFromString(const char* text);
  int BuildFromString(const unsigned short* text);
  // The bytes a "#@language" header at the start of text occupies, or -1.
  int BuildFromKeyString(const char* text, int len);
  // The text's length; 0 when language or code page is 0; 32 when buffer is null or < 32 bytes.
  int toString(char* buffer, int size) const;
  void Empty() {
    m_nLanguage = 0;
    m_nCodePage = 0;
  }

  int m_nLanguage = 0;
  int m_nCodePage = 0;
};

}  // namespace pendrel
