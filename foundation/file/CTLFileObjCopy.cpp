// The operations of the file object that move data within a file or between files.
#include <climits>

#include "file/CFileBase.h"
#include "file/CTLFileObj.h"
#include "file/TLFileError.h"
#include "mem/TLAllocator.h"

namespace pendrel {

namespace {

constexpr int kCopyChunk = 1048576;

// A pooled buffer released when it goes.
class ChunkBuffer {
 public:
  explicit ChunkBuffer(int size) : m_data(static_cast<char*>(TL_Allocate(static_cast<unsigned int>(size)))) {}
  ~ChunkBuffer() {
    if (m_data != nullptr) TL_Deallocate(m_data, 0);
  }
  ChunkBuffer(const ChunkBuffer&) = delete;
  ChunkBuffer& operator=(const ChunkBuffer&) = delete;
  char* data() const { return m_data; }

 private:
  char* m_data;
};

}  // namespace

int CTLFileObj::Insert(const void* data, int length, int repeat, char fill) {
  if (const int refused = Refuse(true, true)) return refused;
  if (length == 0) return 0;
  const long total = static_cast<long>(length) * (repeat < 1 ? 1 : repeat);
  if (total > INT_MAX || total < -INT_MAX) return TL_FILE_OUT_OF_RANGE;
  const long end = GetLength64();
  const long position = m_pFile->GetPosition64();
  if (end < 0 || position < 0) return 0;
  const long tail = end - position;
  if (total > 0) {
    const long grown = SetLength64(end + total, 0);
    if (grown < 0) return static_cast<int>(grown);
    if (tail > 0) {
      const int moved = m_pFile->MoveData(position, position + total, tail, fill);
      if (moved < 0) return moved;
    }
    const long sought = Seek64(position, 0);
    if (sought < 0) return static_cast<int>(sought);
    return Write(data, length, repeat, fill);
  }
  const long cut = -total;
  if (cut > position) return TL_FILE_MOVE_OUT_OF_RANGE;
  int moved = 0;
  if (tail > 0) {
    moved = m_pFile->MoveData(position, position - cut, tail, fill);
    if (moved < 0) return moved;
  }
  const long shrunk = SetLength64(end - cut > 0 ? end - cut : 0, 0);
  return shrunk < 0 ? static_cast<int>(shrunk) : moved;
}

int CTLFileObj::MoveData(int offset, long length, char fill) {
  if (const int refused = Refuse(true, false)) return refused;
  const long position = m_pFile->GetPosition64();
  const long end = GetLength64();
  if (position < 0 || end < 0) return TL_FILE_MOVE_OUT_OF_RANGE;
  if (length < 0 || position + length > end || position + offset < 0 || position + offset + length > end) {
    return TL_FILE_MOVE_OUT_OF_RANGE;
  }
  return m_pFile->MoveData(position, position + offset, length, fill);
}

int CTLFileObj::CopyTo(const char* target) {
  if (const int refused = Refuse(false, false)) return refused;
  return m_pFile->CopyTo(m_strFilePath.c_str(), target);
}

int CTLFileObj::CopyFrom(const char* source) {
  if (const int refused = Refuse(true, false)) return refused;
  return m_pFile->CopyFrom(m_strFilePath.c_str(), source);
}

int CTLFileObj::CopyFromFile(CTLFileObj* source) {
  if (!IsOpen()) return TL_FILE_NOT_OPEN;
  if (source == nullptr || !source->IsOpen()) return TL_FILE_INVALID_FILE;
  const int emptied = SetLength(0, 0);
  if (emptied < 0) return emptied;
  return CopyFileContent(source);
}

int CTLFileObj::CopyFileContent(CTLFileObj* source) {
  const int length = source->GetLength();
  if (length < 1) return length;
  ChunkBuffer buffer(length < kCopyChunk ? length : kCopyChunk);
  if (buffer.data() == nullptr) return TL_FILE_NO_MEMORY;
  const long rewound = source->Seek64(0, 0);
  if (rewound < 0) return static_cast<int>(rewound);
  const long home = Seek64(0, 0);
  if (home < 0) return static_cast<int>(home);
  // A short or failed step ends the copy with its code, never with the source's length.
  for (int done = 0; done < length;) {
    const int chunk = length - done < kCopyChunk ? length - done : kCopyChunk;
    const int got = source->Read(buffer.data(), chunk);
    if (got != chunk) return got < 0 ? got : TL_FILE_IO_ERROR;
    const int put = Write(buffer.data(), chunk, 1, 0);
    if (put != chunk) return put < 0 ? put : TL_FILE_DISK_FULL;
    done += chunk;
  }
  return length;
}

int CTLFileObj::OpenMemFromFile(CTLFileObj* source) {
  if (IsOpen()) return TL_FILE_ALREADY_OPEN;
  if (source == nullptr || !source->IsOpen()) return TL_FILE_INVALID_FILE;
  return OpenMemFile(source->m_pFile, 0, -2);
}

int CTLFileObj::CloneToMemFile(CTLFileObj*& clone) {
  if (IsValidFile() == 0) return TL_FILE_INVALID_FILE;
  clone = CreateFileObj();
  if (clone == nullptr) return TL_FILE_NO_MEMORY;
  const int rc = clone->OpenMemFromFile(this);
  if (rc < 0) {
    delete clone;
    clone = nullptr;
  }
  return rc;
}

int CTLFileObj::OpenCloneFile(const char* path, CTLFileObj*& clone, unsigned int flags) {
  clone = CreateFileObj();
  if (clone == nullptr) return TL_FILE_NO_MEMORY;
  if (clone->Open(path, flags != 0 ? flags : m_nOpenFlags) < 0) {
    delete clone;
    clone = nullptr;
    return TL_FILE_FAILED;
  }
  return 0;
}

}  // namespace pendrel
