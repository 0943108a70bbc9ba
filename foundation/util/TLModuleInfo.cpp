#include "util/TLModuleInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace pendrel {

namespace {

constexpr int kMaxPath = 255;

CString ProgramPath() {
  char path[kMaxPath + 2];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || length > kMaxPath) return CString();
  return CString(path, static_cast<int>(length));
}

}  // namespace

CString TL_GetModuleName(void*) { return ProgramPath(); }

int TL_GetModuleName(void*, char* buffer, int size) {
  const CString path = ProgramPath();
  if (buffer == nullptr || path.IsEmpty() || path.GetLength() >= size) return 0;
  memcpy(buffer, path.c_str(), static_cast<size_t>(path.GetLength()) + 1);
  return path.GetLength();
}

CString TL_GetModuleTitle(void*, long) {
  const CString path = ProgramPath();
  return path.Mid(path.ReverseFind('/') + 1);
}

CString TL_GetModulePath(void*) {
  const CString path = ProgramPath();
  return path.Left(path.ReverseFind('/') + 1);
}

int TL_GetTempFolder(CString& folder) {
  folder = "/tmp/";
  return 0;
}

CString TL_GetLocalAppDataPath() {
  CString path = getenv("HOME");
  path += "/.appdata/";
  return path;
}

CString TL_GetLibFileNameExtension(const char* base) {
  CString name = base;
  name += ".so";
  return name;
}

int TL_GetOSVersion(CString& text) {
  utsname names{};
  if (uname(&names) != 0) return -1;
  text.Format("%s %s", names.sysname, names.release);
  return 0;
}

}  // namespace pendrel
