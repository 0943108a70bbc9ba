#include "file/TLFileStatus.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "file/TLFileError.h"
#include "file/TLFileFunctions.h"

namespace pendrel {

int TL_GetFileStatus(const char* path, TLFileStatus& status) {
  constexpr unsigned int kPathSize = 256;
  if (path == nullptr || *path == '\0' || strnlen(path, kPathSize) >= kPathSize) return TL_FILE_BAD_PATH;
  errno = 0;
  const unsigned int length = GetFullPathName(path, kPathSize, status.m_szFullName, nullptr);
  if (length == 0 || length >= kPathSize) {
    memset(status.m_szFullName, 0, sizeof(status.m_szFullName));
    return length == 0 ? TL_LastFailureCode() : TL_FILE_BAD_PATH;
  }
  struct stat info;
  if (stat(status.m_szFullName, &info) != 0) return TL_FILE_NOT_FOUND;
  status.m_attribute = static_cast<unsigned char>(ChangeFileAttributes(info) & ~FILE_ATTRIBUTE_NORMAL);
  status.m_size = static_cast<int>(static_cast<unsigned int>(info.st_size));
  if (status.m_wantSize64 != 0) status.m_size64 = info.st_size;
  status.m_ctime = info.st_ctime;
  status.m_mtime = info.st_mtime;
  status.m_atime = info.st_atime;
  return 0;
}

int TL_SetFileStatus(const char* path, const TLFileStatus& status) {
  const unsigned int attributes = GetFileAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return TL_LastFailureCode();
  if (status.m_mtime != 0 &&
      SetFileTime(path, &status.m_ctime, &status.m_atime, &status.m_mtime) == 0) {
    return TL_LastFailureCode();
  }
  if (attributes != status.m_attribute) {
    const unsigned int result = SetFileAttributes(path, status.m_attribute);
    if (result == 0 || result == INVALID_FILE_ATTRIBUTES) return TL_LastFailureCode();
  }
  return 0;
}

unsigned int TL_GetFileAttributes(const char* path) {
  const unsigned int attributes = GetFileAttributes(path);
  return attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes;
}

void FillFileStatusTime(TLFileStatus& status, const long& creation, const long& access, const long& write) {
  status.m_ctime = creation != 0 ? creation : write;
  status.m_atime = access != 0 ? access : write;
  status.m_mtime = write;
}

long _FileTimeToTime(const long& fileTime) { return fileTime; }

int _TimeToFileTime(long time, long* fileTime) {
  if (time <= 0) return -1;
  *fileTime = time;
  return 0;
}

long* _sfs_TimeToFileTime(long time, long* fileTime) {
  if (time <= 0) return nullptr;
  *fileTime = time;
  return fileTime;
}

}  // namespace pendrel
