#include "file/TLPathUtil.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "file/TLFileError.h"
#include "file/TLFileFunctions.h"
#include "thread/TLInterlocked.h"
#include "util/mfcport/CString.h"

namespace pendrel {

long g_tempnum = 0;

namespace {

constexpr int kPathSize = 256;

bool IsSeparator(char c) { return c == '/' || c == ':' || c == '\\'; }

// Copies the name part of path; cutAtDot also drops its last '.' and what follows.
int CopyNamePart(const char* path, char* buffer, int size, bool cutAtDot) {
  const char* name = TL_FindFileName(path);
  const int needed = static_cast<int>(strlen(name)) + 1;
  if (buffer == nullptr || size < needed) return needed;
  memcpy(buffer, name, static_cast<size_t>(needed));
  if (cutAtDot) {
    if (char* dot = strrchr(buffer, '.')) *dot = '\0';
  }
  return 0;
}

// Makes the directory unless something of that name exists; true when it exists afterwards.
bool MakeDirectory(const char* path) {
  struct stat status;
  if (stat(path, &status) == 0) return true;
  if (mkdir(path, 0755) != 0) return errno == EEXIST && stat(path, &status) == 0 && S_ISDIR(status.st_mode);
  chmod(path, 0755);
  return true;
}

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

}  // namespace

int TL_PathIsRoot(const char* path) { return path != nullptr && path[0] == '/' ? 1 : 0; }

int TL_GetFileFullPath(char* buffer, const char* path) {
  if (path == nullptr || *path == '\0') path = "./";
  errno = 0;
  const unsigned int length = GetFullPathName(path, kPathSize, buffer, nullptr);
  if (length == 0) return TL_LastFailureCode();
  return length >= kPathSize ? TL_FILE_BAD_PATH : 0;
}

const char* TL_FindFileName(const char* path) {
  if (path == nullptr) return nullptr;
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (IsSeparator(*p)) name = p + 1;
  }
  return name;
}

int TL_GetFileName(const char* path, char* buffer, int size) {
  return CopyNamePart(path, buffer, size, false);
}

int TL_GetFileTitle(const char* path, char* buffer, int size) {
  return CopyNamePart(path, buffer, size, true);
}

int TL_GetFileDirPath(const char* path, char* buffer, int size) {
  if (buffer == nullptr || size < kPathSize) return kPathSize;
  if (path == nullptr) path = "";
  const int length = static_cast<int>(TL_FindFileName(path) - path);
  if (length >= size) return length + 1;
  memcpy(buffer, path, static_cast<size_t>(length));
  buffer[length] = '\0';
  return 0;
}

void TL_RegulatePathString(CString& path) {
  if (path.IsEmpty()) return;
  path.Replace('\\', '/');
  if (path.GetAt(path.GetLength() - 1) != '/') path += '/';
}

void TL_RegulateFileNameString(CString& name) { name.Replace('\\', '/'); }

int TL_mkdir(const char* path) {
  if (path == nullptr || *path == '\0') return TL_FILE_BAD_PATH;
  char copy[261];
  strncpy(copy, path, sizeof(copy) - 1);
  copy[sizeof(copy) - 1] = '\0';
  for (char* p = copy + 1; *p != '\0'; ++p) {
    if (*p != '/' && *p != '\\') continue;
    const char separator = *p;
    *p = '\0';
    const bool made = MakeDirectory(copy);
    *p = separator;
    if (!made) return TL_FILE_MKDIR_FAILED;
  }
  return 0;
}

char* TL_TempFileName(const char* directory, const char* prefix, const char* extension,
                      char* buffer, int size) {
  constexpr size_t kLongestName = 1023;
  constexpr size_t kLongestExtension = 14;
  if (directory == nullptr || *directory == '\0' || buffer == nullptr || size <= 0) return nullptr;
  std::string base = directory;
  if (base.back() != '/' && base.back() != '\\') base += '/';
  if (prefix != nullptr) base += prefix;
  std::string suffix;
  if (extension != nullptr && *extension != '\0') {
    suffix = "." + std::string(extension, strnlen(extension, kLongestExtension));
  }
  std::string name;
  do {
    name = base + std::to_string(TL_InterlockedIncrement(&g_tempnum)) + suffix;
  } while (Exists(name));
  if (name.size() > kLongestName || name.size() >= static_cast<size_t>(size)) return nullptr;
  strncpy(buffer, name.c_str(), static_cast<size_t>(size));
  return buffer;
}

}  // namespace pendrel
