#include "file/CMemFileBase.h"

#include <cstdint>
#include <cstring>

#include "file/TLFileError.h"
#include "file/TLFileStatus.h"
#include "file/TLMemFileData.h"
#include "mem/TLAllocator.h"

namespace pendrel {

struct TLMemFileHead {
  std::int32_t length;
  std::int32_t position;
  char* data;

  char* Area() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

using Head = TLMemFileHead;

// A zeroed block of length bytes after its head, or null.
Head* NewBlock(int length) {
  const unsigned long bytes = sizeof(Head) + static_cast<unsigned long>(length);
  if (length < 0 || bytes > 0x7FFFFFFFul) return nullptr;
  void* raw = TL_Allocate(static_cast<unsigned int>(bytes));
  if (raw == nullptr) return nullptr;
  std::memset(raw, 0, bytes);
  Head* block = static_cast<Head*>(raw);
  block->length = length;
  block->data = block->Area();
  return block;
}

void FreeBlock(Head* block) {
  if (block != nullptr) TL_Deallocate(block, 0);
}

}  // namespace

CMemFileBase::CMemFileBase() : m_pData(nullptr) {}

CMemFileBase::~CMemFileBase() { FreeMemory(); }

bool CMemFileBase::IsAttached() const { return m_pData != nullptr && m_pData->data != m_pData->Area(); }

void CMemFileBase::Adopt(Head* block) {
  FreeMemory();
  m_pData = block;
}

int CMemFileBase::LoadDiskFile(const char* path, Head*& block) {
  block = nullptr;
  const int rc = TL_MemLoadDiskFile(path, [&block](int length) {
    block = NewBlock(length);
    return block != nullptr ? block->data : nullptr;
  });
  if (rc < 0) {
    FreeBlock(block);
    block = nullptr;
  }
  return rc;
}

int CMemFileBase::Open(const char* path, unsigned int) {
  Head* block = nullptr;
  const int loaded = (path != nullptr && *path != '\0') ? LoadDiskFile(path, block) : 0;
  if (loaded == TL_FILE_NO_MEMORY) return TL_FILE_NO_MEMORY;
  if (block == nullptr) block = NewBlock(0);
  if (block == nullptr) return TL_FILE_NO_MEMORY;
  Adopt(block);
  return 0;
}

int CMemFileBase::OpenMemFile(void* source, int length, int minimum) {
  Head* block = NewBlock(length > minimum ? length : minimum);
  if (block == nullptr) return TL_FILE_NO_MEMORY;
  if (source != nullptr && length > 0) std::memcpy(block->data, source, static_cast<std::size_t>(length));
  Adopt(block);
  return 0;
}

int CMemFileBase::OpenFromObj(CFileBase* other) {
  const int length = other->GetLength();
  if (length < 0) return length;
  Head* block = NewBlock(length);
  if (block == nullptr) return TL_FILE_NO_MEMORY;
  if (length > 0) {
    other->Seek(0, 0);
    const int got = other->Read(block->data, length);
    if (got != length) {
      FreeBlock(block);
      return got < 0 ? got : TL_FILE_IO_ERROR;
    }
  }
  Adopt(block);
  return 0;
}

int CMemFileBase::AttachBuffer(char* buffer, int length) {
  if (length < 0 || (buffer == nullptr && length != 0)) return TL_FILE_INVALID_ARGUMENT;
  Head* block = NewBlock(0);
  if (block == nullptr) return TL_FILE_NO_MEMORY;
  if (buffer != nullptr) block->data = buffer;
  block->length = length;
  Adopt(block);
  return 0;
}

int CMemFileBase::Close() {
  FreeMemory();
  return 0;
}

void CMemFileBase::FreeMemory() {
  FreeBlock(m_pData);
  m_pData = nullptr;
}

void CMemFileBase::ClearMember() { m_pData = nullptr; }

int CMemFileBase::IsOpen() const { return m_pData != nullptr; }

int CMemFileBase::GetStatus(TLFileStatus& status) const {
  status.m_size = GetLength();
  if (status.m_wantSize64) status.m_size64 = GetLength();
  return 0;
}

int CMemFileBase::_GetDataHead(int index) const {
  if (m_pData == nullptr) return 0;
  return index == 0 ? m_pData->length : m_pData->position;
}

void CMemFileBase::_SetDataHead(int index, int value) {
  if (m_pData == nullptr) return;
  (index == 0 ? m_pData->length : m_pData->position) = value;
}

char* CMemFileBase::_GetDataBuffer() const { return m_pData != nullptr ? m_pData->data : nullptr; }

int CMemFileBase::GetPosition() const { return _GetDataHead(1); }

int CMemFileBase::GetLength() const { return _GetDataHead(0); }

int CMemFileBase::Seek(int offset, unsigned int origin) {
  const int position = TL_MemSeekPosition(GetPosition(), GetLength(), offset, origin);
  _SetDataHead(1, position);
  return position;
}

int CMemFileBase::_AllocMemory(int length) {
  if (length < 0) return TL_FILE_OUT_OF_RANGE;
  if (m_pData != nullptr && m_pData->length == length) return 0;
  // The caller's buffer is never reallocated nor written past its end.
  if (IsAttached()) return TL_FILE_NOT_SUPPORTED;
  Head* block = NewBlock(length);
  if (block == nullptr) return TL_FILE_NO_MEMORY;
  if (m_pData != nullptr) {
    block->position = m_pData->position < length ? m_pData->position : length;
    const int kept = m_pData->length < length ? m_pData->length : length;
    std::memcpy(block->data, m_pData->data, static_cast<std::size_t>(kept));
  }
  Adopt(block);
  return 0;
}

int CMemFileBase::SetLength(int length, char fill) {
  const int old = GetLength();
  const int rc = _AllocMemory(length);
  if (rc < 0) return rc;
  if (length > old && fill != 0) std::memset(m_pData->data + old, static_cast<unsigned char>(fill), static_cast<std::size_t>(length - old));
  if (GetPosition() > length) _SetDataHead(1, length);
  return 0;
}

int CMemFileBase::Read(void* buffer, int count) {
  if (count <= 0) return 0;
  char* at = static_cast<char*>(GetCurDataBuffer(count));
  if (at == nullptr) return 0;
  std::memcpy(buffer, at, static_cast<std::size_t>(count));
  _SetDataHead(1, GetPosition() + count);
  return count;
}

int CMemFileBase::Write(const void* data, int length, int repeat, char fill) {
  if (length < 1) return 0;
  const long total = static_cast<long>(length) * (repeat < 1 ? 1 : repeat);
  if (total > 0x7FFFFFFFL) return TL_FILE_OUT_OF_RANGE;
  const int position = GetPosition();
  const int refused = TL_MemCheckWrite(position, total);
  if (refused < 0) return refused;
  const int end = position + static_cast<int>(total);
  if (end > GetLength()) {
    // Data inside our own block must be found again after the block moves.
    const char* old = _GetDataBuffer();
    const char* from = static_cast<const char*>(data);
    const bool inside = from != nullptr && old != nullptr && from >= old && from < old + GetLength();
    const long offset = inside ? from - old : 0;
    const int rc = SetLength(end, fill);
    if (rc < 0) return rc;
    if (inside) data = _GetDataBuffer() + offset;
  }
  TL_MemWriteCopies(_GetDataBuffer() + position, data, length, repeat < 1 ? 1 : repeat, fill);
  _SetDataHead(1, end);
  return static_cast<int>(total);
}

int CMemFileBase::Flush() { return 0; }

CFileBase* CMemFileBase::Duplicate(const char*, unsigned int) const {
  auto* copy = new CMemFileBase;
  if (GetLength() > 0) {
    if (copy->OpenMemFile(_GetDataBuffer(), GetLength(), 0) < 0) {
      delete copy;
      return nullptr;
    }
    copy->_SetDataHead(1, GetPosition());
  }
  return copy;
}

void* CMemFileBase::GetDataBuffer() { return _GetDataBuffer(); }

void* CMemFileBase::GetCurDataBuffer(int& count) {
  return TL_MemCurrent(_GetDataBuffer(), GetLength(), GetPosition(), count);
}

int CMemFileBase::CopyTo(const char* ownPath, const char* target) {
  return TL_MemSaveToDisk(ownPath, target, _GetDataBuffer(), GetLength());
}

int CMemFileBase::CopyFrom(const char* ownPath, const char* source) {
  const char* path = TL_MemPathOr(ownPath, source);
  if (path == nullptr) return TL_FILE_BAD_PATH;
  if (IsAttached()) return TL_FILE_NOT_SUPPORTED;
  Head* block = nullptr;
  const int rc = LoadDiskFile(path, block);
  if (rc < 0) return rc;
  Adopt(block);
  return 0;
}

int CMemFileBase::MoveData(long source, long target, long length, char fill) {
  return TL_MemMoveData(_GetDataBuffer(), GetLength(), source, target, length, fill);
}

}  // namespace pendrel
