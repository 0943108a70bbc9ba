#pragma once
// The disk backend: one Windows-style file handle (file/TLFileHandle.h). Reads, writes, seeks and
// truncations go straight to the file's descriptor, so the position, the length and the times
// live in the file itself and Flush has nothing to push.
//
// Open flags: 0x0001 or 0x0004 open an existing file, else 0x0002 creates or empties it, else
// 0x0008 creates a new one, else the file is opened or created; 0x0004 opens it for reading only.
// Every operation but Open, Close, IsOpen, OpenMemFile, CopyTo and CopyFrom needs an open file;
// reads and writes need a buffer and writes a repeat of at least 1 (asserted in debug builds).
// Thread safety: none; one thread at a time.

#include "file/CFileBase.h"

namespace pendrel {

class CDiskFile : public CFileBase {
 public:
  CDiskFile();
  ~CDiskFile() override;
  CDiskFile(const CDiskFile&) = delete;
  CDiskFile& operator=(const CDiskFile&) = delete;

  // TL_FILE_BAD_PATH for a null or empty path; a handle still held is closed first.
  int Open(const char* path, unsigned int flags) override;
  // TL_FILE_NOT_SUPPORTED.
  int OpenMemFile(void* block, int length, int mode) override;
  int Close() override;
  int IsOpen() const override;
  // Sizes and the three times; a change or access time of 0 becomes the write time.
  int GetStatus(TLFileStatus& status) const override;
  // 32-bit forms: TL_FILE_OUT_OF_RANGE for a position or length of 2 GiB or more.
  int GetPosition() const override;
  int Seek(int offset, unsigned int origin) override;
  // Appends fill bytes when fill is not 0 and the file grows, else cuts or zero-extends; the
  // position ends at the new end.
  int SetLength(int length, char fill) override;
  int GetLength() const override;
  long GetPosition64() const override;
  long Seek64(long offset, unsigned int origin) override;
  long SetLength64(long length, char fill) override;
  long GetLength64() const override;
  // 0 for a count <= 0 and at the end of the file.
  int Read(void* buffer, int count) override;
  // TL_FILE_OUT_OF_RANGE when length x repeat does not fit an int (Write64 with null data may
  // fill more); TL_FILE_NO_MEMORY, with nothing written, when no fill buffer can be had.
  int Write(const void* data, int length, int repeat, char fill) override;
  long Write64(const void* data, long length, int repeat, char fill) override;
  // One write of a buffer: the length, 0 for a length <= 0, TL_FILE_DISK_FULL for a short write.
  int WriteToFile(const void* data, int length);
  int Flush() override;
  // Null: a disk file has no duplicate backend.
  CFileBase* Duplicate(const char* path, unsigned int flags) const override;
  // Null: nothing is held in memory.
  void* GetDataBuffer() override;
  void* GetCurDataBuffer(int& count) override;
  // Copies through TL_CopyFile, replacing the target; TL_FILE_BAD_PATH for a null or empty
  // target or source. CopyFrom reopens an open file on the new content, at its start.
  int CopyTo(const char* ownPath, const char* target) override;
  int CopyFrom(const char* ownPath, const char* source) override;
  // Through one buffer of up to 4 MiB that halves when memory is short; TL_FILE_MOVE_FAILED when
  // a step does not complete (what was moved stays moved). The position ends after the filled
  // bytes.
  int MoveData(long source, long target, long length, char fill) override;

  // Seek and Seek64 for constant objects.
  int _seek(int offset, unsigned int origin) const;
  long _seek64(long offset, unsigned int origin) const;
  // The write algorithm; is64 marks a Write64 call.
  long _write(const void* data, long length, int repeat, char fill, bool is64);
  // One step of a move: count bytes from source to target through buffer; 0 or
  // TL_FILE_MOVE_FAILED.
  int _move_data(long source, long target, char* buffer, int count);

 private:
  long Resize(long length, char fill, bool is64);
  long WriteRepeated(const void* data, int length, long times);
  long WriteFill(long length, int repeat, long total, char fill);
  int MoveChunks(long source, long target, long length);
  int FillAt(long offset, long count, char fill);

  void* m_hFile;
  unsigned int m_flags;  // of the last Open, for reopening after CopyFrom
};

}  // namespace pendrel
