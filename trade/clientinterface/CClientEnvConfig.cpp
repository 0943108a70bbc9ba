#include "clientinterface/CClientEnvConfig.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "thread/CSingleLock.h"
#include "util/CTLSingleton.h"

using pendrel::CString;

namespace {

constexpr unsigned int kMemoryIniFlags = CONFIG_KIND_INI | CONFIG_CREATE_MISSING;

bool IsEmpty(const char* text) { return text == nullptr || *text == 0; }

// The INI lines of the store cannot hold line breaks, and values such as "OtherParams" are lines:
// they are kept escaped ("\\", "\n", "\r") and read back as they were given.
std::string Escaped(const char* value) {
  std::string escaped;
  for (const char* at = value; *at != 0; ++at) {
    if (*at == '\\')
      escaped += "\\\\";
    else if (*at == '\n')
      escaped += "\\n";
    else if (*at == '\r')
      escaped += "\\r";
    else
      escaped += *at;
  }
  return escaped;
}

CString Unescaped(const CString& stored) {
  CString value;
  for (int at = 0; at < stored.GetLength(); ++at) {
    const char c = stored[at];
    if (c != '\\' || at + 1 == stored.GetLength()) {
      value += c;
      continue;
    }
    const char next = stored[++at];
    value += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return value;
}

}  // namespace

CClientEnvConfig::CClientEnvConfig() { OpenFromBuffer("", 0, kMemoryIniFlags); }

CClientEnvConfig* CClientEnvConfig::Instance() { return pendrel::CTLSingleton<CClientEnvConfig, 0>::Instance(); }

CString CClientEnvConfig::Get(const char* domain, const char* name) {
  pendrel::CSingleLock lock(&m_lock, 1);
  CString value;
  QueryValue(domain, name, value);
  return Unescaped(value);
}

int CClientEnvConfig::Set(const char* domain, const char* name, const char* value) {
  pendrel::CSingleLock lock(&m_lock, 1);
  // Without a name the value counts as absent: the whole domain goes.
  if (IsEmpty(name) || value == nullptr) return SetValue(domain, name, nullptr) == 0 ? 0 : -1;
  return SetValue(domain, name, Escaped(value).c_str()) == 0 ? 0 : -1;
}

CString GetClientEnvVariable(const char* domain, const char* name, const char* defaultValue) {
  if (IsEmpty(domain)) return CString(defaultValue != nullptr ? defaultValue : "");
  return CClientEnvConfig::Instance()->Get(domain, name);
}

unsigned int GetClientEnvVariable(const char* domain, const char* name, unsigned int defaultValue) {
  if (IsEmpty(domain)) return defaultValue;
  const CString text = CClientEnvConfig::Instance()->Get(domain, name);
  if (text.IsEmpty()) return defaultValue;
  return static_cast<unsigned int>(std::atol(text));
}

int SetClientEnvVariable(const char* domain, const char* name, const char* value) {
  if (IsEmpty(domain)) return -1;
  return CClientEnvConfig::Instance()->Set(domain, name, value);
}

int SetClientEnvVariable(const char* domain, const char* name, unsigned int value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%u", value);
  return SetClientEnvVariable(domain, name, text);
}
