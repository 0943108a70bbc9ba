#include "file/TLMemFileData.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "file/CDiskFile.h"
#include "file/TLFileCopy.h"
#include "file/TLFileError.h"

namespace pendrel {

namespace {

constexpr unsigned int kExistingReadOnly = 0x0005;

bool IsEmpty(const char* path) { return path == nullptr || *path == '\0'; }

}  // namespace

int TL_MemSeekPosition(int position, int length, int offset, unsigned int origin) {
  unsigned int base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = static_cast<unsigned int>(position); break;
    case 2: base = static_cast<unsigned int>(length); break;
    default: return position;
  }
  return static_cast<int>(base + static_cast<unsigned int>(offset));
}

int TL_MemCheckWrite(int position, long total) {
  if (total < 1 || position < 0) return TL_FILE_OUT_OF_RANGE;
  if (static_cast<long>(position) + total > INT_MAX) return TL_FILE_OUT_OF_RANGE;
  return 0;
}

void TL_MemWriteCopies(char* at, const void* data, int length, int repeat, char fill) {
  if (data == nullptr) {
    std::memset(at, static_cast<unsigned char>(fill), static_cast<std::size_t>(length) * static_cast<std::size_t>(repeat));
    return;
  }
  for (int i = 0; i < repeat; ++i) std::memmove(at + static_cast<long>(i) * length, data, static_cast<std::size_t>(length));
}

char* TL_MemCurrent(char* data, int length, int position, int& count) {
  if (data == nullptr || position < 0 || position >= length) return nullptr;
  if (count < 1 || count > length - position) count = length - position;
  return data + position;
}

int TL_MemMoveData(char* data, int length, long source, long target, long count, char fill) {
  if (source < 0 || target < 0 || count < 0 || source + count > length || target + count > length) {
    return TL_FILE_MOVE_OUT_OF_RANGE;
  }
  if (source == target) return 0;
  std::memmove(data + target, data + source, static_cast<std::size_t>(count));
  const long shift = source < target ? target - source : source - target;
  const long uncovered = source < target ? source : target + count;
  std::memset(data + uncovered, static_cast<unsigned char>(fill), static_cast<std::size_t>(shift));
  return 0;
}

const char* TL_MemPathOr(const char* ownPath, const char* path) {
  if (!IsEmpty(path)) return path;
  return IsEmpty(ownPath) ? nullptr : ownPath;
}

int TL_MemSaveToDisk(const char* ownPath, const char* target, const char* data, int length) {
  const char* path = TL_MemPathOr(ownPath, target);
  if (path == nullptr) return TL_FILE_BAD_PATH;
  const int error = TL_ReplaceFileContent(path, data, length > 0 ? static_cast<std::size_t>(length) : 0);
  if (error == 0) return 0;
  const int code = TL_FileErrorCode(error);
  return code != 0 ? code : TL_FILE_FAILED;
}

int TL_MemLoadDiskFile(const char* path, const std::function<char*(int)>& makeBuffer) {
  CDiskFile disk;
  const int opened = disk.Open(path, kExistingReadOnly);
  if (opened < 0) return opened;
  const int length = disk.GetLength();
  if (length < 0) return length;
  char* buffer = makeBuffer(length);
  if (buffer == nullptr) return TL_FILE_NO_MEMORY;
  for (int done = 0; done < length;) {
    const int got = disk.Read(buffer + done, length - done);
    if (got < 0) return got;
    if (got == 0) return TL_FILE_IO_ERROR;
    done += got;
  }
  return 0;
}

}  // namespace pendrel
