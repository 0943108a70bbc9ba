/*
 * Windows-style path functions built on POSIX calls: attributes come from stat and chmod, times
 * from utimensat, renames and removals from the C library, and copies go through
 * TL_CopyRegularFile. GetFullPathName builds its result in place in the caller's buffer, starting
 * from getcwd. It uses PathBuilder for bounded appends and AppendRelative to walk "." and ".."
 * segments. Failures leave their reason in errno for the last-error functions.
 */
#include "file/TLFileFunctions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "file/TLFileCopy.h"

namespace pendrel {

namespace {

// Returned by GetFullPathName when the buffer is missing, empty or too small.
constexpr unsigned int kNeedMore = 256;

bool IsSeparator(char c) { return c == '/' || c == ':' || c == '\\'; }

// Returns a pointer into text, not a copy: for "/home/b/c" it points at "c", and for a trailing
// separator at the terminating '\0'.
char* AfterLastSeparator(char* text) {
  char* part = text;
  for (char* p = text; *p != '\0'; ++p) {
    if (IsSeparator(*p)) part = p + 1;
  }
  return part;
}

// The text being built in the caller's buffer; refuses to reach size characters.
class PathBuilder {
 public:
  // The buffer must already hold a terminated string; building continues after its current length.
  PathBuilder(char* buffer, unsigned int size)
      : buffer_(buffer), size_(size), length_(strlen(buffer)) {}

  bool Append(const char* text, size_t n) {
    // Refuses when the text plus its terminator would not fit: with size 8 and length 6, one more
    // character fits (7 < 8) but two do not.
    if (length_ + n >= size_) return false;
    memcpy(buffer_ + length_, text, n);
    length_ += n;
    buffer_[length_] = '\0';
    return true;
  }

  bool EndWithSlash() { return length_ > 0 && buffer_[length_ - 1] == '/' ? true : Append("/", 1); }

  // Drops the last component and keeps its leading '/'; the root stays.
  void DropLast() {
    // A trailing '/' is stepped over first, so "/home/" drops to "/" rather than staying put.
    if (length_ > 1 && buffer_[length_ - 1] == '/') --length_;
    while (length_ > 0 && buffer_[length_ - 1] != '/') --length_;
    // Keeps the leading '/' when the walk reached the start, so ".." from "/" stays at "/".
    if (length_ == 0) length_ = 1;
    buffer_[length_] = '\0';
  }

 private:
  char* buffer_;
  size_t size_;
  size_t length_;
};

// Appends the relative path segment by segment; false when the result would not fit.
bool AppendRelative(PathBuilder& full, const char* path) {
  // Traced with current directory "/home/a" and path "../b/./c": "/home/a/", then ".." gives
  // "/home/", "b/" gives "/home/b/", "." is skipped and "c" gives "/home/b/c".
  if (!full.EndWithSlash()) return false;
  while (*path != '\0') {
    const char* slash = strchr(path, '/');
    const size_t n = slash != nullptr ? static_cast<size_t>(slash - path) : strlen(path);
    if (n == 2 && path[0] == '.' && path[1] == '.') {
      full.DropLast();
    } else if (n != 0 && !(n == 1 && path[0] == '.')) {
      if (!full.Append(path, n) || (slash != nullptr && !full.Append("/", 1))) return false;
    }
    path += n + (slash != nullptr ? 1 : 0);
  }
  return true;
}

bool IsExistingDirectory(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

std::string CopyTarget(const char* source, const char* target) {
  // The target must be non-empty here because back() is read below; CopyFile rejects empty names
  // before calling.
  if (!IsExistingDirectory(target)) return target;
  const char* slash = strrchr(source, '/');
  std::string into = target;
  if (into.back() != '/') into += '/';
  // Source "a/b.txt" into directory "/tmp" gives "/tmp/b.txt".
  return into + (slash != nullptr ? slash + 1 : source);
}

}  // namespace

unsigned int ChangeFileAttributes(struct stat& status) {
  unsigned int attributes = 0;
  if ((status.st_mode & 0x4000) != 0) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if ((status.st_mode & 0x2000) != 0) attributes |= FILE_ATTRIBUTE_DEVICE;
  if ((status.st_mode & 0x8000) != 0) attributes |= FILE_ATTRIBUTE_NORMAL;
  // The same judgement SetFileAttributes makes, so setting what was read changes nothing.
  if ((status.st_mode & 0222) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

int SetFileTime(const char* path, const long*, const long* lastAccess, const long* lastWrite) {
  long access = lastAccess != nullptr ? *lastAccess : 0;
  long write = lastWrite != nullptr ? *lastWrite : 0;
  // A null times array makes utimensat set both times to the current time.
  if (access == 0 && write == 0) return utimensat(AT_FDCWD, path, nullptr, 0) == 0 ? 1 : 0;
  if (access == 0) access = write;
  if (write == 0) write = access;
  // Whole seconds only; the nanosecond fields are 0.
  const timespec times[2] = {{access, 0}, {write, 0}};
  return utimensat(AT_FDCWD, path, times, 0) == 0 ? 1 : 0;
}

unsigned int GetFileAttributes(const char* path) {
  struct stat status;
  if (path == nullptr || stat(path, &status) != 0) return INVALID_FILE_ATTRIBUTES;
  return ChangeFileAttributes(status);
}

unsigned int SetFileAttributes(const char* path, unsigned int attributes) {
  struct stat status;
  if (path == nullptr || stat(path, &status) != 0) return INVALID_FILE_ATTRIBUTES;
  const mode_t permissions = status.st_mode & 07777;
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  // Nothing is changed when the wish already holds: read-only means no write bit at all, writable
  // means the owner's write bit.
  if (readOnly ? (permissions & 0222) == 0 : (permissions & 0200) != 0) return 1;
  // Mode 0644 made read-only becomes 0444; mode 0444 made writable becomes 0644.
  const mode_t wanted = readOnly ? permissions & ~mode_t{0222} : permissions | 0200;
  return chmod(path, wanted) == 0 ? 1 : 0;
}

int MoveFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) {
    // ENOENT is set by hand so that GetLastError reports TL_FILE_NOT_FOUND for a missing name.
    errno = ENOENT;
    return 0;
  }
  return rename(from, to) == 0 ? 1 : 0;
}

int DeleteFile(const char* path) {
  if (path == nullptr) {
    errno = ENOENT;
    return 0;
  }
  return remove(path) == 0 ? 1 : 0;
}

int CopyFile(const char* source, const char* target, long failIfExists) {
  if (source == nullptr || target == nullptr || *source == '\0' || *target == '\0') {
    errno = ENOENT;
    return 0;
  }
  const int error = TL_CopyRegularFile(source, CopyTarget(source, target), failIfExists == 0);
  // The copy helper's result is stored as errno so the last-error functions can map it like any
  // system failure.
  errno = error;
  return error == 0 ? 1 : 0;
}

int _tl_system(const char* command) {
  if (command == nullptr) return -1;
  char converted[1024];
  size_t n = 0;
  bool quoted = false;
  for (const char* p = command; *p != '\0'; ++p) {
    if (*p == '\'') {
      quoted = !quoted;
      continue;
    }
    const bool escape = quoted && (*p == ' ' || *p == '(' || *p == ')');
    // Two bytes are needed for an escaped character; index 1023 is kept free for the terminator.
    if (n + (escape ? 2 : 1) > 1023) return -1;
    if (escape) converted[n++] = '\\';
    converted[n++] = *p;
  }
  converted[n] = '\0';
  return system(converted);
}

unsigned int GetFullPathName(const char* path, unsigned int size, char* buffer, char** filePart) {
  if (size == 0 || buffer == nullptr) return kNeedMore;
  memset(buffer, 0, size);
  // ERANGE means the current directory itself does not fit in size bytes.
  if (getcwd(buffer, size) == nullptr) return errno == EINVAL || errno == ERANGE ? kNeedMore : 0;
  PathBuilder full(buffer, size);
  if (path != nullptr && path[0] == '/') {
    const size_t length = strlen(path);
    // The buffer keeps the current directory in this case; only the returned length tells the
    // caller how much room is needed.
    if (length >= size) return static_cast<unsigned int>(length + 1);
    memcpy(buffer, path, length + 1);
  } else if (path != nullptr && *path != '\0' && !AppendRelative(full, path)) {
    return kNeedMore;
  }
  // Also splits on ':' and '\', although the path building above treats only '/' as a separator.
  if (filePart != nullptr) *filePart = AfterLastSeparator(buffer);
  return static_cast<unsigned int>(strlen(buffer));
}

}  // namespace pendrel
