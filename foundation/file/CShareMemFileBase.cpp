#include "file/CShareMemFileBase.h"

#include <cstring>

#include "file/TLFileError.h"
#include "file/TLFileStatus.h"
#include "file/TLMemFileData.h"
#include "mem/TLShareMem.h"

namespace pendrel {

namespace {

int UsableLength(char* block) {
  const unsigned long size = TL_ShareMemSize(block);
  return size > 0x7FFFFFFFul ? 0x7FFFFFFF : static_cast<int>(size);
}

}  // namespace

CShareMemFileBase::CShareMemFileBase() : m_pData(nullptr), m_nPosition(0) {}

CShareMemFileBase::~CShareMemFileBase() { Close(); }

int CShareMemFileBase::Open(const char* path, unsigned int) {
  char* block = nullptr;
  bool empty = false;
  const int rc = TL_MemLoadDiskFile(path, [&](int length) -> char* {
    empty = length == 0;
    if (!empty) block = static_cast<char*>(TL_AllocShareMem(static_cast<unsigned long>(length), path));
    return block;
  });
  if (rc < 0) {
    TL_DeleteShareMem(block);
    return empty ? TL_FILE_EMPTY_SOURCE : rc;
  }
  Close();
  m_pData = block;
  return 0;
}

int CShareMemFileBase::OpenMemFile(void*, int, int) { return TL_FILE_NOT_SUPPORTED; }

int CShareMemFileBase::Close() {
  if (m_pData != nullptr) TL_DeleteShareMem(m_pData);
  ClearMember();
  return 0;
}

void CShareMemFileBase::ClearMember() {
  m_pData = nullptr;
  m_nPosition = 0;
}

int CShareMemFileBase::IsOpen() const { return m_pData != nullptr; }

int CShareMemFileBase::GetStatus(TLFileStatus& status) const {
  status.m_size = GetLength();
  if (status.m_wantSize64) status.m_size64 = GetLength();
  return 0;
}

int CShareMemFileBase::GetPosition() const { return m_nPosition; }

int CShareMemFileBase::Seek(int offset, unsigned int origin) {
  m_nPosition = TL_MemSeekPosition(m_nPosition, GetLength(), offset, origin);
  return m_nPosition;
}

int CShareMemFileBase::SetLength(int, char) { return TL_FILE_NOT_SUPPORTED; }

int CShareMemFileBase::GetLength() const { return m_pData != nullptr ? UsableLength(m_pData) : 0; }

int CShareMemFileBase::Read(void* buffer, int count) {
  if (count <= 0) return 0;
  char* at = static_cast<char*>(GetCurDataBuffer(count));
  if (at == nullptr) return 0;
  std::memcpy(buffer, at, static_cast<std::size_t>(count));
  m_nPosition += count;
  return count;
}

int CShareMemFileBase::Write(const void* data, int length, int repeat, char fill) {
  if (length < 1) return 0;
  if (repeat < 1) repeat = 1;
  const long total = static_cast<long>(length) * repeat;
  if (total > 0x7FFFFFFFL) return TL_FILE_OUT_OF_RANGE;
  const int refused = TL_MemCheckWrite(m_nPosition, total);
  if (refused < 0) return refused;
  if (m_nPosition + total > GetLength()) return SetLength(m_nPosition + static_cast<int>(total), fill);
  TL_MemWriteCopies(m_pData + m_nPosition, data, length, repeat, fill);
  m_nPosition += static_cast<int>(total);
  return static_cast<int>(total);
}

int CShareMemFileBase::Flush() { return 0; }

CFileBase* CShareMemFileBase::Duplicate(const char* path, unsigned int flags) const {
  auto* copy = new CShareMemFileBase;
  if (copy->Open(path, flags) < 0) {
    delete copy;
    return nullptr;
  }
  return copy;
}

void* CShareMemFileBase::GetDataBuffer() { return m_pData; }

void* CShareMemFileBase::GetCurDataBuffer(int& count) {
  if (count <= 0) return nullptr;
  return TL_MemCurrent(m_pData, GetLength(), m_nPosition, count);
}

int CShareMemFileBase::CopyTo(const char* ownPath, const char* target) {
  return TL_MemSaveToDisk(ownPath, target, m_pData, GetLength());
}

int CShareMemFileBase::CopyFrom(const char* ownPath, const char* source) {
  const char* path = TL_MemPathOr(ownPath, source);
  if (path == nullptr) return TL_FILE_BAD_PATH;
  return Open(path, 0);
}

int CShareMemFileBase::MoveData(long source, long target, long length, char fill) {
  return TL_MemMoveData(m_pData, GetLength(), source, target, length, fill);
}

}  // namespace pendrel
