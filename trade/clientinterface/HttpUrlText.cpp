#include "clientinterface/HttpUrlText.h"

#include <cctype>

namespace {

constexpr unsigned int kSchemeHttp = 3;
constexpr unsigned int kSchemeHttps = 0x100B;
constexpr unsigned int kSchemeOther = 0x1000;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The decimal value of text[first, last), capped above limit so it cannot overflow.
unsigned long NumberBetween(const char* text, int first, int last, unsigned long limit) {
  unsigned long value = 0;
  for (int index = first; index < last && value <= limit; ++index) value = value * 10 + (text[index] - '0');
  return value;
}

pendrel::CString Trimmed(const char* text) {
  pendrel::CString trimmed(text);
  trimmed.TrimLeft();
  trimmed.TrimRight();
  return trimmed;
}

}  // namespace

bool HttpParseUrl(const char* url, pendrel::CString& host, unsigned int& scheme, unsigned int& port,
                  pendrel::CString& path) {
  if (url == nullptr) return false;
  const pendrel::CString text = Trimmed(url);
  const int separator = text.Find("://");
  if (separator < 0) return false;
  const pendrel::CString word = text.Left(separator);
  pendrel::CString rest = text.Mid(separator + 3);
  const int slash = rest.Find('/');
  if (slash >= 0) {
    path = rest.Mid(slash);
    rest = rest.Left(slash);
  }
  const int colon = rest.Find(':');
  if (colon < 0) {
    host = rest;
    if (word.CompareNoCase("http") == 0) {
      scheme = kSchemeHttp;
      port = 80;
    } else if (word.CompareNoCase("https") == 0) {
      scheme = kSchemeHttps;
      port = 443;
    } else {
      scheme = kSchemeOther;
    }
    return true;
  }
  host = rest.Left(colon);
  const pendrel::CString portText = rest.Mid(colon + 1);
  for (int index = 0; index < portText.GetLength(); ++index)
    if (!IsDigit(portText[index])) return false;
  const unsigned long value = NumberBetween(portText.c_str(), 0, portText.GetLength(), 65535);
  if (value > 65535) return false;
  port = static_cast<unsigned int>(value);
  return true;
}

bool IsCorrectIPPort(const char* text) {
  if (text == nullptr || *text == 0) return false;
  int start = 0;
  int dots = 0;
  bool colonSeen = false;
  int index = 0;
  for (; text[index] != 0; ++index) {
    const char ch = text[index];
    if (ch == '.' || ch == ':') {
      if (colonSeen || (ch == ':' && dots != 3)) return false;
      if (NumberBetween(text, start, index, 255) > 255) return false;
      if (ch == '.') ++dots;
      colonSeen = ch == ':';
      start = index + 1;
    } else if (!IsDigit(ch)) {
      return false;
    }
  }
  return colonSeen && NumberBetween(text, start, index, 65535) < 65536;
}

bool IsCorrectProxy(const char* text, unsigned int& proxyType) {
  if (text == nullptr) return false;
  const pendrel::CString trimmed = Trimmed(text);
  const int equals = trimmed.Find('=');
  if (equals < 0) return false;
  const pendrel::CString kind = trimmed.Left(equals);
  if (!IsCorrectIPPort(trimmed.Mid(equals + 1).c_str())) return false;
  if (kind.CompareNoCase("http") == 0) {
    proxyType = 0;
    return true;
  }
  if (kind.CompareNoCase("socks") == 0) {
    proxyType = 5;
    return true;
  }
  return false;
}
