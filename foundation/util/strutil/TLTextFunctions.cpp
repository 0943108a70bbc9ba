/*
 * Implements URL encoding, cutting with "...", the backslash escape and the C-string helpers over
 * bytes. The escape uses two aligned tables, kEscaped and kEscapeLetters, read in either direction
 * through Translate. The CString functions edit in place through GetBuffer and set the new length
 * with ReleaseBuffer.
 */
#include "util/strutil/TLTextFunctions.h"

#include <cstring>

#include "util/mfcport/CString.h"

namespace pendrel {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Characters the backslash escape writes as a letter, with their letters.
constexpr char kEscaped[] = "\t\n\r\\";
constexpr char kEscapeLetters[] = "tnr\\";

bool KeptInUrl(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_';
}

// The letter of an escaped character or the character of an escape letter; 0 when c has none.
char Translate(const char* from, const char* to, char c) {
  // 0 is ruled out first because strchr would match a table's terminating NUL.
  const char* at = c == '\0' ? nullptr : std::strchr(from, c);
  return at == nullptr ? '\0' : to[at - from];
}

}  // namespace

tlstring TL_URLEncode(const char* text) {
  tlstring result;
  if (text == nullptr) return result;
  for (; *text != '\0'; ++text) {
    const auto c = static_cast<unsigned char>(*text);
    if (KeptInUrl(c)) {
      result.push_back(*text);
    } else if (c == ' ') {
      result.push_back('+');
    } else {
      // Example: '/' (0x2F) becomes "%2F".
      const char escaped[] = {'%', kHexDigits[c >> 4], kHexDigits[c & 15]};
      result.append(escaped, sizeof escaped);
    }
  }
  return result;
}

unsigned long TL_RoundString(char* text, unsigned long limit) {
  const unsigned long length = std::strlen(text);
  if (length <= limit) return length;
  if (limit < 4) {
    std::memset(text, '.', limit);
    text[limit] = '\0';
    return limit;
  }
  unsigned long run = 0;
  // Counts the high-bit bytes ending at index limit - 4, the last byte that can stay beside "..."
  // within limit bytes. An even run means that byte ends a character, so limit - 3 bytes are kept;
  // an odd run means it starts one, so it goes too. Example: limit 10 with an ASCII byte at index
  // 6 keeps 7 bytes plus "...", length 10.
  for (unsigned long i = limit - 4 + 1; i-- > 0 && static_cast<unsigned char>(text[i]) >= 0x80;)
    ++run;
  const unsigned long kept = run % 2 == 0 ? limit - 3 : limit - 4;
  // Copies the NUL too; the write ends by index limit, inside the old, longer text.
  std::memcpy(text + kept, "...", 4);
  return kept + 3;
}

int TL_EscapeString(CString& text) {
  const int length = text.GetLength();
  const int scanned = static_cast<int>(strnlen(text.c_str(), static_cast<std::size_t>(length)));
  int count = 0;
  for (int i = 0; i < scanned; ++i) {
    if (Translate(kEscaped, kEscapeLetters, text.c_str()[i]) != '\0') ++count;
  }
  if (count == 0) return 0;
  text.resize(static_cast<std::size_t>(length) + static_cast<std::size_t>(count));
  char* buffer = text.GetBuffer(0);
  // From the end, so every byte moves right before its place is written.
  int to = length + count;
  // Example: "a\tb" grows to 4 bytes; from 2 writes 'b' at 3, from 1 writes 't' at 2 and the
  // backslash at 1, and from 0 writes 'a' at 0.
  for (int from = length - 1; from >= 0; --from) {
    const char letter = from < scanned ? Translate(kEscaped, kEscapeLetters, buffer[from]) : '\0';
    if (letter == '\0') {
      buffer[--to] = buffer[from];
    } else {
      buffer[--to] = letter;
      buffer[--to] = '\\';
    }
  }
  text.ReleaseBuffer(length + count);
  return count;
}

int TL_UnEscapeString(CString& text) {
  const int length = text.GetLength();
  const char* read = text.c_str();
  int first = 0;
  while (first + 1 < length &&
         !(read[first] == '\\' && Translate(kEscapeLetters, kEscaped, read[first + 1]) != '\0'))
    ++first;
  // Without a pair the buffer is never taken and the text stays as it is.
  if (first + 1 >= length) return 0;
  char* buffer = text.GetBuffer(0);
  int count = 0;
  int to = first;
  for (int from = first; from < length; ++from) {
    const char unescaped =
        buffer[from] == '\\' && from + 1 < length
            ? Translate(kEscapeLetters, kEscaped, buffer[from + 1])
            : '\0';
    if (unescaped != '\0') {
      buffer[to++] = unescaped;
      // Skips the letter so a pair is consumed whole: backslash, backslash, 'n' becomes backslash
      // and 'n', one replacement.
      ++from;
      ++count;
    } else {
      buffer[to++] = buffer[from];
    }
  }
  text.ReleaseBuffer(to);
  return count;
}

}  // namespace pendrel

char* _strlwr(char* text) {
  for (char* at = text; *at != '\0'; ++at) {
    if (*at >= 'A' && *at <= 'Z') *at = static_cast<char>(*at - 'A' + 'a');
  }
  return text;
}

char* _strupr(char* text) {
  for (char* at = text; *at != '\0'; ++at) {
    if (*at >= 'a' && *at <= 'z') *at = static_cast<char>(*at - 'a' + 'A');
  }
  return text;
}

char* _strrev(char* text) {
  for (std::size_t i = 0, j = std::strlen(text); i + 1 < j; ++i, --j) {
    const char swapped = text[i];
    text[i] = text[j - 1];
    text[j - 1] = swapped;
  }
  return text;
}
