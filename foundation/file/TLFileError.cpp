/*
 * Translates system error numbers into the file layer's result codes and keeps the per-thread last
 * error in errno. TL_FileErrorCode groups related numbers under one code; the other functions read
 * or write errno through it. SetLastError stores a raw number and GetLastError hands back its
 * mapped code, so setting ENOENT reads back as TL_FILE_NOT_FOUND.
 */
#include "file/TLFileError.h"

#include <cerrno>

namespace pendrel {

int TL_FileErrorCode(int systemError) {
  switch (systemError) {
    case ENOENT:
    case EISDIR:
      return TL_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return TL_FILE_BAD_PATH;
    case ENFILE:
    case EMFILE:
    case EMLINK:
      return TL_FILE_TOO_MANY_OPEN;
    case EPERM:
    case ENOTEMPTY:
      return TL_FILE_ACCESS_DENIED;
    case EXDEV:
      return TL_FILE_CROSS_DEVICE;
    case EIO:
    case ENXIO:
    case ENOTTY:
    case ENOSPC:
      return TL_FILE_IO_ERROR;
    case ETXTBSY:
    case ENOLCK:
      return TL_FILE_LOCK_VIOLATION;
    case EEXIST:
      return TL_FILE_EXISTS;
    case ENODEV:
    case ENOSYS:
      return TL_FILE_NOT_SUPPORTED;
    case EFBIG:
      return TL_FILE_OUT_OF_RANGE;
    case EBADF:
    case EACCES:
    case EROFS:
      return TL_FILE_READ_ONLY;
    case ENOMEM:
      return TL_FILE_NO_MEMORY;
    case E2BIG:
    case EFAULT:
    case EINVAL:
    case EDOM:
      return TL_FILE_INVALID_ARGUMENT;
    case EDEADLK:
    case EBUSY:
    case EAGAIN:
    case ENOSR:
      return TL_FILE_BUSY;
    case ESRCH:
    case EINTR:
    case ECHILD:
    case ERANGE:
    case EOVERFLOW:
      return TL_FILE_SYSTEM_FAILURE;
    case ENOEXEC:
      return TL_FILE_NOT_EXECUTABLE;
    case ESPIPE:
    case EPIPE:
      return TL_FILE_PIPE_ERROR;
    // Reached for 0 and for every number not listed above, so a caller cannot tell "no error" from
    // "unmapped error" by this value alone.
    default:
      return 0;
  }
}

void SetLastError(unsigned int error) { errno = static_cast<int>(error); }

unsigned int GetLastError() { return static_cast<unsigned int>(TL_FileErrorCode(errno)); }

unsigned int GetFileErrorID() { return GetLastError(); }

int TL_LastFailureCode() {
  const int code = TL_FileErrorCode(errno);
  // Unmapped or cleared errno still yields a failure code, since 0 would read as success to
  // callers.
  return code != 0 ? code : TL_FILE_FAILED;
}

}  // namespace pendrel
