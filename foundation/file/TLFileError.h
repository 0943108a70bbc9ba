#pragma once
// Result codes of the file layer and the per-thread last error of the Windows-style file
// functions.
//
// Every file function, the file object, its backends, the search and the path utilities report
// failures with these codes (int, high bit set). The last error is the thread's errno:
// SetLastError stores a number there and GetLastError maps it to a code here. Any C library call
// may change errno, so read the last error right after the failing call.

namespace pendrel {

inline constexpr int TL_FILE_FAILED = static_cast<int>(0x80020001u);
inline constexpr int TL_FILE_NOT_FOUND = static_cast<int>(0x80020002u);
inline constexpr int TL_FILE_BAD_PATH = static_cast<int>(0x80020003u);
inline constexpr int TL_FILE_TOO_MANY_OPEN = static_cast<int>(0x80020004u);
inline constexpr int TL_FILE_ACCESS_DENIED = static_cast<int>(0x80020005u);
inline constexpr int TL_FILE_INVALID_FILE = static_cast<int>(0x80020006u);
inline constexpr int TL_FILE_CROSS_DEVICE = static_cast<int>(0x80020009u);
inline constexpr int TL_FILE_IO_ERROR = static_cast<int>(0x8002000Au);
inline constexpr int TL_FILE_LOCK_VIOLATION = static_cast<int>(0x8002000Cu);
inline constexpr int TL_FILE_DISK_FULL = static_cast<int>(0x8002000Du);
inline constexpr int TL_FILE_EXISTS = static_cast<int>(0x80020010u);
inline constexpr int TL_FILE_NOT_SUPPORTED = static_cast<int>(0x80020014u);
inline constexpr int TL_FILE_OUT_OF_RANGE = static_cast<int>(0x80020015u);
inline constexpr int TL_FILE_ALREADY_OPEN = static_cast<int>(0x80020016u);
inline constexpr int TL_FILE_NOT_OPEN = static_cast<int>(0x80020017u);
inline constexpr int TL_FILE_READ_ONLY = static_cast<int>(0x80020018u);
inline constexpr int TL_FILE_FIXED_LENGTH = static_cast<int>(0x80020019u);
inline constexpr int TL_FILE_NULL_BUFFER = static_cast<int>(0x8002001Au);
inline constexpr int TL_FILE_MKDIR_FAILED = static_cast<int>(0x8002001Bu);
inline constexpr int TL_FILE_NO_MEMORY = static_cast<int>(0x8002001Cu);
inline constexpr int TL_FILE_INVALID_ARGUMENT = static_cast<int>(0x8002001Du);
inline constexpr int TL_FILE_BUSY = static_cast<int>(0x8002001Eu);
inline constexpr int TL_FILE_SYSTEM_FAILURE = static_cast<int>(0x8002001Fu);
inline constexpr int TL_FILE_NOT_EXECUTABLE = static_cast<int>(0x80020020u);
inline constexpr int TL_FILE_PIPE_ERROR = static_cast<int>(0x80020021u);
inline constexpr int TL_FILE_EMPTY_SOURCE = static_cast<int>(0x80020022u);
inline constexpr int TL_FILE_MOVE_FAILED = static_cast<int>(0x80020023u);
inline constexpr int TL_FILE_MOVE_OUT_OF_RANGE = static_cast<int>(0x80020024u);

// The code of a system error number; 0 for 0 and for numbers outside the table.
int TL_FileErrorCode(int systemError);

// Stores error as the thread's errno.
void SetLastError(unsigned int error);
// The code of the thread's errno (0 when it maps to none).
unsigned int GetLastError();
// The same as GetLastError.
unsigned int GetFileErrorID();

// The code of the thread's errno, or TL_FILE_FAILED when it maps to none: what a function that
// knows it failed returns, so a failure never reads as success.
int TL_LastFailureCode();

}  // namespace pendrel
