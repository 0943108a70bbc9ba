#pragma once
// Renaming, deleting and copying files, and bulk operations on the entries of a folder. All of
// it is native code: no shell runs and names are taken literally. Results are 0 or a file result
// code (file/TLFileError.h); a failure never returns 0 (TL_FILE_FAILED when the system recorded
// no reason). Thread safety: any thread.

namespace pendrel {

inline constexpr unsigned int TL_FILEOP_MOVE = 1;  // 4 moves too
inline constexpr unsigned int TL_FILEOP_COPY = 2;
inline constexpr unsigned int TL_FILEOP_DELETE = 3;

// MoveFile, DeleteFile and CopyFile (file/TLFileFunctions.h) with result codes; failIfExists
// non-zero forbids replacing an existing target.
int TL_RenameFile(const char* from, const char* to);
int TL_DeleteFile(const char* path);
int TL_CopyFile(const char* source, const char* target, long failIfExists);

// Moves, copies or deletes the entries of a folder. The source's full path (null or empty:
// "./"; at most 255 characters) is cut at its last '/' into folder D and name pattern N; the
// entries of D whose names equal N or match it as a shell pattern (fnmatch: '*', '?', '[...]',
// leading dots included) are taken as a whole, directories with everything below them, and
// links as links. Move and copy first make the destination's folders (TL_mkdir on it as given)
// and put each entry into the destination when that is an existing directory, else onto it;
// a file copied replaces its target only by a rename from a temporary file beside it.
// Results: TL_FILE_NOT_SUPPORTED for an operation other than 1 to 4; TL_FILE_ACCESS_DENIED for
// a source that is the root or a pattern directly in the root (nothing is touched);
// TL_FILE_BAD_PATH for a missing destination of a move or copy, for several matches onto a
// destination that is not a folder (nothing is touched), or a path too long;
// TL_FILE_NOT_FOUND when no entry matches; else the code of the first entry that failed (the
// others are still done).
int TL_FileOperation(unsigned int operation, const char* source, const char* destination);

}  // namespace pendrel
