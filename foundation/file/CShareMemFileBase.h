#pragma once
// The shared-memory backend: a disk file loaded into the named shared block (mem/TLShareMem.h)
// whose name is the file's full path, so every object and process that opens the path this way
// sees one copy. The length is the block's usable size (whole pages: at least the disk file's
// length, zeros after it in a new block) and never changes; writes past it are refused. Nothing
// here locks the bytes: writers on one path see each other's bytes as they land. Flush does
// nothing; CopyTo saves explicitly. Thread safety: none; one thread at a time per object.

#include "file/CFileBase.h"

namespace pendrel {

class CShareMemFileBase : public CFileBase {
 public:
  CShareMemFileBase();
  ~CShareMemFileBase() override;
  CShareMemFileBase(const CShareMemFileBase&) = delete;
  CShareMemFileBase& operator=(const CShareMemFileBase&) = delete;

  // Loads the existing disk file at path (flags ignored) into the start of the path's block: the
  // disk open's code, TL_FILE_EMPTY_SOURCE for an empty file, TL_FILE_NO_MEMORY without a block.
  // A block held before is released only when the new one is had.
  int Open(const char* path, unsigned int flags) override;
  // TL_FILE_NOT_SUPPORTED.
  int OpenMemFile(void* block, int length, int mode) override;
  // Releases the block once; 0.
  int Close() override;
  // Forgets the block without releasing it.
  void ClearMember();
  int IsOpen() const override;
  int GetStatus(TLFileStatus& status) const override;
  int GetPosition() const override;
  int Seek(int offset, unsigned int origin) override;
  // TL_FILE_NOT_SUPPORTED: the block's size is fixed.
  int SetLength(int length, char fill) override;
  int GetLength() const override;
  int Read(void* buffer, int count) override;
  // TL_FILE_OUT_OF_RANGE at a negative position or past 2^31 - 1, TL_FILE_NOT_SUPPORTED past the
  // length; nothing is written then.
  int Write(const void* data, int length, int repeat, char fill) override;
  int Flush() override;
  // A new backend opened on path (reloading the block from the disk file), or null.
  CFileBase* Duplicate(const char* path, unsigned int flags) const override;
  void* GetDataBuffer() override;
  // Null for a count < 1 or a position outside the block; a count past the end is cut.
  void* GetCurDataBuffer(int& count) override;
  // Writes the whole block as target (own path when target is empty) through a temporary file.
  int CopyTo(const char* ownPath, const char* target) override;
  // Reopens from source (own path when empty).
  int CopyFrom(const char* ownPath, const char* source) override;
  // TL_FILE_MOVE_OUT_OF_RANGE when a range leaves the block; the position does not change.
  int MoveData(long source, long target, long length, char fill) override;

 private:
  char* m_pData;
  int m_nPosition;
};

}  // namespace pendrel
