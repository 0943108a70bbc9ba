#pragma once
// File handles of the Windows-style file layer: an opaque pointer to an open C stream.
//
// Reads, writes, seeks and truncations go straight to the stream's descriptor, never through the
// stream's buffer; the stream only holds the descriptor and is closed through the C library.
// Functions returning a BOOL give non-zero for success and 0 for failure, with the reason in the
// last error (file/TLFileError.h); a null handle and INVALID_HANDLE_VALUE are both invalid.
// Thread safety: any thread on different handles; one handle belongs to one thread at a time.

namespace pendrel {

inline void* const INVALID_HANDLE_VALUE = reinterpret_cast<void*>(-1L);

// Access bits.
inline constexpr unsigned int GENERIC_READ = 0x80000000u;
inline constexpr unsigned int GENERIC_WRITE = 0x40000000u;

// Creation modes.
inline constexpr unsigned int CREATE_NEW = 1;         // fails with EEXIST when the file exists
inline constexpr unsigned int CREATE_ALWAYS = 2;      // created or emptied
inline constexpr unsigned int OPEN_EXISTING = 3;      // fails with the system's error when missing
inline constexpr unsigned int OPEN_ALWAYS = 4;        // opened, or created when missing
inline constexpr unsigned int TRUNCATE_EXISTING = 5;  // emptied; fails with ENOENT when missing

// Seek origins.
inline constexpr unsigned int FILE_BEGIN = 0;
inline constexpr unsigned int FILE_CURRENT = 1;
inline constexpr unsigned int FILE_END = 2;

// Opens path; only the access and the creation mode are used. The stream is opened for writing
// (reading too when access has GENERIC_WRITE) when the mode creates or empties the file, else
// for reading (writing too with GENERIC_WRITE). Creating a new file is atomic: of two callers
// racing for one name, exactly one gets the file. Returns INVALID_HANDLE_VALUE on failure.
void* CreateFile(const char* path, unsigned int access, unsigned int shareMode,
                 unsigned int* security, unsigned int creation, unsigned int attributes,
                 void* templateFile);

// One system read / write of count bytes; done receives the system's result (0xFFFFFFFF when
// the call failed). 0 for an invalid handle or a failed call, else non-zero (a short count is
// not a failure: callers judge by done).
int ReadFile(void* handle, void* buffer, unsigned int count, unsigned int* done, unsigned int* overlapped);
int WriteFile(void* handle, const void* buffer, unsigned int count, unsigned int* done,
              unsigned int* overlapped);

// Seeks by origin. With high, the offset is the low 32 bits of offset plus *high x 2^32 and
// *high receives the high 32 bits of the new position; without it the offset is used as given.
// Returns the low 32 bits of the new position, 0xFFFFFFFF on failure (a true low part of
// 0xFFFFFFFF is told apart by the last error).
unsigned int SetFilePointer(void* handle, long offset, long* high, unsigned int origin);

// Cuts or extends (with zeros) the file to the current position.
int SetEndOfFile(void* handle);

// The size's low 32 bits, its high 32 bits in *high (0 first); 0xFFFFFFFF on failure (ENOENT
// for an invalid handle). The position is kept.
unsigned int GetFileSize(void* handle, unsigned int* high);

// Flushes the stream (ENOENT and 0 for an invalid handle).
int FlushFileBuffers(void* handle);

// Close the stream; ENOENT and 0 for an invalid handle.
int CloseHandle(void* handle);
int CloseFile(void* handle);

// Seconds since 1970: creation = status change, last access, last write; each may be null.
int GetFileTime(void* handle, long* creation, long* lastAccess, long* lastWrite);

}  // namespace pendrel
