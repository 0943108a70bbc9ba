#pragma once
// Windows-style functions on paths: times, attributes, renaming, deleting, copying and full-path
// resolution. BOOL results are non-zero for success and 0 for failure, with the reason in the
// last error (file/TLFileError.h). Thread safety: any thread.

struct stat;

namespace pendrel {

// Attribute bits. From a file's mode only DIRECTORY (type bit 0x4000), DEVICE (0x2000), NORMAL
// (0x8000) and READONLY (no write bit, 0222, set) are produced: a directory reads 0x10, a
// character device 0x40, a block device 0x50 and a regular file 0x80, each with 0x01 when
// nobody may write it.
inline constexpr unsigned int FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr unsigned int FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr unsigned int FILE_ATTRIBUTE_SYSTEM = 0x04;
inline constexpr unsigned int FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr unsigned int FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr unsigned int FILE_ATTRIBUTE_DEVICE = 0x40;
inline constexpr unsigned int FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr unsigned int FILE_ATTRIBUTE_TEMPORARY = 0x100;
inline constexpr unsigned int FILE_ATTRIBUTE_COMPRESSED = 0x800;
inline constexpr unsigned int INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// The attribute bits of a status.
unsigned int ChangeFileAttributes(struct stat& status);

// Sets the access and modification times (seconds since 1970) of path; creation is not used.
// Null counts as 0; both 0 set both times to now, else a 0 one takes the other's value.
int SetFileTime(const char* path, const long* creation, const long* lastAccess, const long* lastWrite);

// The attribute bits of path (links followed), INVALID_FILE_ATTRIBUTES when it cannot be read.
unsigned int GetFileAttributes(const char* path);

// Only FILE_ATTRIBUTE_READONLY acts: read-only clears all write bits (0222), writable sets the
// owner's write bit (0200), never write rights for others. 1 when the wish already holds (judged
// by the mode, whoever the caller is), INVALID_FILE_ATTRIBUTES when the path cannot be read.
unsigned int SetFileAttributes(const char* path, unsigned int attributes);

// rename(2).
int MoveFile(const char* from, const char* to);
// Removes a file or an empty directory.
int DeleteFile(const char* path);

// Copies the file source to target (into it, under the source's name, when target is an existing
// directory), natively and with names taken literally. The copy is written beside the target and
// renamed into place; failIfExists non-zero never replaces an existing target.
int CopyFile(const char* source, const char* target, long failIfExists);

// Runs command with the system shell after the quoting rule: a ' opens or closes a quoted
// stretch and is dropped; inside one, blank, '(' and ')' get a backslash. Returns the shell's
// wait status; -1 for a null command or one that converts to more than 1023 bytes.
// Nothing in the libraries calls it: it must never receive text from files, peers or users.
int _tl_system(const char* command);

// Writes the full form of path into buffer (size bytes) and returns its length: a relative path
// is resolved against the current directory, its "." and ".." segments removed (never above the
// root); an absolute one is copied unchanged; null or empty gives the current directory. 256
// when size is 0, buffer null or the result would not fit; for an absolute path too long, its
// length + 1. 0 when the current directory cannot be read. filePart, when given, receives a
// pointer just after the last '/', ':' or '\' of the result.
unsigned int GetFullPathName(const char* path, unsigned int size, char* buffer, char** filePart);

}  // namespace pendrel
