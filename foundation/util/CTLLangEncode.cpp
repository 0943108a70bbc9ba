#include "util/CTLLangEncode.h"

#include <strings.h>

#include <cstring>

#include "util/CLangEncodeData.h"
#include "util/TLCodePage.h"

namespace pendrel {

namespace {

constexpr std::size_t kKeyLength = 10;  // "#@language"
constexpr int kDescriptorRoom = 30;

const CLangEncodeData* RowNamedAtStartOf(const char* text) {
  for (const CLangEncodeData& row : g_leData)
    if (std::strncmp(text, row.szLanguage, std::strlen(row.szLanguage)) == 0) return &row;
  return nullptr;
}

bool IsLeadingPartOf(const char* part, const char* name) {
  const std::size_t n = std::strlen(part);
  return n <= std::strlen(name) && strncasecmp(part, name, n) == 0;
}

bool IsSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '=';
}

// Where the descriptor starts: behind "#@language" and one character when the key stands in one
// of the first six positions, else at 0.
int SkipKey(const char* text, int len) {
  for (int i = 0; i < 6 && i < len; ++i) {
    if (text[i] != '#') continue;
    if (static_cast<std::size_t>(len - i) >= kKeyLength &&
        std::memcmp(text + i, LCE_KEY, kKeyLength) == 0)
      return i + 11 < len ? i + 11 : len;
  }
  return 0;
}

}  // namespace

int CTLLangEncode::BuildFromString(const char* text) {
  if (text == nullptr) return -1;
  const CLangEncodeData* row = RowNamedAtStartOf(text);
  if (row == nullptr) return -1;
  int codePage = 0;
  if (const char* dot = std::strchr(text, '.'); dot != nullptr && !IsLeadingPartOf(dot + 1, row->szCodePage))
    codePage = static_cast<int>(CPStrToCPCode(dot + 1));
  m_nLanguage = row->nLanguage;
  m_nCodePage = codePage != 0 ? codePage : row->nLanguage;
  return 0;
}

int CTLLangEncode::BuildFromString(const unsigned short* text) {
  if (text == nullptr) return -1;
  char narrow[32] = {};
  for (int i = 0; i < 31 && text[i] != 0; ++i) narrow[i] = static_cast<char>(text[i] & 0xFF);
  return BuildFromString(narrow);
}

int CTLLangEncode::BuildFromKeyString(const char* text, int len) {
  if (text == nullptr || len == 0) return -1;
  if (len < 0) len = static_cast<int>(std::strlen(text));
  if (len == 0) return -1;
  int consumed = SkipKey(text, len);
  char descriptor[kDescriptorRoom + 1] = {};
  int stored = 0;
  for (int read = 0; read < kDescriptorRoom && consumed < len; ++read) {
    const char c = text[consumed];
    if (c == 0 || c == '\n' || static_cast<unsigned char>(c) >= 0x80) break;
    ++consumed;
    if (!IsSkipped(c)) descriptor[stored++] = c;
  }
  return BuildFromString(descriptor) == 0 ? consumed + 1 : -1;
}

int CTLLangEncode::toString(char* buffer, int size) const {
  if (m_nLanguage == 0 || m_nCodePage == 0) return 0;
  if (buffer == nullptr || size < 32) return 32;
  CLangEncodeData* found = nullptr;
  for (const CLangEncodeData& row : g_leData) {
    if (row.nLanguage == m_nLanguage) {
      found = const_cast<CLangEncodeData*>(&row);
      break;
    }
  }
  BuildLCEString(buffer, found, static_cast<unsigned int>(m_nCodePage));
  return static_cast<int>(std::strlen(buffer));
}

}  // namespace pendrel
