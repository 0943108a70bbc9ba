#pragma once
// Windows-style profile functions over CTLIniFile. Each call takes the process-wide INI lock
// (made when the library loads) for at most 3000 ms, loads the file into a CTLIniFile of its own
// and, for writes, replaces the file through a temporary one. Thread safety: any thread.

namespace pendrel {

class CTLSyncObject;

inline constexpr unsigned int INI_LOCK_TIMEOUT_MS = 3000;

// Copies the value (or the default; null counts as "") into out, cut to size - 1 bytes plus a
// terminating zero, and returns the value's whole length; 0 when the lock is not obtained.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* out,
                            unsigned int size, const char* path);
// Sets the value (null value: removes the key; null key: removes the section) and writes the
// file, creating it when missing. 1 when written; 0 when the lock is not obtained, the path is
// empty, an existing file cannot be read (it is left alone) or the edit or the write fails.
int WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path);
// The value read as a decimal number (atoi), the default when the key is missing; 0 when the
// lock is not obtained.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path);

// The process-wide INI lock the three functions take.
CTLSyncObject& TL_GetIniLock();

}  // namespace pendrel
