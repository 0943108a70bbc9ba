#pragma once
// The process-wide environment: named text values grouped by domain (an INI section per module
// or session domain), held in memory and never written to a file. Domains and names compare
// without regard to case. The application hands per-session inputs to the trade module here,
// passwords among them: values are never logged or traced.
//
// Thread safety: every read and write takes the store's lock, so the application's thread and
// the trade library's threads may use it at once.

#include "config/CQovanConfig.h"
#include "thread/CCriticalSection.h"

class CClientEnvConfig : public CQovanConfig {
 public:
  // Opened from an empty text as an INI store (kind 1, 0x20).
  CClientEnvConfig();
  ~CClientEnvConfig() override = default;

  // The one store of the process, made on first use.
  static CClientEnvConfig* Instance();

  pendrel::CString Get(const char* domain, const char* name);
  // An empty name removes the whole domain; a null value removes the name.
  int Set(const char* domain, const char* name, const char* value);

 private:
  pendrel::CCriticalSection m_lock;
};

// Text read: the stored value ("" when unset); the default ("" for null) when the domain is
// null or empty.
pendrel::CString GetClientEnvVariable(const char* domain, const char* name, const char* defaultValue);
// Integer read: the value's leading decimal number, or the default when the domain is empty or
// the value unset.
unsigned int GetClientEnvVariable(const char* domain, const char* name, unsigned int defaultValue);
// 0 stored; -1 for a null or empty domain. Any text is held, line breaks included.
int SetClientEnvVariable(const char* domain, const char* name, const char* value);
int SetClientEnvVariable(const char* domain, const char* name, unsigned int value);
