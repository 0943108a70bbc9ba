#pragma once
// The status record of a file and the functions that read and apply it. Results are 0 or a file
// result code (file/TLFileError.h). Thread safety: any thread.

namespace pendrel {

// Clear it, set m_wantSize64 when sizes of 2 GiB or more matter, then pass it in.
struct TLFileStatus {
  long m_ctime;               // status change, seconds since 1970
  long m_mtime;               // last modification
  long m_atime;               // last access
  int m_size;                 // low 32 bits of the size
  unsigned char m_attribute;  // 0x01 read-only, 0x10 directory, 0x40 device (no 0x80 for a file)
  unsigned char m_wantSize64;
  char m_szFullName[260];     // the full path, NUL-terminated
  long m_size64;              // filled only when m_wantSize64 is set
};

// Fills status for path (links followed). TL_FILE_BAD_PATH for a null or empty path, one of
// 256 characters or more, or a full path that would not fit; TL_FILE_NOT_FOUND when the file's
// status cannot be read (the full path stays in the record).
int TL_GetFileStatus(const char* path, TLFileStatus& status);

// Applies the record's times (when its m_mtime is not 0: access and modification, a zero one
// taking the other's value) and its read-only bit to path.
int TL_SetFileStatus(const char* path, const TLFileStatus& status);

// GetFileAttributes with 0 for a path whose status cannot be read.
unsigned int TL_GetFileAttributes(const char* path);

// Stores the times as change, access and modification; a change or access time of 0 becomes the
// write time.
void FillFileStatusTime(TLFileStatus& status, const long& creation, const long& access, const long& write);

// File times are seconds, like the times themselves.
long _FileTimeToTime(const long& fileTime);
// -1 for a time <= 0, else stores it in *fileTime and returns 0.
int _TimeToFileTime(long time, long* fileTime);
// Null for a time <= 0, else stores it in *fileTime and returns fileTime.
long* _sfs_TimeToFileTime(long time, long* fileTime);

}  // namespace pendrel
