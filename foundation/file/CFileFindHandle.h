#pragma once
// Directory search of the Windows-style file layer: FindFirstFile / FindNextFile / FindClose over
// a directory stream, with names matched by PathMatchSpec (file/TLWildcard.h: whole names,
// without regard to ASCII case).
//
// A search handle belongs to one thread at a time. Entries come in the directory's own order;
// "." and ".." are entries like any other.

#include <dirent.h>

namespace pendrel {

inline constexpr const char* CURR_PATH = "./";

// One search result. Times are seconds since 1970 (creation = status change).
struct _WIN32_FIND_DATA {
  unsigned int dwFileAttributes;  // 0xFFFFFFFF when the entry's status cannot be read
  long ftCreationTime;
  long ftLastAccessTime;
  long ftLastWriteTime;
  unsigned int nFileSizeHigh;
  unsigned int nFileSizeLow;
  unsigned int dwReserved0;  // never written
  unsigned int dwReserved1;  // never written
  char cFileName[260];
  char cAlternateFileName[14];  // never written
};

// The state of one search: the directory and the name pattern point into the copy of the search
// path (or at CURR_PATH / the root's "/").
class CFileFindHandle {
 public:
  CFileFindHandle();
  ~CFileFindHandle();  // closes the directory stream
  CFileFindHandle(const CFileFindHandle&) = delete;
  CFileFindHandle& operator=(const CFileFindHandle&) = delete;

  // Copies the search path, splits it at its last '/' into directory and pattern (no '/': the
  // directory is CURR_PATH; a leading one only: the root) and opens the directory. Returns the
  // stream, null when it cannot be opened or the path has 264 characters or more
  // (ENAMETOOLONG).
  DIR* SetSearchFileSpec(const char* searchPath);

  const char* m_pszPath;
  const char* m_pszSpec;
  dirent* m_pEntry;
  DIR* m_pDir;
  char m_szSearch[264];
};

// Starts a search for searchPath (directory '/' pattern); fills data with the first match.
// INVALID_HANDLE_VALUE when the directory cannot be opened (the system's error stays) or nothing
// matches (ENOENT).
void* FindFirstFile(const char* searchPath, _WIN32_FIND_DATA* data);

// The next match; 0 at the end (ENOENT) or on a read error (that error).
int FindNextFile(void* search, _WIN32_FIND_DATA* data);

// Ends a search; always non-zero.
int FindClose(void* search);

}  // namespace pendrel
