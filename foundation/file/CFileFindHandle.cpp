#include "file/CFileFindHandle.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "file/TLFileFunctions.h"
#include "file/TLFileHandle.h"
#include "file/TLWildcard.h"

namespace pendrel {

namespace {

constexpr const char* kRootPath = "/";

bool IsSearch(void* search) { return search != nullptr && search != INVALID_HANDLE_VALUE; }

void Describe(const CFileFindHandle& find, _WIN32_FIND_DATA* data) {
  const char* name = find.m_pEntry->d_name;
  strncpy(data->cFileName, name, sizeof(data->cFileName) - 1);
  data->cFileName[sizeof(data->cFileName) - 1] = '\0';
  const std::string path = std::string(find.m_pszPath) + "/" + name;
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    data->dwFileAttributes = INVALID_FILE_ATTRIBUTES;
    return;
  }
  data->dwFileAttributes = ChangeFileAttributes(status);
  data->ftCreationTime = status.st_ctime;
  data->ftLastAccessTime = status.st_atime;
  data->ftLastWriteTime = status.st_mtime;
  const unsigned long size = static_cast<unsigned long>(status.st_size);
  data->nFileSizeHigh = static_cast<unsigned int>(size >> 32);
  data->nFileSizeLow = static_cast<unsigned int>(size);
}

}  // namespace

CFileFindHandle::CFileFindHandle()
    : m_pszPath(nullptr), m_pszSpec(nullptr), m_pEntry(nullptr), m_pDir(nullptr), m_szSearch{} {}

CFileFindHandle::~CFileFindHandle() {
  if (m_pDir != nullptr) closedir(m_pDir);
}

DIR* CFileFindHandle::SetSearchFileSpec(const char* searchPath) {
  if (m_pDir != nullptr) closedir(m_pDir);
  m_pDir = nullptr;
  m_pEntry = nullptr;
  if (searchPath == nullptr || strnlen(searchPath, sizeof(m_szSearch)) >= sizeof(m_szSearch)) {
    errno = searchPath == nullptr ? ENOENT : ENAMETOOLONG;
    return nullptr;
  }
  strcpy(m_szSearch, searchPath);
  char* slash = strrchr(m_szSearch, '/');
  if (slash == nullptr) {
    m_pszPath = CURR_PATH;
    m_pszSpec = m_szSearch;
  } else {
    *slash = '\0';
    m_pszPath = slash == m_szSearch ? kRootPath : m_szSearch;
    m_pszSpec = slash + 1;
  }
  m_pDir = opendir(m_pszPath);
  return m_pDir;
}

void* FindFirstFile(const char* searchPath, _WIN32_FIND_DATA* data) {
  CFileFindHandle* find = new (std::nothrow) CFileFindHandle;
  if (find == nullptr) {
    errno = ENOMEM;
    return INVALID_HANDLE_VALUE;
  }
  if (find->SetSearchFileSpec(searchPath) == nullptr) {
    const int error = errno;
    delete find;
    errno = error;
    return INVALID_HANDLE_VALUE;
  }
  if (FindNextFile(find, data) == 0) {
    delete find;
    errno = ENOENT;
    return INVALID_HANDLE_VALUE;
  }
  return find;
}

int FindNextFile(void* search, _WIN32_FIND_DATA* data) {
  if (!IsSearch(search) || data == nullptr) {
    errno = ENOENT;
    return 0;
  }
  CFileFindHandle& find = *static_cast<CFileFindHandle*>(search);
  if (find.m_pDir == nullptr) {
    errno = ENOENT;
    return 0;
  }
  for (;;) {
    errno = 0;
    find.m_pEntry = readdir(find.m_pDir);
    if (find.m_pEntry == nullptr) {
      if (errno == 0) errno = ENOENT;
      return 0;
    }
    if (PathMatchSpec(find.m_pEntry->d_name, find.m_pszSpec) != 0) break;
  }
  Describe(find, data);
  return 1;
}

int FindClose(void* search) {
  if (IsSearch(search)) delete static_cast<CFileFindHandle*>(search);
  return 1;
}

}  // namespace pendrel
