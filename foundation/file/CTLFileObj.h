#pragma once
// The file object handed around by the libraries: a facade over one backend chosen when the file
// is opened (open flags & 0xF000: 0x2000 disk, 0x3000 memory, 0x4000 shared memory). It keeps
// the full path and the open flags, refuses what the flags forbid (checks in the order: not
// open, read-only 0x0004, fixed length 0x0010, the operation's own arguments, then the backend)
// and adds the operations common to every backend. Results are counts, positions, 0 or file
// result codes (file/TLFileError.h); 64-bit operations carry codes sign-extended.
//
// Open closes first, so a language descriptor is set after opening. New objects for Duplicate
// and the clones are made through the run-time class of the object called, so a derived class
// clones into its own class. Thread safety: none; one thread at a time.

#include "file/CTLObject.h"
#include "util/mfcport/CString.h"

namespace pendrel {

class CFileBase;
class CTLLangEncode;
struct TLFileStatus;

inline constexpr unsigned int TL_FILE_DISK = 0x2000;
inline constexpr unsigned int TL_FILE_MEMORY = 0x3000;
inline constexpr unsigned int TL_FILE_SHAREMEM = 0x4000;
inline constexpr unsigned int TL_FILE_BACKEND_MASK = 0xF000;
inline constexpr unsigned int TL_FILE_READONLY = 0x0004;
inline constexpr unsigned int TL_FILE_FIXED = 0x0010;

class CTLFileObj : public CTLObject {
  TL_DECLARE_DYNCREATE(CTLFileObj)

 public:
  CTLFileObj();
  CTLFileObj(const char* path, unsigned int flags);
  CTLFileObj(void* block, int length);
  ~CTLFileObj() override;
  CTLFileObj(const CTLFileObj&) = delete;
  CTLFileObj& operator=(const CTLFileObj&) = delete;

  virtual int IsValidFile();
  // Resolves path to its full form (TL_FILE_BAD_PATH at 256 characters or more) before any
  // backend exists; TL_FILE_ALREADY_OPEN on an open object; TL_FILE_NOT_SUPPORTED, closed, for an
  // unknown selector. Shared-memory files get the fixed-length flag.
  virtual int Open(const char* path, unsigned int flags);
  // A memory file from a block: mode >= 0 copies length bytes into at least mode zero bytes; -1
  // makes an unopened memory backend; -2 copies the whole of the open backend that block points
  // to; -3 attaches the caller's block (fixed length, never reallocated); -4 copies it with a
  // fixed length; below -4 as 0. TL_FILE_ALREADY_OPEN on an open object.
  virtual int OpenMemFile(void* block, int length, int mode);
  // Close, then Open with the stored path and flags; TL_FILE_BAD_PATH without a path.
  virtual int ReOpen();
  virtual int Seek(int offset, unsigned int origin);
  virtual long Seek64(long offset, unsigned int origin);
  virtual int SetLength(int length, char fill);
  virtual long SetLength64(long length, char fill);
  virtual int GetLength() const;
  virtual long GetLength64() const;
  // TL_FILE_NULL_BUFFER for a null buffer.
  virtual int Read(void* buffer, int count);
  // length bytes of data repeat times (a repeat below 1 counts as 1; null data: fill bytes);
  // length x repeat or a code.
  virtual int Write(const void* data, int length, int repeat = 1, char fill = 0);
  // A positive length inserts at the position (position ends after it); a negative one deletes
  // that many bytes before it (TL_FILE_MOVE_OUT_OF_RANGE when fewer lie before it). A file whose
  // length cannot change gets the code and nothing moves.
  virtual int Insert(const void* data, int length, int repeat = 1, char fill = 0);
  // Moves length bytes at the position by offset, filling what the move uncovers;
  // TL_FILE_MOVE_OUT_OF_RANGE when a range leaves the file.
  virtual int MoveData(int offset, long length, char fill);
  virtual int Flush();
  // A second object on the same file with the same flags (a disk file's is closed, ReOpen opens
  // it); null when not open.
  virtual CTLFileObj* Duplicate() const;
  // Frees the backend and the descriptor; path and flags stay.
  virtual void Close();
  virtual int CopyTo(const char* target);
  virtual int CopyFrom(const char* source);
  // Empties this file and copies the source's content: its length, or the code of the first
  // failed or short step (TL_FILE_DISK_FULL for a short write).
  virtual int CopyFromFile(CTLFileObj* source);
  virtual int OpenMemFromFile(CTLFileObj* source);
  virtual int CloneToMemFile(CTLFileObj*& clone);
  // flags 0 stand for this object's flags; TL_FILE_FAILED, clone null, when it cannot open.
  virtual int OpenCloneFile(const char* path, CTLFileObj*& clone, unsigned int flags);

  void ClearMember();
  int IsOpen() const;
  int IsMemoryFile() const;
  int GetPosition() const;
  long GetPosition64() const;
  int SeekToBegin() { return Seek(0, 0); }
  int SeekToEnd() { return Seek(0, 2); }
  long SeekToBegin64() { return Seek64(0, 0); }
  long SeekToEnd64() { return Seek64(0, 2); }
  int GetStatus(TLFileStatus& status) const;
  unsigned int GetOpenFlags() const { return m_nOpenFlags; }
  CString GetFilePath() const { return m_strFilePath; }
  CString GetFileDirPath() const;
  CString GetFileName() const;
  CString GetFileTitle() const;
  void* GetDataBuffer();
  void* GetCurDataBuffer(int& count);
  void SetLangEncode(CTLLangEncode* descriptor);
  // The file's descriptor, or 936 in both fields without one.
  void GetLangEncode(CTLLangEncode& descriptor) const;
  void DeleteLangEncode();
  CTLFileObj* CreateFileObj() const;
  // The copying step of CopyFromFile.
  int CopyFileContent(CTLFileObj* source);

  static int Rename(const char* from, const char* to);
  static int Remove(const char* path);
  static int GetStatus(const char* path, TLFileStatus& status);
  static int SetStatus(const char* path, const TLFileStatus& status);

 protected:
  // 0, or the first check that refuses: not open, then read-only, then (when asked) fixed length.
  int Refuse(bool writes, bool changesLength) const;
  void ResetBackend(CFileBase* backend);

  unsigned int m_nOpenFlags;
  CString m_strFilePath;
  CFileBase* m_pFile;
  CTLLangEncode* m_pLangEncode;
};

}  // namespace pendrel
