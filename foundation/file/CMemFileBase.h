#pragma once
// The memory backend: the file's bytes in one pooled block of exactly the file's length, behind a
// head of length, position and data pointer. The position is not bounded by the length: reads
// there give nothing and writes there are refused. Every length change reallocates to the exact
// size and copies; a failed reallocation keeps the old block and its content.
//
// A caller's buffer can be attached instead of a block of our own (AttachBuffer): it is never
// reallocated, freed or written past its end; a length change is TL_FILE_NOT_SUPPORTED.
// Flush does nothing; CopyTo saves explicitly. Thread safety: none; one thread at a time.

#include "file/CFileBase.h"

namespace pendrel {

struct TLMemFileHead;

class CMemFileBase : public CFileBase {
 public:
  CMemFileBase();
  ~CMemFileBase() override;
  CMemFileBase(const CMemFileBase&) = delete;
  CMemFileBase& operator=(const CMemFileBase&) = delete;

  // Loads the disk file at path (read-only); a missing or unreadable file, or an empty path,
  // gives an open empty file. Flags are ignored. 0, or TL_FILE_NO_MEMORY.
  int Open(const char* path, unsigned int flags) override;
  // max(length, minimum) zero bytes, the first length copied from block when it is not null.
  int OpenMemFile(void* block, int length, int minimum) override;
  // A copy of the other backend's whole content; the other is read from its start.
  int OpenFromObj(CFileBase* other);
  // Uses buffer (length bytes, the caller's) as the content; null only with length 0.
  int AttachBuffer(char* buffer, int length);
  int Close() override;
  void FreeMemory();
  // Forgets the block without freeing it.
  void ClearMember();
  int IsOpen() const override;
  int GetStatus(TLFileStatus& status) const override;
  int GetPosition() const override;
  int Seek(int offset, unsigned int origin) override;
  // 0, TL_FILE_NO_MEMORY, TL_FILE_OUT_OF_RANGE for a negative length; the position becomes
  // min(position, length).
  int SetLength(int length, char fill) override;
  int GetLength() const override;
  int Read(void* buffer, int count) override;
  // TL_FILE_OUT_OF_RANGE, with nothing written, at a negative position or when the end would
  // pass 2^31 - 1.
  int Write(const void* data, int length, int repeat, char fill) override;
  int Flush() override;
  CFileBase* Duplicate(const char* path, unsigned int flags) const override;
  void* GetDataBuffer() override;
  // Null, count untouched, when the position is outside the content; a count < 1 or past the end
  // becomes the rest of the content.
  void* GetCurDataBuffer(int& count) override;
  // Writes the content as the whole of target (own path when target is empty) through a
  // temporary file renamed into place.
  int CopyTo(const char* ownPath, const char* target) override;
  // Replaces the content by the disk file's; a file that cannot be read changes nothing.
  int CopyFrom(const char* ownPath, const char* source) override;
  // TL_FILE_MOVE_OUT_OF_RANGE when a range leaves the content; the position does not change.
  int MoveData(long source, long target, long length, char fill) override;

 protected:
  // Head fields by index: 0 length, 1 position.
  int _GetDataHead(int index) const;
  void _SetDataHead(int index, int value);
  char* _GetDataBuffer() const;
  // The growth rule: the block gets exactly length bytes. 0 or a code; the block is kept on
  // failure.
  int _AllocMemory(int length);

 private:
  using Head = TLMemFileHead;

  bool IsAttached() const;
  // The disk file's whole content in a new block; 0 or the disk code.
  int LoadDiskFile(const char* path, Head*& block);
  void Adopt(Head* block);

  Head* m_pData;
};

}  // namespace pendrel
