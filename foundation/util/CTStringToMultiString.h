#pragma once
// A view of a multibyte text that hands out its pointer and byte length.

#include <cstring>

namespace pendrel {

class CTStringToMultiString {
 public:
  explicit CTStringToMultiString(const char* text) : m_text(text) {}

  // The text; its length goes into len unless the text is null (len then stays).
  const char* GetMultiString(int& len) const {
    if (m_text != nullptr) len = static_cast<int>(std::strlen(m_text));
    return m_text;
  }

 private:
  const char* m_text;
};

}  // namespace pendrel
