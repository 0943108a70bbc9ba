#pragma once
// Path and name utilities of the libraries. Paths are full paths of at most 255 characters,
// resolved against the current directory; '/', ':' and '\' all separate when a path is cut into
// directory and name. Results are 0 or a file result code (file/TLFileError.h) unless stated.
// Thread safety: any thread.

namespace pendrel {

class CString;

// Non-zero when path is not null and starts with '/'.
int TL_PathIsRoot(const char* path);

// Writes the full path of path into buffer (256 bytes or more); null or empty stands for "./",
// whose full form is the current directory and a '/'. TL_FILE_BAD_PATH when the full path would
// have 256 characters or more.
int TL_GetFileFullPath(char* buffer, const char* path);

// The name part: just after the last separator, or path itself.
const char* TL_FindFileName(const char* path);

// Copies the name part into buffer. When buffer is null or smaller than the name's length + 1,
// nothing is copied and that length + 1 is returned; else 0.
int TL_GetFileName(const char* path, char* buffer, int size);

// As TL_GetFileName, then cut at the copy's last '.' (".profile" gives "").
int TL_GetFileTitle(const char* path, char* buffer, int size);

// Copies path up to and including its last separator ("" without one). 256 for a null buffer
// or a size below 256; the length + 1 needed when even the directory part does not fit; else 0.
int TL_GetFileDirPath(const char* path, char* buffer, int size);

// Non-empty text: every '\' becomes '/' and the text ends with '/'.
void TL_RegulatePathString(CString& path);
// Every '\' becomes '/'.
void TL_RegulateFileNameString(CString& name);

// Makes every missing directory whose path is a prefix of path ending before a '/' or '\' (the
// last component is a file name unless path ends with a separator), each with mode 0755. Works
// on the first 260 characters. TL_FILE_BAD_PATH for a null or empty path; TL_FILE_MKDIR_FAILED
// when a directory cannot be made (one made meanwhile by someone else is fine).
int TL_mkdir(const char* path);

// The process-wide counter of TL_TempFileName; 0 when the library is loaded, never reset by it.
extern long g_tempnum;

// Writes into buffer the name directory/prefix<n>.extension of a file that did not exist when
// asked (n from g_tempnum, so the first is 1; the extension is cut to 14 characters; no '.'
// without one). Returns buffer, or null when the directory is null or empty, the buffer null,
// the size <= 0, or the name (with its terminator) longer than size or 1023 characters.
//
// The name is only free at the moment of asking: another process may take it before the
// caller does. Callers therefore create the file as a new file (open flags 0x2008, or CreateFile
// with CREATE_NEW) and ask for the next name when that fails with TL_FILE_EXISTS (0x80020010).
char* TL_TempFileName(const char* directory, const char* prefix, const char* extension,
                      char* buffer, int size);

}  // namespace pendrel
