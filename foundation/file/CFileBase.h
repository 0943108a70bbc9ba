#pragma once
// The backend interface of the file object: every byte of a file object goes through one backend
// (disk, memory or shared memory). Results are counts, positions and lengths, 0, or file result
// codes (file/TLFileError.h); 64-bit results carry a code sign-extended.
//
// Backends are called by the file object, which checks that the file is open and writable and
// never passes a null read buffer or a repeat below 1. A 32-bit backend inherits the 64-bit
// forms below. Thread safety: none; a backend belongs to one file object.

#include "file/CTLObject.h"

namespace pendrel {

struct TLFileStatus;

class CFileBase : public CTLObject {
 public:
  ~CFileBase() override;

  // Opens on a full path with the file object's open flags; 0 or a code.
  virtual int Open(const char* path, unsigned int flags) = 0;
  // Opens from a memory block; backends without memory content return TL_FILE_NOT_SUPPORTED.
  virtual int OpenMemFile(void* block, int length, int mode) = 0;
  virtual int Close() = 0;
  virtual int IsOpen() const = 0;
  // 1; backends do not override it.
  virtual int IsValidFile();
  // Fills the size fields (and times, where the backend has them) of status.
  virtual int GetStatus(TLFileStatus& status) const = 0;
  virtual int GetPosition() const = 0;
  // origin 0 start, 1 current position, 2 end; the new position or a code.
  virtual int Seek(int offset, unsigned int origin) = 0;
  // The file gets exactly length bytes, growth filled with fill (zeros when fill is 0); the new
  // length or a code.
  virtual int SetLength(int length, char fill) = 0;
  virtual int GetLength() const = 0;
  // GetPosition sign-extended.
  virtual long GetPosition64() const;
  // TL_FILE_OUT_OF_RANGE for a negative offset whatever the origin, else Seek with the low 32
  // bits.
  virtual long Seek64(long offset, unsigned int origin);
  // TL_FILE_OUT_OF_RANGE when the low 32 bits are negative as an int, else SetLength with them.
  virtual long SetLength64(long length, char fill);
  // GetLength sign-extended.
  virtual long GetLength64() const;
  // Bytes read at the position, which advances.
  virtual int Read(void* buffer, int count) = 0;
  // Writes length bytes of data repeat times (null data: length x repeat fill bytes) at the
  // position, extending the file; length x repeat or a code.
  virtual int Write(const void* data, int length, int repeat, char fill) = 0;
  // Write with the low 32 bits of length.
  virtual long Write64(const void* data, long length, int repeat, char fill);
  virtual int Flush() = 0;
  // A new backend for the same file, or null.
  virtual CFileBase* Duplicate(const char* path, unsigned int flags) const = 0;
  // The whole content in memory, or null.
  virtual void* GetDataBuffer() = 0;
  // The content at the position with count adjusted, or null.
  virtual void* GetCurDataBuffer(int& count) = 0;
  // Writes the content to the disk file target; ownPath is the file object's path.
  virtual int CopyTo(const char* ownPath, const char* target) = 0;
  // Replaces the content with the disk file source's.
  virtual int CopyFrom(const char* ownPath, const char* source) = 0;
  // Moves length bytes from source to target as a memory move would and fills the bytes the move
  // uncovers with fill; the length of the file never changes. 0 or a code.
  virtual int MoveData(long source, long target, long length, char fill) = 0;
};

}  // namespace pendrel
