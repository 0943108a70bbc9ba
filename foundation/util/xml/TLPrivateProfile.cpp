#include "util/xml/TLPrivateProfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "thread/CMutex.h"
#include "thread/CSingleLock.h"
#include "util/xml/inifile.h"

namespace pendrel {

namespace {

// Made when the library loads and never torn down, so a call during exit still finds it.
CMutex* const g_pIniMutex = new CMutex();

}  // namespace

CTLSyncObject& TL_GetIniLock() { return *g_pIniMutex; }

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* out,
                            unsigned int size, const char* path) {
  CSingleLock lock(g_pIniMutex);
  if (lock.Lock(INI_LOCK_TIMEOUT_MS) == 0) return 0;
  CTLIniFile file(path);
  const CString value = file.get_data(section, key, defaultValue);
  if (out != nullptr && size > 0) {
    const std::size_t copied = std::min<std::size_t>(static_cast<std::size_t>(value.GetLength()), size - 1);
    std::memcpy(out, value.c_str(), copied);
    out[copied] = 0;
  }
  return value.GetLength();
}

int WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path) {
  CSingleLock lock(g_pIniMutex);
  if (lock.Lock(INI_LOCK_TIMEOUT_MS) == 0) return 0;
  CTLIniFile file;
  const int loaded = file.init_dic_from_file(path);
  if (loaded < 0 && loaded != -2) return 0;
  if (!file._set_data(section, key, value)) return 0;
  return file.write_to_file(path) ? 1 : 0;
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path) {
  CSingleLock lock(g_pIniMutex);
  if (lock.Lock(INI_LOCK_TIMEOUT_MS) == 0) return 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d", defaultValue);
  return static_cast<int>(CTLIniFile(path).get_data_long(section, key, text));
}

}  // namespace pendrel
