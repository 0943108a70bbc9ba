/*
 * Maps Windows-style handle calls onto POSIX descriptors wrapped in C streams. CreateFile chooses
 * open flags and a matching stream mode, then OpenStream opens the descriptor and wraps it with
 * fdopen. Every later call recovers the descriptor through Descriptor and uses read, write, lseek,
 * ftruncate or fstat on it directly; only flushing and closing use the stream. 64-bit positions
 * travel as two 32-bit halves, split by Low32 and High32.
 */
#include "file/TLFileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace pendrel {

namespace {

bool IsValid(void* handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

FILE* Stream(void* handle) { return static_cast<FILE*>(handle); }

// The descriptor of a valid handle; -1 with ENOENT for an invalid one.
int Descriptor(void* handle) {
  if (!IsValid(handle)) {
    errno = ENOENT;
    return -1;
  }
  // Every descriptor-based call depends on the handle being a FILE* from OpenStream.
  return fileno(Stream(handle));
}

// How one stream is opened: the open flags and the matching stream mode.
struct OpenWay {
  int flags;
  const char* mode;
};

// Used when the file is opened as it is; ReadWay and WriteWay differ only in whether the stream
// may create or empty the file.
OpenWay ReadWay(bool write) { return write ? OpenWay{O_RDWR, "r+b"} : OpenWay{O_RDONLY, "rb"}; }
OpenWay WriteWay(bool write) { return write ? OpenWay{O_RDWR, "w+b"} : OpenWay{O_WRONLY, "wb"}; }

void* OpenStream(const char* path, OpenWay way, int extraFlags) {
  // Mode 0666 is reduced by the process umask; O_CLOEXEC keeps the descriptor from leaking into
  // child processes.
  const int fd = open(path, way.flags | extraFlags | O_CLOEXEC, 0666);
  if (fd < 0) return INVALID_HANDLE_VALUE;
  FILE* stream = fdopen(fd, way.mode);
  if (stream == nullptr) {
    // close may overwrite errno, so the fdopen failure reason is saved and restored for the last
    // error.
    const int error = errno;
    close(fd);
    errno = error;
    return INVALID_HANDLE_VALUE;
  }
  return stream;
}

// Opens an existing file, or creates a missing one without ever emptying a file that appeared
// in between.
void* OpenAlways(const char* path, bool write) {
  // Opening without creating comes first; on ENOENT the file is created with O_EXCL, and on EEXIST
  // someone made it in between, so the loop tries opening again. The 16 attempts bound a name that
  // keeps appearing and vanishing.
  for (int attempt = 0; attempt < 16; ++attempt) {
    void* handle = OpenStream(path, ReadWay(write), 0);
    if (handle != INVALID_HANDLE_VALUE || errno != ENOENT) return handle;
    handle = OpenStream(path, WriteWay(write), O_CREAT | O_EXCL);
    if (handle != INVALID_HANDLE_VALUE || errno != EEXIST) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

// 0x100000005 gives 5.
unsigned int Low32(long value) { return static_cast<unsigned int>(static_cast<unsigned long>(value)); }

long High32(long value) {
  // 0x100000005 gives 1; the cast through int sign-extends the high half.
  return static_cast<long>(static_cast<int>(static_cast<unsigned long>(value) >> 32));
}

int CloseStream(void* handle) {
  if (!IsValid(handle)) {
    errno = ENOENT;
    return 0;
  }
  return fclose(Stream(handle)) == 0 ? 1 : 0;
}

}  // namespace

void* CreateFile(const char* path, unsigned int access, unsigned int, unsigned int*,
                 unsigned int creation, unsigned int, void*) {
  if (path == nullptr) {
    errno = ENOENT;
    return INVALID_HANDLE_VALUE;
  }
  const bool write = (access & GENERIC_WRITE) != 0;
  switch (creation) {
    case CREATE_NEW:
      return OpenStream(path, WriteWay(write), O_CREAT | O_EXCL);
    case CREATE_ALWAYS:
      return OpenStream(path, WriteWay(write), O_CREAT | O_TRUNC);
    case OPEN_ALWAYS:
      return OpenAlways(path, write);
    case TRUNCATE_EXISTING:
      // No O_CREAT here, so a missing file fails with ENOENT.
      return OpenStream(path, WriteWay(write), O_TRUNC);
    default:
      // Covers OPEN_EXISTING and any unknown creation value.
      return OpenStream(path, ReadWay(write), 0);
  }
}

int ReadFile(void* handle, void* buffer, unsigned int count, unsigned int* done, unsigned int*) {
  if (done != nullptr) *done = 0;
  const int fd = Descriptor(handle);
  if (fd < 0) return 0;
  ssize_t n;
  do {
    // A read interrupted by a signal is retried rather than reported.
    n = read(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  // A failed call leaves -1 here, which becomes 0xFFFFFFFF.
  if (done != nullptr) *done = static_cast<unsigned int>(n);
  return n < 0 ? 0 : 1;
}

int WriteFile(void* handle, const void* buffer, unsigned int count, unsigned int* done,
              unsigned int*) {
  if (done != nullptr) *done = 0;
  const int fd = Descriptor(handle);
  if (fd < 0) return 0;
  ssize_t n;
  do {
    n = write(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  if (done != nullptr) *done = static_cast<unsigned int>(n);
  return n < 0 ? 0 : 1;
}

unsigned int SetFilePointer(void* handle, long offset, long* high, unsigned int origin) {
  const int fd = Descriptor(handle);
  if (fd < 0) return 0xFFFFFFFFu;
  if (high != nullptr) {
    // The halves are recombined as a 64-bit offset: offset -16 with *high -1 gives 0xFFFFFFF0 +
    // 0xFFFFFFFF00000000, which is -16 again.
    const unsigned long combined =
        static_cast<unsigned long>(Low32(offset)) + (static_cast<unsigned long>(Low32(*high)) << 32);
    offset = static_cast<long>(combined);
  }
  // The origins 0, 1 and 2 are passed as SEEK_SET, SEEK_CUR and SEEK_END, which have those values.
  const off_t position = lseek(fd, offset, static_cast<int>(origin));
  if (position < 0) return 0xFFFFFFFFu;
  if (high != nullptr) *high = High32(position);
  return Low32(position);
}

int SetEndOfFile(void* handle) {
  const int fd = Descriptor(handle);
  if (fd < 0) return 0;
  // The descriptor's position is used, so SetFilePointer's result governs where the file ends.
  const off_t position = lseek(fd, 0, SEEK_CUR);
  if (position < 0) return 0;
  return ftruncate(fd, position) == 0 ? 1 : 0;
}

unsigned int GetFileSize(void* handle, unsigned int* high) {
  if (high != nullptr) *high = 0;
  const int fd = Descriptor(handle);
  if (fd < 0) return 0xFFFFFFFFu;
  // The current position is saved and restored, because measuring the size moves the descriptor to
  // the end.
  const off_t here = lseek(fd, 0, SEEK_CUR);
  if (here < 0) return 0xFFFFFFFFu;
  const off_t size = lseek(fd, 0, SEEK_END);
  if (size < 0 || lseek(fd, here, SEEK_SET) < 0) return 0xFFFFFFFFu;
  // Low32 drops High32's sign extension so *high stays an unsigned 32-bit half.
  if (high != nullptr) *high = Low32(High32(size));
  return Low32(size);
}

int FlushFileBuffers(void* handle) {
  if (!IsValid(handle)) {
    errno = ENOENT;
    return 0;
  }
  return fflush(Stream(handle)) == 0 ? 1 : 0;
}

int CloseHandle(void* handle) { return CloseStream(handle); }

int CloseFile(void* handle) { return CloseStream(handle); }

int GetFileTime(void* handle, long* creation, long* lastAccess, long* lastWrite) {
  const int fd = Descriptor(handle);
  struct stat status;
  // A failed Descriptor leaves ENOENT; a failed fstat leaves its own errno.
  if (fd < 0 || fstat(fd, &status) != 0) return 0;
  if (creation != nullptr) *creation = status.st_ctime;
  if (lastAccess != nullptr) *lastAccess = status.st_atime;
  if (lastWrite != nullptr) *lastWrite = status.st_mtime;
  return 1;
}

}  // namespace pendrel
