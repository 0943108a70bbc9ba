#include "file/CDiskFile.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>

#include "file/TLFileError.h"
#include "file/TLFileHandle.h"
#include "file/TLFileOperation.h"
#include "file/TLFileStatus.h"
#include "mem/TLAllocator.h"

namespace pendrel {

namespace {

constexpr unsigned int kOpenExisting = 0x0001;
constexpr unsigned int kCreateAlways = 0x0002;
constexpr unsigned int kReadOnly = 0x0004;
constexpr unsigned int kCreateNew = 0x0008;
constexpr unsigned int kShareReadWrite = 3;
constexpr unsigned int kNormalAttributes = 0x80;

constexpr long kFillBufferBytes = 10485760;  // large fills repeat one 10 MiB pattern
constexpr long kMoveChunkBytes = 4194304;    // moves go through at most 4 MiB at a time

unsigned int CreationMode(unsigned int flags) {
  if (flags & (kOpenExisting | kReadOnly)) return OPEN_EXISTING;
  if (flags & kCreateAlways) return CREATE_ALWAYS;
  if (flags & kCreateNew) return CREATE_NEW;
  return OPEN_ALWAYS;
}

bool IsEmpty(const char* path) { return path == nullptr || *path == '\0'; }

unsigned int Low32(long value) { return static_cast<unsigned int>(static_cast<unsigned long>(value)); }

long High32(long value) { return static_cast<long>(static_cast<unsigned long>(value) >> 32); }

// What a system call that reported a failure gives.
long FailureIfReported(long positiveResult) {
  return GetLastError() != 0 ? TL_LastFailureCode() : positiveResult;
}

}  // namespace

CDiskFile::CDiskFile() : m_hFile(INVALID_HANDLE_VALUE), m_flags(0) {}

CDiskFile::~CDiskFile() { Close(); }

int CDiskFile::Open(const char* path, unsigned int flags) {
  if (IsEmpty(path)) return TL_FILE_BAD_PATH;
  Close();
  const unsigned int access = (flags & kReadOnly) ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  void* handle = CreateFile(path, access, kShareReadWrite, nullptr, CreationMode(flags), kNormalAttributes,
                            nullptr);
  if (handle == INVALID_HANDLE_VALUE) return TL_LastFailureCode();
  m_hFile = handle;
  m_flags = flags;
  return 0;
}

int CDiskFile::OpenMemFile(void*, int, int) { return TL_FILE_NOT_SUPPORTED; }

int CDiskFile::Close() {
  if (!IsOpen()) return 0;
  const int closed = CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  return closed ? 0 : TL_LastFailureCode();
}

int CDiskFile::IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

int CDiskFile::GetStatus(TLFileStatus& status) const {
  const long length = GetLength64();
  if (length < 0) return static_cast<int>(length);
  status.m_size = static_cast<int>(Low32(length));
  if (status.m_wantSize64) status.m_size64 = length;
  long changed = 0;
  long accessed = 0;
  long written = 0;
  if (!GetFileTime(m_hFile, &changed, &accessed, &written)) return TL_LastFailureCode();
  FillFileStatusTime(status, changed, accessed, written);
  return 0;
}

int CDiskFile::GetPosition() const { return _seek(0, FILE_CURRENT); }

int CDiskFile::Seek(int offset, unsigned int origin) { return _seek(offset, origin); }

int CDiskFile::_seek(int offset, unsigned int origin) const {
  assert(IsOpen());
  SetLastError(0);
  const int position = static_cast<int>(SetFilePointer(m_hFile, offset, nullptr, origin));
  if (position >= 0) return position;
  return static_cast<int>(FailureIfReported(TL_FILE_OUT_OF_RANGE));
}

long CDiskFile::GetPosition64() const { return _seek64(0, FILE_CURRENT); }

long CDiskFile::Seek64(long offset, unsigned int origin) { return _seek64(offset, origin); }

long CDiskFile::_seek64(long offset, unsigned int origin) const {
  assert(IsOpen());
  SetLastError(0);
  long high = High32(offset);
  const unsigned int low = SetFilePointer(m_hFile, offset, &high, origin);
  if (low == 0xFFFFFFFFu && GetLastError() != 0) return TL_LastFailureCode();
  return static_cast<long>((static_cast<unsigned long>(high) << 32) + low);
}

int CDiskFile::SetLength(int length, char fill) { return static_cast<int>(Resize(length, fill, false)); }

long CDiskFile::SetLength64(long length, char fill) { return Resize(length, fill, true); }

long CDiskFile::Resize(long length, char fill, bool is64) {
  const long end = is64 ? Seek64(0, FILE_END) : Seek(0, FILE_END);
  if (end < 0) return end;
  if (fill != 0 && end < length) {
    // A failed append is reported: the file did not get the length asked for.
    const long written = _write(nullptr, length - end, 1, fill, is64);
    if (written < 0) return written;
  } else {
    const long position = is64 ? Seek64(length, FILE_BEGIN) : Seek(static_cast<int>(length), FILE_BEGIN);
    if (position < 0) return position;
    if (!SetEndOfFile(m_hFile)) return TL_LastFailureCode();
  }
  if (const int flushed = Flush()) return flushed;
  return length;
}

int CDiskFile::GetLength() const {
  const long length = GetLength64();
  if (length < 0) return static_cast<int>(length);
  return length > INT_MAX ? TL_FILE_OUT_OF_RANGE : static_cast<int>(length);
}

long CDiskFile::GetLength64() const {
  assert(IsOpen());
  SetLastError(0);
  unsigned int high = 0;
  const unsigned int low = GetFileSize(m_hFile, &high);
  if (low == 0xFFFFFFFFu && GetLastError() != 0) return TL_LastFailureCode();
  return static_cast<long>((static_cast<unsigned long>(high) << 32) + low);
}

int CDiskFile::Read(void* buffer, int count) {
  assert(IsOpen() && buffer != nullptr);
  if (count <= 0) return 0;
  unsigned int done = 0;
  if (!ReadFile(m_hFile, buffer, static_cast<unsigned int>(count), &done, nullptr)) return TL_LastFailureCode();
  return static_cast<int>(done);
}

int CDiskFile::Write(const void* data, int length, int repeat, char fill) {
  return static_cast<int>(_write(data, length, repeat, fill, false));
}

long CDiskFile::Write64(const void* data, long length, int repeat, char fill) {
  return _write(data, length, repeat, fill, true);
}

long CDiskFile::_write(const void* data, long length, int repeat, char fill, bool is64) {
  assert(IsOpen() && repeat >= 1);
  if (length <= 0) return 0;
  long total = 0;
  if (__builtin_mul_overflow(length, static_cast<long>(repeat), &total)) return TL_FILE_OUT_OF_RANGE;
  if ((data != nullptr || !is64) && total > INT_MAX) return TL_FILE_OUT_OF_RANGE;
  const long last = data != nullptr ? WriteRepeated(data, static_cast<int>(length), repeat)
                                    : WriteFill(length, repeat, total, fill);
  return last <= 0 ? last : total;
}

// The last write's result: the length, or what stopped the writes.
long CDiskFile::WriteRepeated(const void* data, int length, long times) {
  int last = 0;
  for (long i = 0; i < times; ++i) {
    last = WriteToFile(data, length);
    if (last <= 0) break;
  }
  return last;
}

long CDiskFile::WriteFill(long length, int repeat, long total, char fill) {
  const long bufferBytes = std::min(length, kFillBufferBytes);
  char* buffer = static_cast<char*>(TL_Allocate(static_cast<unsigned int>(bufferBytes)));
  if (buffer == nullptr) return TL_FILE_NO_MEMORY;
  std::memset(buffer, fill, static_cast<std::size_t>(bufferBytes));
  long last;
  if (length > kFillBufferBytes) {
    last = WriteRepeated(buffer, static_cast<int>(kFillBufferBytes), total / kFillBufferBytes);
    const long rest = total % kFillBufferBytes;
    if (last > 0 && rest != 0) last = WriteRepeated(buffer, static_cast<int>(rest), 1);
  } else {
    last = WriteRepeated(buffer, static_cast<int>(length), repeat);
  }
  TL_Deallocate(buffer, 0);
  return last;
}

int CDiskFile::WriteToFile(const void* data, int length) {
  assert(IsOpen() && data != nullptr);
  if (length <= 0) return 0;
  unsigned int done = 0;
  if (!WriteFile(m_hFile, data, static_cast<unsigned int>(length), &done, nullptr)) return TL_LastFailureCode();
  return done < static_cast<unsigned int>(length) ? TL_FILE_DISK_FULL : length;
}

int CDiskFile::Flush() {
  assert(IsOpen());
  return FlushFileBuffers(m_hFile) ? 0 : TL_LastFailureCode();
}

CFileBase* CDiskFile::Duplicate(const char*, unsigned int) const { return nullptr; }

void* CDiskFile::GetDataBuffer() { return nullptr; }

void* CDiskFile::GetCurDataBuffer(int&) { return nullptr; }

int CDiskFile::CopyTo(const char* ownPath, const char* target) {
  if (IsEmpty(target)) return TL_FILE_BAD_PATH;
  return TL_CopyFile(ownPath, target, 0);
}

int CDiskFile::CopyFrom(const char* ownPath, const char* source) {
  if (IsEmpty(source)) return TL_FILE_BAD_PATH;
  const int copied = TL_CopyFile(source, ownPath, 0);
  if (IsOpen()) {
    // The copy lands by renaming a new file into place; the handle still names the old one.
    if (copied == 0) {
      if (const int reopened = Open(ownPath, (m_flags & kReadOnly) | kOpenExisting)) return reopened;
    }
    Seek64(0, FILE_BEGIN);
  }
  return copied;
}

int CDiskFile::MoveData(long source, long target, long length, char fill) {
  assert(IsOpen());
  if (source == target) return 0;
  if (source < 0 || target < 0 || length < 0) return TL_FILE_MOVE_OUT_OF_RANGE;
  if (length > 0) {
    if (const int moved = MoveChunks(source, target, length)) return moved;
  }
  if (source > target) return FillAt(target + length, source - target, fill);
  return FillAt(source, target - source, fill);
}

int CDiskFile::MoveChunks(long source, long target, long length) {
  int chunk = static_cast<int>(std::min(length, kMoveChunkBytes));
  char* buffer = nullptr;
  while (chunk > 0 && (buffer = static_cast<char*>(TL_Allocate(static_cast<unsigned int>(chunk)))) == nullptr) {
    chunk /= 2;
  }
  if (buffer == nullptr) return TL_FILE_NO_MEMORY;
  // Towards the start the front moves first, towards the end the back, so nothing is overwritten
  // before it was read.
  const bool towardsStart = source > target;
  int result = 0;
  for (long done = 0; done < length && result == 0;) {
    const int count = static_cast<int>(std::min(length - done, static_cast<long>(chunk)));
    const long at = towardsStart ? done : length - done - count;
    result = _move_data(source + at, target + at, buffer, count);
    done += count;
  }
  TL_Deallocate(buffer, 0);
  return result;
}

int CDiskFile::FillAt(long offset, long count, char fill) {
  if (Seek64(offset, FILE_BEGIN) != offset) return TL_FILE_MOVE_FAILED;
  return Write64(nullptr, count, 1, fill) == count ? 0 : TL_FILE_MOVE_FAILED;
}

int CDiskFile::_move_data(long source, long target, char* buffer, int count) {
  if (Seek64(source, FILE_BEGIN) != source || Read(buffer, count) != count) return TL_FILE_MOVE_FAILED;
  if (Seek64(target, FILE_BEGIN) != target || WriteToFile(buffer, count) != count) return TL_FILE_MOVE_FAILED;
  return 0;
}

}  // namespace pendrel
